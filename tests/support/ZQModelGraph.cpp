/*
 * Renders models as text so that two graphs can be compared with plain equality. Each model is
 * packed through its own pack methods, and the resulting MessagePack objects are turned into
 * strings recursively, with numeric keys looked up in the installed key dictionary. Orders that
 * carry no meaning are sorted away on the way. The dictionary must therefore hold the table that
 * suits the models while they are described.
 */
#include "tests/support/ZQModelGraph.h"

#include <msgpack.h>

#include <algorithm>
#include <cstdio>

#include "model/ZQBaseAttribute.h"
#include "model/ZQModel.h"
#include "model/ZQModelController.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackKeys.h"

namespace zqtest {

namespace {

// Names make graphs comparable even when two key tables number the same key differently. An id
// missing from the dictionary shows as its number, such as "#7", and a key that is neither a
// positive integer nor a string shows as "?".
std::string keyText(const msgpack_object& key) {
    if (key.type == MSGPACK_OBJECT_POSITIVE_INTEGER) {
        const int id = static_cast<int>(key.via.u64);
        const ZQPackKeys& keys = ZQPackKeys::getInstance();
        return keys.hasId(id) ? keys.nameFor(id) : "#" + std::to_string(id);
    }
    if (key.type == MSGPACK_OBJECT_STR) return std::string(key.via.str.ptr, key.via.str.size);
    return "?";
}

// underKey is the map key the object was found under. Array elements are rendered without it, so
// only an array directly under "gradients" is sorted, not arrays nested inside it.
std::string text(const msgpack_object& object, const std::string& underKey = "") {
    char number[64];
    switch (object.type) {
        case MSGPACK_OBJECT_NIL: return "nil";
        case MSGPACK_OBJECT_BOOLEAN: return object.via.boolean ? "true" : "false";
        case MSGPACK_OBJECT_POSITIVE_INTEGER: return std::to_string(object.via.u64);
        case MSGPACK_OBJECT_NEGATIVE_INTEGER: return std::to_string(object.via.i64);
        case MSGPACK_OBJECT_FLOAT32:
        case MSGPACK_OBJECT_FLOAT64:
            // Nine significant digits tell any two different 32-bit floats apart. Doubles that
            // differ only beyond that come out as the same text.
            std::snprintf(number, sizeof(number), "%.9g", object.via.f64);
            return number;
        case MSGPACK_OBJECT_STR: return "\"" + std::string(object.via.str.ptr, object.via.str.size) + "\"";
        case MSGPACK_OBJECT_BIN: return "bin\"" + std::string(object.via.bin.ptr, object.via.bin.size) + "\"";
        case MSGPACK_OBJECT_ARRAY: {
            std::vector<std::string> elements;
            for (uint32_t i = 0; i < object.via.array.size; ++i) elements.push_back(text(object.via.array.ptr[i]));
            // Gradient stops have no order of their own.
            if (underKey == "gradients") std::sort(elements.begin(), elements.end());
            std::string out = "[";
            for (const auto& element : elements) out += element + ",";
            return out + "]";
        }
        case MSGPACK_OBJECT_MAP: {
            // The ordered map removes the written order of the entries. If two keys render to the
            // same text, emplace keeps the first value.
            std::map<std::string, std::string> entries;
            for (uint32_t i = 0; i < object.via.map.size; ++i) {
                const std::string key = keyText(object.via.map.ptr[i].key);
                entries.emplace(key, text(object.via.map.ptr[i].val, key));
            }
            std::string out = "{";
            for (const auto& [key, value] : entries) out += key + ":" + value + ",";
            return out + "}";
        }
        default: return "ext";
    }
}

std::string packed(ZQModel& model, bool connections) {
    msgpack_zone* zone = msgpack_zone_new(8192);
    ZQPackContext context(zone);
    if (connections) model.packConnections(context);
    else model.packAttributes(context);
    // The text is a copy of its own, so it outlives the zone freed on the next line.
    std::string out = text(context.toObject(zone));
    msgpack_zone_free(zone);
    return out;
}

std::string describe(ZQModel& model) {
    std::string out = std::string(model.className()) + " attributes " + packed(model, false) + " connections " +
                      packed(model, true);
    // The receiving side of links is not packed: list it too, in order of the senders,
    // since it grows in the order in which the senders' files happen to be read.
    for (ZQBaseAttribute* attribute : model.ownAttributes()) {
        // Type 1 is the receiving side, as in the fixture's "In" port. Ports without links add
        // nothing to the text.
        if (attribute->connectionType() != 1 || attribute->links().empty()) continue;
        std::vector<std::string> senders;
        for (ZQBaseAttribute* partner : attribute->links())
            senders.push_back(std::to_string(partner->model() ? partner->model()->id() : 0) + "." + partner->name());
        std::sort(senders.begin(), senders.end());
        out += " " + attribute->name() + "<-";
        for (const std::string& sender : senders) out += sender + ",";
    }
    out += " referenced by " + std::to_string(model.referencingAttributes().size());
    return out;
}

}  // namespace

ZQModelGraph describeGraph(const std::vector<std::shared_ptr<ZQModel>>& models) {
    ZQModelGraph graph;
    // Entries are keyed by id, so a later model with the same id replaces the earlier one.
    for (const auto& model : models) graph[model->id()] = describe(*model);
    return graph;
}

ZQModelGraph describeRegistered(const std::vector<int>& ids) {
    ZQModelGraph graph;
    for (int id : ids) {
        auto model = ZQModelController::getInstance()->getModel(id);
        // The entry is written even without a model, so a lost model shows up as a difference.
        graph[id] = model ? describe(*model) : "missing";
    }
    return graph;
}

std::vector<int> idsOf(const std::vector<std::shared_ptr<ZQModel>>& models) {
    std::vector<int> ids;
    for (const auto& model : models) ids.push_back(model->id());
    return ids;
}

}  // namespace zqtest
