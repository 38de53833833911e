/*
 * Declares the button choice, an input that starts true and two outputs; as no member is bound,
 * copying needs no binding step.
 */
#include "schema/ZQModelComponentUIButton.h"

const ZQAttributeTable& ZQBaseModelComponentUIButton::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::option("UI Buttons"),
        zqattr::boolean("Enabled", true).input(),
        zqattr::boolean("Pressed").output(),
        zqattr::boolean("Released").output(),
    };
    return table;
}

ZQBaseModelComponentUIButton::ZQBaseModelComponentUIButton(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}
