/*
 * Declares how a level path looks and keeps a position for its children in a map keyed by child
 * id. The map is not an attribute, so it is packed, unpacked and copied by separate code after or
 * beside the base class's work. Because the ids are the keys, copying children has to carry each
 * position over to the id of the clone.
 */
#include "schema/ZQModelLevelPath.h"

#include "model/ZQPackContext.h"
#include "model/ZQPackValue.h"

const ZQAttributeTable& ZQModelLevelPath::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeSprite>("Texture").bind(&ZQModelLevelPath::m_texture),
        zqattr::option("Shape").bind(&ZQModelLevelPath::m_shape),
        zqattr::boolean("Physics").bind(&ZQModelLevelPath::m_physics),
        zqattr::option("Material").bind(&ZQModelLevelPath::m_material),
        zqattr::real("Incandescence").bind(&ZQModelLevelPath::m_incandescence),
        zqattr::real("Specular Intensity").bind(&ZQModelLevelPath::m_specularIntensity),
        zqattr::real("Specular Hardness").bind(&ZQModelLevelPath::m_specularHardness),
    };
    return table;
}

ZQModelLevelPath::ZQModelLevelPath(const std::string& name) : ZQModelEntity(name) {
    declareAttributes(this, attributeTable());
    m_texture->setExcludedFromAtlas(true);
    m_texture->setSecondaryFlag(false);
}

ZQModelLevelPath::ZQModelLevelPath(const ZQModelLevelPath& source) : ZQModelEntity(source) {
    bindAttributes(this, attributeTable());
    // A copy's positions come with its children (copyChildren), keyed by their ids.
}

// The text has to match exactly: "kCubeInside" gives 2, and a text outside the four gives 4. Each
// row carries its own number, so the order of rows does not matter.
int ZQModelLevelPath::shape() const {
    static const std::pair<const char*, int> kShapes[] = {
        {"kStrip", 0}, {"kCubeInside", 2}, {"kCubeOutside", 3}, {"kCylinder", 1}};
    for (const auto& [text, number] : kShapes)
        if (m_shape->value() == text) return number;
    return 4;
}

// On false the caller's position is left untouched, so give it a value beforehand if it is read
// regardless.
bool ZQModelLevelPath::childPosition(unsigned id, float& position) const {
    auto it = m_childrenPositions.find(id);
    if (it == m_childrenPositions.end()) return false;
    position = it->second;
    return true;
}

void ZQModelLevelPath::collectKeys() {
    ZQModelEntity::collectKeys();
    zqCollectKey("childrenPosMap");
}

void ZQModelLevelPath::packAttributes(ZQPackContext& context) {
    ZQModelEntity::packAttributes(context);
    msgpack_zone* zone = context.zone();
    // The map is sized up front, so the loop has to fill exactly one slot per position; i counts
    // along because the ids need not be consecutive.
    msgpack_object map = zqpack::makeMap(zone, static_cast<uint32_t>(m_childrenPositions.size()));
    uint32_t i = 0;
    for (const auto& [id, position] : m_childrenPositions) {
        map.via.map.ptr[i].key = zqpack::makeUInt(id);
        map.via.map.ptr[i].val = zqpack::makeFloat(position);
        ++i;
    }
    context.putObject("childrenPosMap", map);
}

void ZQModelLevelPath::unpackAttributes(ZQPackContext& context) {
    ZQModelEntity::unpackAttributes(context);
    const msgpack_object* value = context.find("childrenPosMap");
    // Data without the key leave the current positions alone, whereas a present but empty map
    // clears them.
    if (!value) return;
    const msgpack_object_map& map = zqpack::asIntKeyedMap(*value);
    std::map<unsigned, float> positions;
    for (uint32_t i = 0; i < map.size; ++i)
        positions[zqpack::asUInt(map.ptr[i].key)] = zqpack::asFloat(map.ptr[i].val);
    m_childrenPositions = std::move(positions);
}

void ZQModelLevelPath::copyChildren(const std::shared_ptr<ZQModel>& source, bool deep, bool registerClones, bool silent) {
    auto path = castFrom(source);
    if (!deep || !source) {
        ZQModelEntity::copyChildren(source, deep, registerClones, silent);
        // Here the positions keep the source's child ids. insert does not overwrite, so an id that
        // already has a position in this path keeps it.
        if (path) m_childrenPositions.insert(path->m_childrenPositions.begin(), path->m_childrenPositions.end());
        return;
    }
    // A copy of the list, so inserting below cannot disturb the loop even if the source is this
    // path.
    const auto children = source->children();
    for (const auto& child : children) {
        auto copy = child->clone(deep, registerClones);
        insertChild(copy, -1, silent);
        float position = 0;
        // The position moves to the clone's id: child 12 at 0.5 cloned as 40 is stored as 40 at
        // 0.5. Children without a position, or from a source that is not a level path, are still
        // copied but get no entry.
        if (path && path->childPosition(static_cast<unsigned>(child->id()), position))
            m_childrenPositions[static_cast<unsigned>(copy->id())] = position;
    }
}
