/*
 * Turns each number of a list of models into an index that can be overwritten and named. The
 * constructor walks the models once and records a place for each number found; set and describe
 * reduce an index modulo the number of places, so equal indexes mean the same number in both. A
 * place holds positions, not pointers, so it can be applied to another list built the same way.
 * Attribute numbers travel through a packed map that is edited and read back, while shape corners
 * are written to the polygon directly.
 */
#include "tests/fuzz/ZQFuzzNumbers.h"

#include <msgpack.h>

#include <cstring>
#include <exception>

#include "model/ZQBaseAttribute.h"
#include "model/ZQModel.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackKeyNames.h"
#include "schema/ZQModelPolygon.h"

namespace {

// Booleans, strings and nil do not count, so they never get a place of their own.
bool isNumber(const msgpack_object& o) {
    return o.type == MSGPACK_OBJECT_POSITIVE_INTEGER || o.type == MSGPACK_OBJECT_NEGATIVE_INTEGER ||
           o.type == MSGPACK_OBJECT_FLOAT32 || o.type == MSGPACK_OBJECT_FLOAT64;
}

// The numbers of a packed value in order: the value itself, or the numbers of an array.
std::vector<msgpack_object*> leaves(msgpack_object& value) {
    std::vector<msgpack_object*> found;
    if (isNumber(value)) found.push_back(&value);
    // Only one level of an array is searched: a number in an array within the array is passed
    // over.
    if (value.type == MSGPACK_OBJECT_ARRAY)
        for (uint32_t i = 0; i < value.via.array.size; ++i)
            if (isNumber(value.via.array.ptr[i])) found.push_back(&value.via.array.ptr[i]);
    return found;
}

// An attribute packed into a map of its own, in a zone freed with it.
class PackedAttribute {
public:
    // The zone must be ready before packing, since it holds the memory that m_map points into.
    explicit PackedAttribute(ZQBaseAttribute& attribute) {
        msgpack_zone_init(&m_zone, 1024);
        ZQPackContext context(&m_zone);
        attribute.packAttributes(context);
        m_map = context.toObject(&m_zone);
    }
    ~PackedAttribute() { msgpack_zone_destroy(&m_zone); }
    // A copy would share the zone's memory, and both destructors would free it.
    PackedAttribute(const PackedAttribute&) = delete;
    PackedAttribute& operator=(const PackedAttribute&) = delete;

    // The pointers lead into m_map, so a number changed through them is what readInto hands over
    // next. They must not outlive this object. An attribute that packs no such key gives an empty
    // list.
    std::vector<msgpack_object*> numbers(bool spread) {
        const int id = (spread ? zqkey::variableValue() : zqkey::value()).id();
        for (uint32_t i = 0; i < m_map.via.map.size; ++i) {
            msgpack_object_kv& entry = m_map.via.map.ptr[i];
            if (entry.key.type == MSGPACK_OBJECT_POSITIVE_INTEGER && entry.key.via.u64 == static_cast<uint64_t>(id))
                return leaves(entry.val);
        }
        return {};
    }
    void readInto(ZQBaseAttribute& attribute) {
        ZQPackContext context;
        context.readMap(m_map);
        attribute.unpackAttributes(context);
    }

private:
    msgpack_zone m_zone;
    msgpack_object m_map;
};

// Keeps the kind of number the data had. The bits 0xbf800000 become -1.0 in a float place, but
// -1082130432 in an integer place.
void store(msgpack_object& number, uint32_t bits) {
    if (number.type == MSGPACK_OBJECT_FLOAT32 || number.type == MSGPACK_OBJECT_FLOAT64) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        number.type = MSGPACK_OBJECT_FLOAT32;
        // msgpack keeps 32-bit floats in the f64 member too, so a former 64-bit number needs no
        // other member.
        number.via.f64 = value;
        return;
    }
    const int32_t value = static_cast<int32_t>(bits);
    // The type tells a reader which union member to use, so the sign decides both: u64 from zero
    // up, i64 below.
    if (value >= 0) {
        number.type = MSGPACK_OBJECT_POSITIVE_INTEGER;
        number.via.u64 = static_cast<uint64_t>(value);
    } else {
        number.type = MSGPACK_OBJECT_NEGATIVE_INTEGER;
        number.via.i64 = value;
    }
}

}  // namespace

