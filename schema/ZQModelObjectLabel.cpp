/*
 * Holds a label's settings as attributes and turns them into an engine label on request. Both
 * constructors fill the members through the table, and the getters read through those members.
 * createLabelNode() goes from the "Font" text to a font model and on to an engine label, then sets
 * the anchor and, for two actions, the string. The object keeps no pointer to that label, so later
 * attribute changes do not reach it from here.
 */
#include "schema/ZQModelObjectLabel.h"

#include "engine/2d/LabelBMFont.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQReadInteger.h"
#include "schema/ZQSchemaHooks.h"

const ZQAttributeTable& ZQBaseModelObjectLabel::attributeTable() {
    using C = ZQBaseModelObjectLabel;
    static const ZQAttributeTable table = {
        zqattr::option("Action").bind(&C::m_action),
        zqattr::option("World").bind(&C::m_world),
        zqattr::option("Score Type").bind(&C::m_scoreType),
        zqattr::option("Amount").bind(&C::m_amount),
        zqattr::option("Alignment").bind(&C::m_alignment),
        zqattr::text("Text").bind(&C::m_text),
        zqattr::option("Font").bind(&C::m_font),
        zqattr::real("Tracking").bind(&C::m_tracking),
        zqattr::boolean("Stick To Edge").bind(&C::m_stickToEdge),
        zqattr::real("Autohide").bind(&C::m_autohide),
        zqattr::size("Calculated Size", 100.0f, 100.0f).bind(&C::m_calculatedSize),
    };
    return table;
}

ZQBaseModelObjectLabel::ZQBaseModelObjectLabel(const std::string& name) : ZQModelObject(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelObjectLabel::ZQBaseModelObjectLabel(const ZQBaseModelObjectLabel& source) : ZQModelObject(source) {
    bindAttributes(this, attributeTable());
}

// These getters dereference their members without a null test, so they rely on the constructor
// having bound them.
const std::string& ZQBaseModelObjectLabel::action() const { return m_action->value(); }
const std::string& ZQBaseModelObjectLabel::world() const { return m_world->value(); }
const std::string& ZQBaseModelObjectLabel::scoreType() const { return m_scoreType->value(); }
const std::string& ZQBaseModelObjectLabel::amount() const { return m_amount->value(); }
const std::string& ZQBaseModelObjectLabel::alignment() const { return m_alignment->value(); }
const std::string& ZQBaseModelObjectLabel::text() const { return m_text->value(); }
const std::string& ZQBaseModelObjectLabel::font() const { return m_font->value(); }
float ZQBaseModelObjectLabel::tracking() const { return m_tracking->value(); }
bool ZQBaseModelObjectLabel::stickToEdge() const { return m_stickToEdge->value(); }
float ZQBaseModelObjectLabel::autohide() const { return m_autohide->value(); }

std::string ZQBaseModelObjectLabel::effectiveAlignment() const {
    // Returned by value because one branch is a literal: a reference would point to a destroyed
    // temporary string.
    return action() == "kCustomVector" ? "kCCTextAlignmentCenter" : alignment();
}

cocos2d::LabelBMFont* ZQBaseModelObjectLabel::createLabelNode() const {
    auto* controller = ZQModelController::getInstance();
    // "12" looks up the font model with id 12; text without a leading number gives id 0.
    auto fontModel = controller->modelById<ZQModelFont>(zqReadInteger(font()));
    if (!fontModel) return nullptr;
    cocos2d::LabelBMFont* label = fontModel->createLabel();
    if (!label) return nullptr;

    // The anchor is the point of the label that its position fixes: at x 0.0 longer text extends
    // to the right, at 1.0 to the left, at 0.5 both ways. An unknown alignment ends up centred.
    const std::string placement = effectiveAlignment();
    if (placement == "kCCTextAlignmentLeft") label->setAnchorPoint(cocos2d::Vec2(0.0f, 0.5f));
    else if (placement == "kCCTextAlignmentRight") label->setAnchorPoint(cocos2d::Vec2(1.0f, 0.5f));
    else label->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));

    if (action() == "kCustomVector") {
        label->setString(text());
    } else if (action() == "kStartSceneName") {
        const int sectionId = ZQSchemaHooks::get().callDestinationSectionId();
        // With id 0 the lookup is skipped. As with an id that finds no section, the string then
        // stays as createLabel() left it.
        if (sectionId != 0)
            if (auto section = controller->modelById<ZQModelLevelSection>(sectionId)) label->setString(section->name());
    }
    return label;
}

// A stored value, not a measurement: a new label starts at 100 by 100 whatever its text.
cocos2d::Size ZQBaseModelObjectLabel::contentSize(float /*time*/) const { return m_calculatedSize->value(); }
