/*
 * Holds the description of one SDK as text and string-map attributes and answers questions about
 * it. The constructors fill the attribute pointers from a shared table, and the readers treat a
 * null pointer as empty text or an empty map.
 */
#include "schema/ZQModelSdk.h"

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringMap.h"

namespace {

std::string sdkText(const ZQAttributeString* attribute) { return attribute ? attribute->value() : std::string(); }

}  // namespace

const ZQAttributeTable& ZQModelSdk::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::text("GroupId").bind(&ZQModelSdk::m_groupId),
        zqattr::text("SdkId").bind(&ZQModelSdk::m_sdkId),
        zqattr::text("Platform").bind(&ZQModelSdk::m_platform),
        zqattr::text("SupportedFormats").bind(&ZQModelSdk::m_supportedFormats),
        zqattr::text("ResourceStrings").bind(&ZQModelSdk::m_resourceStrings),
        zqattr::text("PrivacyPolicyUrl").bind(&ZQModelSdk::m_privacyPolicyUrl),
        zqattr::stringMap("FieldMap").bind(&ZQModelSdk::m_fieldMap),
        zqattr::stringMap("IntegratorArgMap").bind(&ZQModelSdk::m_integratorArgMap),
    };
    return table;
}

ZQModelSdk::ZQModelSdk(const std::string& name) : ZQModel(name) { declareAttributes(this, attributeTable()); }

ZQModelSdk::ZQModelSdk(const ZQModelSdk& source) : ZQModel(source) { bindAttributes(this, attributeTable()); }

std::string ZQModelSdk::groupId() const { return sdkText(m_groupId); }

std::string ZQModelSdk::sdkId() const { return sdkText(m_sdkId); }

std::string ZQModelSdk::platform() const { return sdkText(m_platform); }

// Scans the comma-separated list once without splitting it. After a mismatch the rest of the entry
// is skipped, so a match can begin only at the start of an entry: "bc" is found in "a,bc" but not
// in "abc". Case and spaces count, and an empty format gives false.
bool ZQModelSdk::supportsFormat(std::string format) const {
    const std::string list = sdkText(m_supportedFormats);
    size_t matched = 0;
    bool skipping = false;
    for (char c : list) {
        if (skipping) {
            if (c == ',') skipping = false;
        } else if (matched < format.size() && c == format[matched]) {
            if (++matched == format.size()) return true;
        } else {
            matched = 0;
            skipping = true;
        }
    }
    return false;
}

std::map<std::string, std::string> ZQModelSdk::integratorArguments() const {
    std::map<std::string, std::string> arguments;
    // The order matters because emplace keeps an existing key: when both maps hold the same key,
    // the value from "FieldMap" stays.
    for (const ZQAttributeStringMap* table : {m_fieldMap, m_integratorArgMap})
        if (table)
            for (const auto& [key, value] : table->value()) arguments.emplace(key, value);
    return arguments;
}
