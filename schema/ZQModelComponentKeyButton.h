#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Reports one keyboard key, given as an editor key code: "Pressed" true when it goes down
// and false when it goes up, then "Released" true.
class ZQModelComponentKeyButton : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentKeyButton, ZQModelComponent)

public:
    explicit ZQModelComponentKeyButton(const std::string& name);
    ZQModelComponentKeyButton(const ZQModelComponentKeyButton& source) = default;
    static std::shared_ptr<ZQModelComponentKeyButton> create(const std::string& name = "Keyboard Button") {
        return zqMakeModel<ZQModelComponentKeyButton>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