ZQFuzzNumbers::ZQFuzzNumbers(const std::vector<std::shared_ptr<ZQModel>>& models) {
    for (size_t m = 0; m < models.size(); ++m) {
        const std::vector<ZQBaseAttribute*> attributes = models[m]->attributes();
        for (size_t a = 0; a < attributes.size(); ++a) {
            PackedAttribute packed(*attributes[a]);
            for (bool spread : {false, true}) {
                const size_t numbers = packed.numbers(spread).size();
                for (uint32_t leaf = 0; leaf < numbers; ++leaf) m_places.push_back({m, static_cast<int>(a), spread, leaf});
            }
        }
        // Each corner takes two places, x then y, so a triangle adds six.
        if (auto* shape = dynamic_cast<ZQModelPolygon*>(models[m].get()))
            for (uint32_t leaf = 0; leaf < 2 * static_cast<uint32_t>(shape->pointCount()); ++leaf)
                m_places.push_back({m, -1, false, leaf});
    }
}

void ZQFuzzNumbers::set(const std::vector<std::shared_ptr<ZQModel>>& models, size_t index, uint32_t bits) const {
    if (m_places.empty()) return;
    const Place& place = m_places[index % m_places.size()];
    // The list may differ from the one the places came from, so model, corner, attribute and leaf
    // are each checked before use.
    if (place.model >= models.size()) return;
    ZQModel& model = *models[place.model];
    if (place.attribute < 0) {
        auto* shape = dynamic_cast<ZQModelPolygon*>(&model);
        if (!shape || static_cast<int>(place.leaf / 2) >= shape->pointCount()) return;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // The whole point is read first so that the other axis keeps its value.
        cocos2d::Vec2 point = shape->pointAt(static_cast<int>(place.leaf / 2));
        (place.leaf % 2 ? point.y : point.x) = value;
        shape->setPoint(static_cast<int>(place.leaf / 2), point, true);
        return;
    }
    const std::vector<ZQBaseAttribute*> attributes = model.attributes();
    if (static_cast<size_t>(place.attribute) >= attributes.size()) return;
    ZQBaseAttribute& attribute = *attributes[static_cast<size_t>(place.attribute)];
    // Packs the attribute as it is now, so numbers changed by earlier calls stay changed.
    PackedAttribute packed(attribute);
    std::vector<msgpack_object*> numbers = packed.numbers(place.spread);
    if (place.leaf >= numbers.size()) return;
    store(*numbers[place.leaf], bits);
    try {
        packed.readInto(attribute);
    } catch (const std::exception&) {
        // A loader refuses such a file whole: nothing of it reaches a world.
    }
}

std::string ZQFuzzNumbers::describe(const std::vector<std::shared_ptr<ZQModel>>& models, size_t index) const {
    if (m_places.empty()) return "nothing";
    const Place& place = m_places[index % m_places.size()];
    if (place.model >= models.size()) return "a model beyond the list";
    const ZQModel& model = *models[place.model];
    std::string what = std::string(model.className()) + " \"" + model.name() + "\" ";
    // Leaf 5 reads as "corner 2 y": 5 / 2 is 2, and the odd remainder means y.
    if (place.attribute < 0) return what + "corner " + std::to_string(place.leaf / 2) + (place.leaf % 2 ? " y" : " x");
    const std::vector<ZQBaseAttribute*> attributes = model.attributes();
    if (static_cast<size_t>(place.attribute) < attributes.size())
        what += "\"" + std::string(attributes[static_cast<size_t>(place.attribute)]->name()) + "\"";
    return what + (place.spread ? " variableValue " : " value ") + std::to_string(place.leaf);
}
