#include "model/ZQKeyTableCheck.h"

#include <msgpack.h>

#include <exception>

#include "model/ZQPackKeys.h"
#include "model/ZQPackedReader.h"

namespace {

const char* const kGeneralSettingsClass = "ZQModelGeneralSettings";

// A key id names something when the table has a name for it, or when it is the fixed id
// that a name missing from the table falls back to.
bool isNamed(const ZQPackKeys& keys, std::uint64_t id) {
    if (id > static_cast<std::uint64_t>(INT32_MAX)) return false;
    const int key = static_cast<int>(id);
    if (keys.hasId(key)) return true;
    for (const char* fixed : {"id", "Class Name", "value", "User ID"})
        if (keys.lookup(fixed) == key) return true;
    return false;
}

// The first key of a map whose id has no name; nullptr when every key is named or the
// map's keys are not key ids at all.
const msgpack_object* unnamedKey(const ZQPackKeys& keys, const msgpack_object_map& map) {
    for (std::uint32_t i = 0; i < map.size; ++i) {
        const msgpack_object& key = map.ptr[i].key;
        if (key.type != MSGPACK_OBJECT_POSITIVE_INTEGER) return nullptr;
        if (!isNamed(keys, key.via.u64)) return &key;
    }
    return nullptr;
}

bool isText(const msgpack_object& value, const std::string& text) {
    const bool stringLike = value.type == MSGPACK_OBJECT_STR || value.type == MSGPACK_OBJECT_BIN;
    if (!stringLike) return false;
    const msgpack_object_str& s = value.via.str;
    return std::string(s.ptr, s.size) == text;
}

}  // namespace

std::string keyTableMismatch(const ZQPackKeys& keys, const unsigned char* data, std::size_t length,
                             const std::set<std::string>& attributeNames) {
    if (!data || length == 0) return {};
    msgpack_object object;
    try {
        ZQPackedReader reader(data, length);
        if (reader.next(object) != ZQPackedReader::Result::kObject) return {};
        if (object.type != MSGPACK_OBJECT_MAP) return {};
        const msgpack_object_map& map = object.via.map;

        if (const msgpack_object* key = unnamedKey(keys, map))
            return "the general settings use key id " + std::to_string(key->via.u64) + ", which it does not name";
        bool classNameFound = false;
        bool attributeFound = false;
        bool otherKeys = false;
        const int classNameId = keys.lookup("Class Name");
        const int idId = keys.lookup("id");
        for (std::uint32_t i = 0; i < map.size; ++i) {
            const msgpack_object_kv& entry = map.ptr[i];
            if (entry.key.type != MSGPACK_OBJECT_POSITIVE_INTEGER) continue;
            const int id = static_cast<int>(entry.key.via.u64);
            if (id == classNameId) {
                classNameFound = isText(entry.val, kGeneralSettingsClass);
                continue;
            }
            if (id == idId) continue;
            otherKeys = true;
            if (keys.hasId(id) && attributeNames.count(keys.nameFor(id))) attributeFound = true;
            if (entry.val.type != MSGPACK_OBJECT_MAP) continue;
            if (const msgpack_object* key = unnamedKey(keys, entry.val.via.map))
                return "the general settings use key id " + std::to_string(key->via.u64) + ", which it does not name";
        }
        if (!classNameFound) return "its \"Class Name\" does not lead to the general settings' class name";
        if (otherKeys && !attributeFound) return "it names none of the general settings' attributes";
    } catch (const std::exception&) {
        return {};  // damaged data: the loader reports the file itself
    }
    return {};
}
