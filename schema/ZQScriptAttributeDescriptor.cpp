/*
 * Converts between live attributes, descriptors and msgpack maps in both directions. Writing goes
 * from describe through toObject into an array that zqPackDescriptors stores under a key; reading
 * goes from zqReadDescriptors through fromObject, after which createOn makes the attribute on a
 * model. The form passed in selects the entries, so the same one must be used for writing, reading
 * and creating. Values are not handled here, only what is needed to make the attribute that will
 * hold them.
 */
#include "schema/ZQScriptAttributeDescriptor.h"

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeVector3D.h"
#include "model/ZQModel.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "schema/ZQAttributeFactory.h"

namespace {

using Form = ZQScriptAttributeDescriptor::Form;

// Only floats, points and 3D vectors know emptiness.
bool allowsEmpty(const ZQBaseAttribute& attribute) {
    // The id comparison is what makes each static_cast valid. The match is exact, so a class with
    // any other id answers false.
    const unsigned id = attribute.classId();
    if (id == ZQAttributeFloat::staticClassId()) return static_cast<const ZQAttributeFloat&>(attribute).hasEmpty();
    if (id == ZQAttributePoint::staticClassId()) return static_cast<const ZQAttributePoint&>(attribute).hasEmpty();
    if (id == ZQAttributeVector3D::staticClassId())
        return static_cast<const ZQAttributeVector3D&>(attribute).hasEmpty();
    return false;
}

// Turning emptiness off also clears the empty flags.
void setAllowsEmpty(ZQBaseAttribute& attribute, bool hasEmpty) {
    // Attributes of other classes are left as they are, so a hasEmpty read for one of them has no
    // effect.
    const unsigned id = attribute.classId();
    if (id == ZQAttributeFloat::staticClassId()) static_cast<ZQAttributeFloat&>(attribute).setHasEmpty(hasEmpty);
    else if (id == ZQAttributePoint::staticClassId())
        static_cast<ZQAttributePoint&>(attribute).setHasEmpty(hasEmpty, true);
    else if (id == ZQAttributeVector3D::staticClassId())
        static_cast<ZQAttributeVector3D&>(attribute).setHasEmpty(hasEmpty, true);
}

// Each item becomes an array of two strings: the pair ("1", "On") is written as ["1", "On"]. Order
// and duplicates are kept.
msgpack_object listItemsObject(msgpack_zone* zone, const std::vector<std::pair<std::string, std::string>>& items) {
    msgpack_object array = zqpack::makeArray(zone, static_cast<uint32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        msgpack_object pair = zqpack::makeArray(zone, 2);
        pair.via.array.ptr[0] = zqpack::makeString(zone, items[i].first);
        pair.via.array.ptr[1] = zqpack::makeString(zone, items[i].second);
        array.via.array.ptr[i] = pair;
    }
    return array;
}

std::vector<std::pair<std::string, std::string>> listItemsFrom(const msgpack_object& object) {
    std::vector<std::pair<std::string, std::string>> items;
    const msgpack_object_array& array = zqpack::asArray(object);
    for (uint32_t i = 0; i < array.size; ++i) {
        // Both halves are read by index below, so each pair has to hold two elements.
        const msgpack_object_array& pair = zqpack::asArray(array.ptr[i], 2);
        items.emplace_back(zqpack::asString(pair.ptr[0]), zqpack::asString(pair.ptr[1]));
    }
    return items;
}

}  // namespace

// Leaves the editor metadata and the list items at their defaults, so descriptors packed from live
// attributes carry false and an empty list for them.
ZQScriptAttributeDescriptor ZQScriptAttributeDescriptor::describe(const ZQBaseAttribute& attribute) {
    ZQScriptAttributeDescriptor descriptor;
    descriptor.name = attribute.name();
    descriptor.className = attribute.className();
    descriptor.connectionType = attribute.connectionType();
    // Only the exact value 1 counts as variance. createOn writes back 1 or 0, so other flag values
    // do not travel.
    descriptor.hasVariance = attribute.flags() == 1;
    descriptor.hasEmpty = allowsEmpty(attribute);
    return descriptor;
}

