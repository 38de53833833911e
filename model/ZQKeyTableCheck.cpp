/*
 * Tries a key table on the first packed object of the data and returns a reason when the two
 * disagree. One pass over the map's entries gathers what their ids mean under this table. The
 * verdicts come after it, in the order class name, "overridden", attribute names, so the first
 * failure is the one told.
 */
#include "model/ZQKeyTableCheck.h"

#include <msgpack.h>

#include <cstdint>
#include <exception>

#include "model/ZQPackKeys.h"
#include "model/ZQPackedReader.h"

namespace {

const char* const kGeneralSettingsClass = "ZQModelGeneralSettings";

bool isText(const msgpack_object& value, const std::string& text) {
    const bool stringLike = value.type == MSGPACK_OBJECT_STR || value.type == MSGPACK_OBJECT_BIN;
    if (!stringLike) return false;
    // A BIN value is read through the str member too, as both are a size and a pointer laid out
    // alike.
    const msgpack_object_str& s = value.via.str;
    return std::string(s.ptr, s.size) == text;
}

bool holdsKey(const msgpack_object_map& map, int id) {
    for (std::uint32_t i = 0; i < map.size; ++i) {
        const msgpack_object& key = map.ptr[i].key;
        if (key.type == MSGPACK_OBJECT_POSITIVE_INTEGER && key.via.u64 == static_cast<std::uint64_t>(id)) return true;
    }
    return false;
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

        // A name the table lacks gives -1, which no entry's id can equal, so a table without
        // "Class Name" fails the first verdict.
        const int classNameId = keys.lookup("Class Name");
        const int idId = keys.lookup("id");
        const int overriddenId = keys.lookup("overridden");
        bool classNameFound = false;
        bool attributeFound = false;
        bool attributeKeys = false;
        int attributeMaps = 0;
        int overriddenFound = 0;
        for (std::uint32_t i = 0; i < map.size; ++i) {
            const msgpack_object_kv& entry = map.ptr[i];
            if (entry.key.type != MSGPACK_OBJECT_POSITIVE_INTEGER || entry.key.via.u64 > INT32_MAX) continue;
            const int id = static_cast<int>(entry.key.via.u64);
            if (id == classNameId) {
                classNameFound = isText(entry.val, kGeneralSettingsClass);
                continue;
            }
            if (id == idId) continue;
            // Set for ids the table leaves unnamed too, so a map whose attribute keys are all
            // unnamed fails the last verdict.
            attributeKeys = true;
            if (keys.hasId(id) && attributeNames.count(keys.nameFor(id))) attributeFound = true;
            if (entry.val.type != MSGPACK_OBJECT_MAP) continue;
            ++attributeMaps;
            if (overriddenId >= 0 && holdsKey(entry.val.via.map, overriddenId)) ++overriddenFound;
        }
        if (!classNameFound) return "its \"Class Name\" does not lead to the general settings' class name";
        // One map with the key is enough: 1 of 40 passes, 0 of 40 fails. Without attribute maps,
        // or without an id for "overridden", nothing is concluded.
        if (overriddenId >= 0 && attributeMaps > 0 && overriddenFound == 0)
            return "none of the general settings' " + std::to_string(attributeMaps) +
                   " attribute maps holds the key it names \"overridden\"";
        if (attributeKeys && !attributeFound) return "it names none of the general settings' attributes";
    } catch (const std::exception&) {
        return {};  // damaged data: the loader reports the file itself
    }
    return {};
}
