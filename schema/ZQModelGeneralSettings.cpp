#include "schema/ZQModelGeneralSettings.h"

#include <algorithm>

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeUInt.h"
#include "model/ZQModelController.h"

namespace {

const ZQAttributeTable& generalSettingsAttributes() {
    static const ZQAttributeTable table = {
        zqattr::text("User ID"),
        zqattr::uinteger("Last ID"),
    };
    return table;
}

std::shared_ptr<ZQModelGeneralSettings>& instanceSlot() {
    static std::shared_ptr<ZQModelGeneralSettings> instance;
    return instance;
}

}  // namespace

ZQBaseModelGeneralSettings::ZQBaseModelGeneralSettings(const std::string& name) : ZQModel(name) {
    declareAttributes(this, generalSettingsAttributes());
    m_userId = stringAttribute("User ID");
    m_lastId = exactAttribute<ZQAttributeUInt>("Last ID");
}

ZQBaseModelGeneralSettings::ZQBaseModelGeneralSettings(const ZQBaseModelGeneralSettings& source) : ZQModel(source) {
    m_userId = stringAttribute("User ID");
    m_lastId = exactAttribute<ZQAttributeUInt>("Last ID");
}

std::string ZQBaseModelGeneralSettings::userId() const { return m_userId ? m_userId->value() : std::string(); }

unsigned ZQBaseModelGeneralSettings::lastId() const { return m_lastId ? m_lastId->value() : 0; }

void ZQBaseModelGeneralSettings::unpackAttributes(ZQPackContext& context) {
    ZQModel::unpackAttributes(context);
    ZQModelController::getInstance()->setIdCounter(static_cast<int>(lastId()));
}

std::shared_ptr<ZQModelGeneralSettings> ZQModelGeneralSettings::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) instance = zqMakeModel<ZQModelGeneralSettings>("");
    return instance;
}

void ZQModelGeneralSettings::destroyInstance() { instanceSlot().reset(); }
