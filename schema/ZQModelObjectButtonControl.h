#pragma once

#include <memory>
#include <string>

#include "schema/ZQModelObjectButton.h"

// A button that the behaviours reacting to pressed controls accept (beside the switch
// button and the swipe control); otherwise a plain button.
class ZQModelObjectButtonControl : public ZQModelObjectButton {
    ZQ_MODEL_IDENTITY(ZQModelObjectButtonControl, ZQModelObjectButton)

public:
    explicit ZQModelObjectButtonControl(const std::string& name) : ZQModelObjectButton(name) {}
    ZQModelObjectButtonControl(const ZQModelObjectButtonControl& source) = default;
    static std::shared_ptr<ZQModelObjectButtonControl> create(const std::string& name = "Control Button") {
        return zqMakeModel<ZQModelObjectButtonControl>(name);
    }
};
