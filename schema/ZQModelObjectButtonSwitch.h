#pragma once

#include <memory>
#include <string>

#include "schema/ZQModelObjectButton.h"

// A button that drives the input controller: its action starts as
// "kInputControllerActionButton", so that the screens register it with the input
// controller, which receives its presses and releases. Data may give it another action.
class ZQModelObjectButtonSwitch : public ZQModelObjectButton {
    ZQ_MODEL_IDENTITY(ZQModelObjectButtonSwitch, ZQModelObjectButton)

public:
    explicit ZQModelObjectButtonSwitch(const std::string& name);
    ZQModelObjectButtonSwitch(const ZQModelObjectButtonSwitch& source) = default;
    static std::shared_ptr<ZQModelObjectButtonSwitch> create(const std::string& name = "Switch Button") {
        return zqMakeModel<ZQModelObjectButtonSwitch>(name);
    }
};
