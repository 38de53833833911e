#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Reports the presses of a UI button ("UI Buttons": "kNone", "kScreen" for touches
// anywhere, or a choice whose part after the first "-" names the button model) while
// enabled.
class ZQBaseModelComponentUIButton : public ZQModelComponent {
public:
    explicit ZQBaseModelComponentUIButton(const std::string& name);
    ZQBaseModelComponentUIButton(const ZQBaseModelComponentUIButton& source) = default;

private:
    static const ZQAttributeTable& attributeTable();
};

// The UI-button component model as the registry makes it.
class ZQModelComponentUIButton : public ZQBaseModelComponentUIButton {
    ZQ_MODEL_IDENTITY(ZQModelComponentUIButton, ZQBaseModelComponentUIButton)

public:
    explicit ZQModelComponentUIButton(const std::string& name) : ZQBaseModelComponentUIButton(name) {}
    ZQModelComponentUIButton(const ZQModelComponentUIButton& source) = default;
    static std::shared_ptr<ZQModelComponentUIButton> create(const std::string& name = "UI Button") {
        return zqMakeModel<ZQModelComponentUIButton>(name);
    }
};
