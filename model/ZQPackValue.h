#pragma once

#include <msgpack.h>

#include <cstdint>
#include <string>

// Low-level conversions between program values and packed values. Readers accept what
// the data format allows (any number for a float, str or bin for a text) and throw
// msgpack::type_error for anything else; writers place every byte in the given zone.
namespace zqpack {

int asInt(const msgpack_object& object);
unsigned asUInt(const msgpack_object& object);
float asFloat(const msgpack_object& object);
double asDouble(const msgpack_object& object);
bool asBool(const msgpack_object& object);
std::string asString(const msgpack_object& object);
// The bytes of a str or bin object, assigned to `out` (whose room is reused).
void assignString(const msgpack_object& object, std::string& out);
// The array elements of an array object; exactly `size` of them when size >= 0.
const msgpack_object_array& asArray(const msgpack_object& object, int size = -1);
// A map whose keys are positive integers up to 4294967295.
const msgpack_object_map& asIntKeyedMap(const msgpack_object& object);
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
