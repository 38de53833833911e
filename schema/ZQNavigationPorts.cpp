/*
 * Keeps a table from model id to port name and resolves the name against the owner at each lookup,
 * so no attribute pointer is stored. Reading fills the table and makes missing ports on the owner,
 * and packing writes the table back. After a deep copy of the owner, followDeepCopy must run on
 * the copy's table, or its entries still carry the ids of the source's models.
 */
#include "schema/ZQNavigationPorts.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "model/ZQAttribute.h"
#include "model/ZQModel.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackValue.h"

namespace {

// Pairs the models of a source tree with their copies, walking both trees side by side:
// a child is paired with the child at the same place when both are of the same class and
// are different models (a shallow copy shares its children, which keep their ids).
void pairCopiedModels(const ZQModel& source, const ZQModel& copy, std::unordered_map<unsigned, unsigned>& ids,
                      int depth) {
    const auto& originals = source.children();
    const auto& copies = copy.children();
    // With different child counts the position no longer tells which child matches, so the whole
    // level stays unpaired and its models keep their old ids in the table.
    if (originals.size() != copies.size() || depth > ZQModel::kMaxTreeDepth) return;
    for (size_t i = 0; i < originals.size(); ++i) {
        // A skipped pair is not descended into, so nothing below it is paired either.
        if (originals[i] == copies[i] || originals[i]->classId() != copies[i]->classId()) continue;
        ids[static_cast<unsigned>(originals[i]->id())] = static_cast<unsigned>(copies[i]->id());
        pairCopiedModels(*originals[i], *copies[i], ids, depth + 1);
    }
}

}  // namespace

ZQBaseAttribute* ZQNavigationPorts::port(const ZQModel& owner, const std::shared_ptr<ZQModel>& model) const {
    if (!model) return nullptr;
    auto it = m_portNames.find(static_cast<unsigned>(model->id()));
    // Null also comes back when the table has an entry but the owner no longer has an attribute of
    // that name.
    return it == m_portNames.end() ? nullptr : owner.attribute(it->second);
}

void ZQNavigationPorts::collectKeys() { zqCollectKey("navAttrs"); }

void ZQNavigationPorts::pack(ZQPackContext& context) const {
    msgpack_zone* zone = context.zone();
    msgpack_object map = zqpack::makeMap(zone, static_cast<uint32_t>(m_portNames.size()));
    uint32_t i = 0;
    for (const auto& [id, name] : m_portNames) {
        map.via.map.ptr[i].key = zqpack::makeUInt(id);
        map.via.map.ptr[i].val = zqpack::makeString(zone, name);
        ++i;
    }
    context.putObject("navAttrs", map);
}

void ZQNavigationPorts::unpack(ZQModel& owner, ZQPackContext& context) {
    const msgpack_object* value = context.find("navAttrs");
    if (!value) return;
    const msgpack_object_map& map = zqpack::asIntKeyedMap(*value);
    // All entries are converted before the loop below touches the owner, so a bad one late in the
    // map leaves no ports half made.
    std::vector<std::pair<unsigned, std::string>> entries;
    entries.reserve(map.size);
    for (uint32_t i = 0; i < map.size; ++i)
        entries.emplace_back(zqpack::asUInt(map.ptr[i].key), zqpack::asString(map.ptr[i].val));

    for (const auto& [id, stored] : entries) {
        // The table keeps the converted name and pack writes that one, so on the next read the
        // rule is applied to its own result.
        const std::string name = m_rule(stored);
        if (!owner.attribute(name)) {
            auto* port = new ZQAttribute(name, &owner, 0);
            port->setConnectionType(2, !m_notifyNewPort);
            port->multipleLinksAllowed = false;
        }
        // An entry already present for this id is replaced, while ids absent from the data keep
        // theirs.
        m_portNames[id] = name;
    }
}

void ZQNavigationPorts::followDeepCopy(const ZQModel& source, const ZQModel& copy) {
    std::unordered_map<unsigned, unsigned> copiedIds;
    pairCopiedModels(source, copy, copiedIds, 0);
    // A second map is needed because old and new ids can overlap. If 5 moves to 8 and 8 to 11,
    // moving 5 in place would overwrite the entry of 8 before it was moved.
    std::map<unsigned, std::string> moved;
    for (auto& [id, name] : m_portNames) {
        auto it = copiedIds.find(id);
        moved[it == copiedIds.end() ? id : it->second] = std::move(name);
    }
    m_portNames = std::move(moved);
}
