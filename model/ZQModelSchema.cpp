/*
 * Keeps the process's one schema in a function-local static, built on first use, and tests each
 * std::function before calling it, since calling an empty one would throw.
 */
#include "model/ZQModelSchema.h"

#include "model/ZQModel.h"

namespace {

ZQModelSchema& schemaInForce() {
    static ZQModelSchema schema;
    return schema;
}

}  // namespace

const ZQModelSchema& ZQModelSchema::get() { return schemaInForce(); }

// Assigns into the same object, so a reference got earlier from get() sees the new contents.
void ZQModelSchema::set(ZQModelSchema schema) { schemaInForce() = std::move(schema); }

bool ZQModelSchema::isGeneralSettings(const ZQModel& model) const {
    return generalSettingsClassId != 0 && model.classId() == generalSettingsClassId;
}

void ZQModelSchema::callDestroyGeneralSettings() const {
    if (destroyGeneralSettings) destroyGeneralSettings();
}

std::string ZQModelSchema::callUserId() const { return userId ? userId() : std::string(); }

const ZQModel* ZQModelSchema::callGeneralSettings() const { return generalSettings ? generalSettings() : nullptr; }
