#pragma once

#include <map>
#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "model/ZQModel.h"

class ZQAttributeString;
class ZQAttributeStringMap;

// The description of one advertising or analytics SDK that a build for one platform
// integrates: which group it belongs to ("ads", "analytics"), its id, the ad formats it
// supports and the arguments it is set up with. A child of the general settings, found
// there by platform, group and SDK id.
class ZQModelSdk : public ZQModel {
    ZQ_MODEL_IDENTITY(ZQModelSdk, ZQModel)

public:
    explicit ZQModelSdk(const std::string& name);
    ZQModelSdk(const ZQModelSdk& source);
    static std::shared_ptr<ZQModelSdk> create(const std::string& name = "") { return zqMakeModel<ZQModelSdk>(name); }

    std::string groupId() const;
    std::string sdkId() const;
    std::string platform() const;

    // Whether an item of the comma-separated "SupportedFormats" begins with the format,
    // at the very start of the item (no blanks skipped, case counts).
    bool supportsFormat(std::string format) const;
    // "FieldMap" then "IntegratorArgMap", ordered by key; on a key in both, "FieldMap" wins.
    std::map<std::string, std::string> integratorArguments() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeString* m_groupId = nullptr;
    ZQAttributeString* m_sdkId = nullptr;
    ZQAttributeString* m_platform = nullptr;
    ZQAttributeString* m_supportedFormats = nullptr;
    ZQAttributeString* m_resourceStrings = nullptr;
    ZQAttributeString* m_privacyPolicyUrl = nullptr;
    ZQAttributeStringMap* m_fieldMap = nullptr;
    ZQAttributeStringMap* m_integratorArgMap = nullptr;
};
