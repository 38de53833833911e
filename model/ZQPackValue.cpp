/*
 * Converts program values to msgpack objects and back. Readers look at the type tag before the
 * union member it selects and throw on a mismatch, while makers start from a zeroed nil and set
 * the tag together with its member. Texts, arrays and maps get their memory from the caller's
 * zone, so an object built here must not outlive that zone. copyInto rebuilds a whole tree from
 * the same makers.
 */
#include "model/ZQPackValue.h"

#include <climits>
#include <cstring>
#include <new>

#include "model/ZQPackTypeError.h"

namespace zqpack {

namespace {

// Size 0 gives null without asking the zone, so empty texts, arrays and maps carry a null pointer
// with size 0. For other sizes the result is never null: a failed allocation throws
// std::bad_alloc.
void* zoneAlloc(msgpack_zone* zone, size_t size) {
    if (size == 0) return nullptr;
    void* memory = msgpack_zone_malloc(zone, size);
    if (!memory) throw std::bad_alloc();
    return memory;
}

}  // namespace

// The inline readers of the header throw through this, so the header needs no definition of
// msgpack::type_error.
void throwTypeError() { throw msgpack::type_error(); }

// Accepts the same four types that asDouble converts. readFloats relies on that match: a type
// accepted here but refused there would throw with `out` half written.
bool isNumber(const msgpack_object& object) {
    switch (object.type) {
        case MSGPACK_OBJECT_POSITIVE_INTEGER:
        case MSGPACK_OBJECT_NEGATIVE_INTEGER:
        case MSGPACK_OBJECT_FLOAT32:
        case MSGPACK_OBJECT_FLOAT64:
            return true;
        default:
            return false;
    }
}






// Built from pointer and length, so zero bytes inside the text are kept.
std::string asString(const msgpack_object& object) {
    if (object.type == MSGPACK_OBJECT_STR) return std::string(object.via.str.ptr, object.via.str.size);
    if (object.type == MSGPACK_OBJECT_BIN) return std::string(object.via.bin.ptr, object.via.bin.size);
    throw msgpack::type_error();
}

// For count 3, an array of 2 or 4 elements throws before `out` is touched.
void readFloats(const msgpack_object& object, float* out, unsigned count) {
    const msgpack_object_array& array = asArray(object, static_cast<int>(count));
    if (count > 16) throw msgpack::type_error();
    // Every element checked first, then each converted straight into `out`: a copy through
    // a local array would read its floats back in wider pieces than they were written,
    // which the processor cannot forward from its stores.
    for (unsigned i = 0; i < count; ++i)
        if (!isNumber(array.ptr[i])) throwTypeError();
    // Cannot throw after the check above. Wide values round to float: the integer 16777217 is
    // stored as 16777216.
    for (unsigned i = 0; i < count; ++i) out[i] = asFloat(array.ptr[i]);
}

void assignString(const msgpack_object& object, std::string& out) {
    if (object.type == MSGPACK_OBJECT_STR) out.assign(object.via.str.ptr, object.via.str.size);
    else if (object.type == MSGPACK_OBJECT_BIN) out.assign(object.via.bin.ptr, object.via.bin.size);
    else throw msgpack::type_error();
}

// The result refers into `object`, so it must not be kept past it. The default size of -1 skips
// the length check.
const msgpack_object_array& asArray(const msgpack_object& object, int size) {
    if (object.type != MSGPACK_OBJECT_ARRAY) throw msgpack::type_error();
    if (size >= 0 && object.via.array.size != static_cast<uint32_t>(size)) throw msgpack::type_error();
    return object.via.array;
}


msgpack_object makeNil() {
    msgpack_object object;
    std::memset(&object, 0, sizeof(object));
    object.type = MSGPACK_OBJECT_NIL;
    return object;
}

msgpack_object makeBool(bool value) {
    msgpack_object object = makeNil();
    object.type = MSGPACK_OBJECT_BOOLEAN;
    object.via.boolean = value;
    return object;
}

// The sign picks the tag: 5 becomes a positive integer, -5 a negative one. asUInt and
// asIntKeyedMap refuse the negative tag whatever the value, so non-negative numbers must not carry
// it.
msgpack_object makeInt(int64_t value) {
    if (value >= 0) return makeUInt(static_cast<uint64_t>(value));
    msgpack_object object = makeNil();
    object.type = MSGPACK_OBJECT_NEGATIVE_INTEGER;
    object.via.i64 = value;
    return object;
}

msgpack_object makeUInt(uint64_t value) {
    msgpack_object object = makeNil();
    object.type = MSGPACK_OBJECT_POSITIVE_INTEGER;
    object.via.u64 = value;
    return object;
}

msgpack_object makeFloat(float value) {
    msgpack_object object = makeNil();
    object.type = MSGPACK_OBJECT_FLOAT32;
    // Both float tags keep their value in f64, which is where asDouble reads it. Widening a float
    // is exact, so asFloat returns the same value.
    object.via.f64 = value;
    return object;
}

msgpack_object makeDouble(double value) {
    msgpack_object object = makeNil();
    object.type = MSGPACK_OBJECT_FLOAT64;
    object.via.f64 = value;
    return object;
}

// The bytes are copied, so `text` may change afterwards. No terminator is added: readers must go
// by the size.
msgpack_object makeString(msgpack_zone* zone, const std::string& text) {
    msgpack_object object = makeNil();
    object.type = MSGPACK_OBJECT_STR;
    char* bytes = static_cast<char*>(zoneAlloc(zone, text.size()));
    if (bytes) std::memcpy(bytes, text.data(), text.size());
    object.via.str.ptr = bytes;
    object.via.str.size = static_cast<uint32_t>(text.size());
    return object;
}

msgpack_object makeArray(msgpack_zone* zone, uint32_t size) {
    msgpack_object object = makeNil();
    object.type = MSGPACK_OBJECT_ARRAY;
    auto* elements = static_cast<msgpack_object*>(zoneAlloc(zone, sizeof(msgpack_object) * size));
    // Zone memory arrives uninitialised. Filling it with nil keeps the array valid to read or pack
    // before the caller has set each element.
    for (uint32_t i = 0; i < size; ++i) elements[i] = makeNil();
    object.via.array.ptr = elements;
    object.via.array.size = size;
    return object;
}

msgpack_object makeFloatArray(msgpack_zone* zone, const float* values, uint32_t size) {
    msgpack_object object = makeArray(zone, size);
    for (uint32_t i = 0; i < size; ++i) object.via.array.ptr[i] = makeFloat(values[i]);
    return object;
}

msgpack_object makeMap(msgpack_zone* zone, uint32_t size) {
    msgpack_object object = makeNil();
    object.type = MSGPACK_OBJECT_MAP;
    auto* pairs = static_cast<msgpack_object_kv*>(zoneAlloc(zone, sizeof(msgpack_object_kv) * size));
    for (uint32_t i = 0; i < size; ++i) pairs[i].key = pairs[i].val = makeNil();
    object.via.map.ptr = pairs;
    object.via.map.size = size;
    return object;
}

// Recurses once per nesting level, so stack use follows the depth of the object.
msgpack_object copyInto(msgpack_zone* zone, const msgpack_object& object) {
    switch (object.type) {
        case MSGPACK_OBJECT_STR:
        case MSGPACK_OBJECT_BIN: {
            // Serves both types through via.str, as str and bin share one layout of size and
            // pointer. The copy keeps the original tag.
            msgpack_object copy = object;
            char* bytes = static_cast<char*>(zoneAlloc(zone, object.via.str.size));
            if (bytes) std::memcpy(bytes, object.via.str.ptr, object.via.str.size);
            copy.via.str.ptr = bytes;
            return copy;
        }
        case MSGPACK_OBJECT_EXT: {
            // Copying the object first carries over the extension's type and size, leaving just
            // the pointer to replace.
            msgpack_object copy = object;
            char* bytes = static_cast<char*>(zoneAlloc(zone, object.via.ext.size));
            if (bytes) std::memcpy(bytes, object.via.ext.ptr, object.via.ext.size);
            copy.via.ext.ptr = bytes;
            return copy;
        }
        case MSGPACK_OBJECT_ARRAY: {
            msgpack_object copy = makeArray(zone, object.via.array.size);
            for (uint32_t i = 0; i < object.via.array.size; ++i)
                copy.via.array.ptr[i] = copyInto(zone, object.via.array.ptr[i]);
            return copy;
        }
        case MSGPACK_OBJECT_MAP: {
            msgpack_object copy = makeMap(zone, object.via.map.size);
            for (uint32_t i = 0; i < object.via.map.size; ++i) {
                copy.via.map.ptr[i].key = copyInto(zone, object.via.map.ptr[i].key);
                copy.via.map.ptr[i].val = copyInto(zone, object.via.map.ptr[i].val);
            }
            return copy;
        }
        // Nil, booleans and numbers hold their value in the object itself, with nothing to place
        // in the zone.
        default:
            return object;
    }
}

}  // namespace zqpack