msgpack_object ZQScriptAttributeDescriptor::toObject(msgpack_zone* zone, Form form) const {
    // Gathered first because the map needs its size up front: 2 + 5 + 2 = 9 entries for a script,
    // 2 + 2 = 4 for an override.
    std::vector<std::pair<const char*, msgpack_object>> entries;
    entries.emplace_back("name", zqpack::makeString(zone, name));
    entries.emplace_back("className", zqpack::makeString(zone, className));
    if (form == Form::kScript) {
        entries.emplace_back("connectionType", zqpack::makeInt(connectionType));
        entries.emplace_back("editable", zqpack::makeBool(editable));
        // The key is spelled with a single r here and in fromObject. The two must agree, since an
        // unknown key is skipped without an error and the value would be lost.
        entries.emplace_back("overidden", zqpack::makeBool(overridden));
        entries.emplace_back("essential", zqpack::makeBool(essential));
        entries.emplace_back("listItems", listItemsObject(zone, listItems));
    }
    entries.emplace_back("hasVariance", zqpack::makeBool(hasVariance));
    entries.emplace_back("hasEmpty", zqpack::makeBool(hasEmpty));

    msgpack_object map = zqpack::makeMap(zone, static_cast<uint32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        map.via.map.ptr[i].key = zqpack::makeString(zone, entries[i].first);
        map.via.map.ptr[i].val = entries[i].second;
    }
    return map;
}

ZQScriptAttributeDescriptor ZQScriptAttributeDescriptor::fromObject(const msgpack_object& map, Form form) {
    if (map.type != MSGPACK_OBJECT_MAP) throw msgpack::type_error();
    ZQScriptAttributeDescriptor descriptor;
    const bool script = form == Form::kScript;
    // Keys may come in any order. A missing one leaves the field's default, and of a repeated one
    // the last wins.
    for (uint32_t i = 0; i < map.via.map.size; ++i) {
        const msgpack_object& keyObject = map.via.map.ptr[i].key;
        // A key that is not text is skipped, unlike a known key with a value of the wrong type,
        // which throws.
        if (keyObject.type != MSGPACK_OBJECT_STR) continue;
        // Msgpack strings are not zero-terminated, so the length has to be passed.
        const std::string key(keyObject.via.str.ptr, keyObject.via.str.size);
        const msgpack_object& value = map.via.map.ptr[i].val;
        if (key == "name") descriptor.name = zqpack::asString(value);
        else if (key == "className") descriptor.className = zqpack::asString(value);
        else if (key == "hasVariance") descriptor.hasVariance = zqpack::asBool(value);
        else if (key == "hasEmpty") descriptor.hasEmpty = zqpack::asBool(value);
        else if (script && key == "connectionType") descriptor.connectionType = zqpack::asInt(value);
        else if (script && key == "editable") descriptor.editable = zqpack::asBool(value);
        else if (script && key == "overidden") descriptor.overridden = zqpack::asBool(value);
        else if (script && key == "essential") descriptor.essential = zqpack::asBool(value);
        else if (script && key == "listItems") descriptor.listItems = listItemsFrom(value);
    }
    return descriptor;
}

ZQBaseAttribute* ZQScriptAttributeDescriptor::createOn(ZQModel& model, Form form) const {
    if (model.hasAttribute(name)) return nullptr;
    ZQBaseAttribute* attribute = createAttributeByClassName(className, name, &model);
    if (!attribute) return nullptr;
    // Applied when false as well, so the description wins over whatever the new attribute starts
    // with.
    setAllowsEmpty(*attribute, hasEmpty);
    // An override's map has no connection type, so the descriptor would hold only the default 0;
    // the attribute keeps the type it was made with.
    if (form == Form::kScript) {
        attribute->setConnectionType(connectionType, true);
        attribute->overridable = true;
    }
    attribute->setFlags(hasVariance ? 1 : 0);
    return attribute;
}

void zqPackDescriptors(ZQPackContext& context, const std::string& key, const std::vector<ZQBaseAttribute*>& attributes,
                       ZQScriptAttributeDescriptor::Form form) {
    // Array and maps are built in the context's own zone, because a msgpack object only points to
    // its contents and they must live as long as the packed data.
    msgpack_zone* zone = context.zone();
    msgpack_object array = zqpack::makeArray(zone, static_cast<uint32_t>(attributes.size()));
    for (size_t i = 0; i < attributes.size(); ++i)
        array.via.array.ptr[i] = ZQScriptAttributeDescriptor::describe(*attributes[i]).toObject(zone, form);
    context.putObject(key, array);
}

std::vector<ZQScriptAttributeDescriptor> zqReadDescriptors(const ZQPackContext& context, const std::string& key,
                                                           ZQScriptAttributeDescriptor::Form form) {
    // All or nothing: an exception from one descriptor also discards those read before it.
    std::vector<ZQScriptAttributeDescriptor> descriptors;
    const msgpack_object* value = context.find(key);
    if (!value) return descriptors;
    const msgpack_object_array& array = zqpack::asArray(*value);
    descriptors.reserve(array.size);
    for (uint32_t i = 0; i < array.size; ++i)
        descriptors.push_back(ZQScriptAttributeDescriptor::fromObject(array.ptr[i], form));
    return descriptors;
}
