#pragma once

#include <memory>
#include <string>

#include "schema/ZQModelObjectButton.h"

// A button that takes back the player's consent to data collection; the screens act on
// its class.
class ZQModelObjectButtonRevokeConsent : public ZQModelObjectButton {
    ZQ_MODEL_IDENTITY(ZQModelObjectButtonRevokeConsent, ZQModelObjectButton)

public:
    explicit ZQModelObjectButtonRevokeConsent(const std::string& name) : ZQModelObjectButton(name) {}
    ZQModelObjectButtonRevokeConsent(const ZQModelObjectButtonRevokeConsent& source) = default;
    static std::shared_ptr<ZQModelObjectButtonRevokeConsent> create(const std::string& name = "Revoke Consent Button") {
        return zqMakeModel<ZQModelObjectButtonRevokeConsent>(name);
    }
};
