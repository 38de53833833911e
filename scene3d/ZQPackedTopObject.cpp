#include "scene3d/ZQPackedTopObject.h"

namespace {

constexpr uint8_t kNilByte = 0xc0;

}  // namespace

bool zqReadPackedTopObject(ZQPackedReader& reader, const uint8_t* bytes, size_t size, msgpack_object& object,
                           std::string& why) {
    if (!bytes || size == 0) {
        why = "the file is empty";
        return false;
    }
    try {
        if (reader.next(object) == ZQPackedReader::Result::kObject) return true;
    } catch (const ZQPackedReader::NestingTooDeep&) {
        why = "nesting too deep";
        return false;
    } catch (const ZQPackedReader::NotPackedData&) {
        why = "bytes that are not packed data";
        return false;
    }
    // The reader stops short either at a nil or where the first object would need more
    // bytes than the file has.
    why = bytes[0] == kNilByte ? "no packed object" : "a count larger than the file";
    return false;
}
