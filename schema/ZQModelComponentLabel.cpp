/*
 * Declares a text label's attributes, binds the ones its getters read and turns the stored font id
 * into a font model. "Enabled" is an input with no field.
 */
#include "schema/ZQModelComponentLabel.h"

#include "model/ZQModelController.h"
#include "schema/ZQReadInteger.h"

const ZQAttributeTable& ZQModelComponentLabel::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Enabled").input(),
        zqattr::vector3("Position").bind(&ZQModelComponentLabel::m_position),
        zqattr::vector3("Rotation").bind(&ZQModelComponentLabel::m_rotation),
        zqattr::vector3("Scale", 1.0f, 1.0f, 1.0f).bind(&ZQModelComponentLabel::m_scale),
        zqattr::color("Color", 255.0f, 255.0f, 255.0f, 255.0f).bind(&ZQModelComponentLabel::m_color),
        zqattr::option("Alignment").bind(&ZQModelComponentLabel::m_alignment),
        zqattr::text("Text").bind(&ZQModelComponentLabel::m_text),
        zqattr::option("Font").bind(&ZQModelComponentLabel::m_font),
    };
    return table;
}

ZQModelComponentLabel::ZQModelComponentLabel(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

ZQModelComponentLabel::ZQModelComponentLabel(const ZQModelComponentLabel& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}

// The id is looked up again at each call, so a changed "Font" takes effect at the next one. Text
// "12" is read as 12, and the controller is asked for a font model with that id.
std::shared_ptr<ZQModelFont> ZQModelComponentLabel::font() const {
    return ZQModelController::getInstance()->modelById<ZQModelFont>(zqReadInteger(m_font->value()));
}
