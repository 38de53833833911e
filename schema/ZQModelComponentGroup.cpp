#include "schema/ZQModelComponentGroup.h"

#include <unordered_map>
#include <vector>

#include "model/ZQBaseAttribute.h"

void ZQBaseModelComponentGroup::copyChildren(const std::shared_ptr<ZQModel>& source, bool deep, bool registerClones,
                                             bool silent) {
    if (!deep || !source) {
        ZQModel::copyChildren(source, deep, registerClones, silent);
        return;
    }
    std::vector<std::pair<std::shared_ptr<ZQModel>, std::shared_ptr<ZQModel>>> copies;
    std::unordered_map<const ZQModel*, ZQModel*> copyOf;
    const auto children = source->children();
    for (const auto& child : children) {
        auto copy = child->clone(deep, registerClones);
        copies.emplace_back(child, copy);
        copyOf[child.get()] = copy.get();
        addChild(copy, silent);
    }

    // Outputs that fed a sibling are moved over to the sibling's copy: the link to the
    // sibling is dropped in place and the new one appended.
    for (const auto& [original, copy] : copies) {
        for (ZQBaseAttribute* output : original->attributes()) {
            if (output->connectionType() != 2) continue;
            ZQBaseAttribute* copiedOutput = copy->attribute(output->name());
            const auto links = output->links();
            for (ZQBaseAttribute* linked : links) {
                auto sibling = copyOf.find(linked->model());
                if (sibling == copyOf.end() || !copiedOutput) continue;
                copiedOutput->disconnect(linked, true);
                copiedOutput->connect(sibling->second->attribute(linked->name()), true);
            }
        }
    }
    // Copying an attribute also links it to the partners of its source, so the copied
    // inputs are still fed by the source children's outputs: the source group would drive
    // its copy. Those links go; the copy's own links replace them.
    for (const auto& [original, copy] : copies) {
        for (ZQBaseAttribute* attribute : copy->attributes()) {
            const auto links = attribute->links();
            for (ZQBaseAttribute* linked : links)
                if (copyOf.count(linked->model())) attribute->disconnect(linked, true);
        }
    }
}
