/*
 * Ties the life of placed assets to the sub-scene that holds their entities. The first entity
 * child and the entities below it form the tree that the destructor and a deep copy work on. The
 * destructor removes that tree and its assets from the controller, and a deep copy gives each
 * copied entity its own clone of its asset.
 */
#include "schema/ZQModelSubScene.h"

#include <functional>
#include <unordered_set>

#include "model/ZQModelController.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelSkeleton.h"

ZQModelSubScene::~ZQModelSubScene() {
    // Whatever is still registered of the entity tree goes with the sub-scene.
    const auto entities = entityTree();
    if (entities.empty()) return;
    auto* controller = ZQModelController::getInstance();
    // The list holds shared pointers, so the entities outlive this removal and can still be asked
    // for their assets below.
    controller->removeModel(entities.front());
    for (const auto& entity : entities) controller->removeModel(entity->asset());
}

std::shared_ptr<ZQModelSkeleton> ZQModelSubScene::skeleton() const {
    for (const auto& child : children())
        if (auto skeleton = ZQModelSkeleton::castFrom(child)) return skeleton;
    return nullptr;
}

std::vector<std::shared_ptr<ZQModelEntityAsset>> ZQModelSubScene::entityTree() const {
    std::vector<std::shared_ptr<ZQModelEntityAsset>> tree;
    auto root = firstChildOfType<ZQModelEntityAsset>();
    if (!root) return tree;
    std::unordered_set<const ZQModel*> visited;
    std::function<void(const std::shared_ptr<ZQModelEntityAsset>&)> visit =
        [&](const std::shared_ptr<ZQModelEntityAsset>& entity) {
            // An entity reached twice is listed once, and a cycle ends here instead of recursing
            // forever.
            if (!visited.insert(entity.get()).second) return;
            tree.push_back(entity);
            for (const auto& child : entity->childrenOfType<ZQModelEntityAsset>()) visit(child);
        };
    visit(root);
    return tree;
}

std::vector<std::shared_ptr<ZQModel>> ZQModelSubScene::treeDependents() const {
    std::vector<std::shared_ptr<ZQModel>> assets;
    // This covers entities under any child, not just the first tree, and an asset placed by two
    // entities is listed twice.
    for (const auto& entity : descendantsOfType<ZQModelEntityAsset>())
        if (auto asset = entity->asset()) assets.push_back(asset);
    return assets;
}

void ZQModelSubScene::copyChildren(const std::shared_ptr<ZQModel>& source, bool deep, bool registerClones,
                                   bool silent) {
    ZQModel::copyChildren(source, deep, registerClones, silent);
    // A shallow copy shares its children with the source, so changing their assets would change
    // the source too.
    if (!deep) return;
    for (const auto& entity : entityTree()) {
        auto asset = entity->asset();
        // Each entity gets a clone of its own, even where two entities placed the same asset.
        if (asset) entity->setAsset(std::static_pointer_cast<ZQModelAsset>(asset->clone(true, registerClones)));
    }
}
