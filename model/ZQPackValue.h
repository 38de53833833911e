#pragma once

#include <msgpack.h>

#include <climits>
#include <cstdint>
#include <string>

// Low-level conversions between program values and packed values. Readers accept what
// the data format allows (any number for a float, str or bin for a text) and throw
// msgpack::type_error for anything else; writers place every byte in the given zone.
namespace zqpack {

[[noreturn]] void throwTypeError();

inline int asInt(const msgpack_object& object) {
    if (object.type == MSGPACK_OBJECT_POSITIVE_INTEGER && object.via.u64 <= static_cast<uint64_t>(INT_MAX))
        return static_cast<int>(object.via.u64);
    if (object.type == MSGPACK_OBJECT_NEGATIVE_INTEGER && object.via.i64 >= static_cast<int64_t>(INT_MIN))
        return static_cast<int>(object.via.i64);
    throwTypeError();
}
inline unsigned asUInt(const msgpack_object& object) {
    if (object.type == MSGPACK_OBJECT_POSITIVE_INTEGER && object.via.u64 <= static_cast<uint64_t>(UINT_MAX))
        return static_cast<unsigned>(object.via.u64);
    throwTypeError();
}
inline double asDouble(const msgpack_object& object) {
    switch (object.type) {
        case MSGPACK_OBJECT_POSITIVE_INTEGER: return static_cast<double>(object.via.u64);
        case MSGPACK_OBJECT_NEGATIVE_INTEGER: return static_cast<double>(object.via.i64);
        case MSGPACK_OBJECT_FLOAT32:
        case MSGPACK_OBJECT_FLOAT64: return object.via.f64;
        default: throwTypeError();
    }
}
inline float asFloat(const msgpack_object& object) { return static_cast<float>(asDouble(object)); }
inline bool asBool(const msgpack_object& object) {
    if (object.type != MSGPACK_OBJECT_BOOLEAN) throwTypeError();
    return object.via.boolean;
}
std::string asString(const msgpack_object& object);
// An array of exactly `count` numbers (at most 16), stored into `out` only when all of
// them read.
void readFloats(const msgpack_object& object, float* out, unsigned count);
// The bytes of a str or bin object, assigned to `out` (whose room is reused).
void assignString(const msgpack_object& object, std::string& out);
// The array elements of an array object; exactly `size` of them when size >= 0.
const msgpack_object_array& asArray(const msgpack_object& object, int size = -1);
// A map whose keys are positive integers up to 4294967295.
inline const msgpack_object_map& asIntKeyedMap(const msgpack_object& object) {
    if (object.type != MSGPACK_OBJECT_MAP) throwTypeError();
    for (uint32_t i = 0; i < object.via.map.size; ++i) {
        const msgpack_object& key = object.via.map.ptr[i].key;
        if (key.type != MSGPACK_OBJECT_POSITIVE_INTEGER || key.via.u64 > UINT_MAX) throwTypeError();
    }
    return object.via.map;
}
bool isNumber(const msgpack_object& object);

msgpack_object makeNil();
msgpack_object makeBool(bool value);
msgpack_object makeInt(int64_t value);
msgpack_object makeUInt(uint64_t value);
msgpack_object makeFloat(float value);
msgpack_object makeDouble(double value);
msgpack_object makeString(msgpack_zone* zone, const std::string& text);
// An array of `size` nil elements living in the zone, for the caller to fill.
msgpack_object makeArray(msgpack_zone* zone, uint32_t size);
msgpack_object makeFloatArray(msgpack_zone* zone, const float* values, uint32_t size);
// A map of `size` nil pairs living in the zone, for the caller to fill.
msgpack_object makeMap(msgpack_zone* zone, uint32_t size);

// A deep copy of an object whose strings, arrays and maps all live in the zone.
msgpack_object copyInto(msgpack_zone* zone, const msgpack_object& object);

}  // namespace zqpack
