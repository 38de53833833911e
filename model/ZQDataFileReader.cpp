#include "model/ZQDataFileReader.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/ZQLog.h"
#include "model/ZQKnownPackedMaps.h"
#include "model/ZQModelController.h"
#include "model/ZQModelMemory.h"
#include "model/ZQModelSchema.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackKeyNames.h"
#include "model/ZQPackKeys.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackedReader.h"

namespace {

constexpr unsigned char kPackedNil = 0xc0;

}  // namespace

ZQDataFileReader::Summary ZQDataFileReader::read(const unsigned char* data, size_t length) {
    Summary summary;
    if (!data || length == 0) return summary;
    // The models of a file come in bulk: their memory is made present in large pieces.
    zqmemory::BulkScope bulk;
    ZQPackedReader reader(data, length);
    reader.useKnownMaps(&ZQKnownPackedMaps::forGeneration(ZQPackKeys::generation()));
    msgpack_object object;
    while (true) {
        const size_t start = reader.offset();
        if (reader.next(object) == ZQPackedReader::Result::kEnd) {
            if (start < length) {
                zqLog("end");
                summary.ended = true;
                summary.damaged = data[start] != kPackedNil;
                // What stops the reading short of a nil is an object whose bytes, or whose
                // declared length or count, run past the end of the data.
                if (summary.damaged)
                    summary.damage = "is cut short: the map from byte " + std::to_string(start) +
                                     " runs past the file's end at byte " + std::to_string(length);
            }
            return summary;
        }
        ++summary.maps;
        ZQPackContext map;
        map.readMap(object);
        map.setValueBytes(reader.valueBytes());
        unsigned id = 0;
        if (!map.getUInt(zqkey::id(), id)) continue;
        if (m_connections) readConnectionsMap(map, id);
        else readAttributesMap(map, id, summary);
    }
}

void ZQDataFileReader::readAttributesMap(ZQPackContext& map, unsigned id, Summary& summary) {
    const msgpack_object* classValue = map.find(zqkey::className());
    if (!classValue) return;
    std::string_view className;
    if (classValue->type == MSGPACK_OBJECT_STR) className = {classValue->via.str.ptr, classValue->via.str.size};
    else if (classValue->type == MSGPACK_OBJECT_BIN) className = {classValue->via.bin.ptr, classValue->via.bin.size};
    else throw msgpack::type_error();
    if (auto registered = m_controller.getModel(static_cast<int>(id))) {
        // A second map for a loaded id replaces the model; for the general settings a fresh
        // shared instance takes the old one's place.
        const ZQModelSchema& schema = ZQModelSchema::get();
        if (schema.isGeneralSettings(*registered)) schema.callDestroyGeneralSettings();
        m_controller.removeModel(registered);
    }
    if (!m_lastCreator || className != m_lastClass) {
        m_lastClass.assign(className.data(), className.size());
        const auto it = m_controller.creators().find(m_lastClass);
        m_lastCreator = it == m_controller.creators().end() ? ZQModelCreator() : it->second;
    }
    if (!m_lastCreator) return;
    auto model = m_lastCreator();
    if (!model) return;
    model->unpackAttributes(map);
    m_controller.addModel(model, static_cast<unsigned>(-1));
    summary.highestId = std::max(summary.highestId, model->id());
}

void ZQDataFileReader::readConnectionsMap(ZQPackContext& map, unsigned id) {
    if (auto model = m_controller.getModel(static_cast<int>(id))) model->unpackConnections(map);
}
