/*
 * Wraps a bitmap-font label, kept as a tagged child, and drives it from the label model. The label
 * is looked up by tag on each use, so a missing one simply makes setText and update do nothing.
 * update runs the clock, then the optional fade, the transform, the opacity and at last the live
 * text.
 */
#include "game2d/ZQPObjectText.h"

#include "engine/2d/LabelBMFont.h"
#include "game2d/ZQFadeOutChildren.h"
#include "game2d/ZQObjectTransform.h"
#include "game2d/ZQScoreText.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelObjectLabel.h"

ZQPObjectText* ZQPObjectText::create(const std::shared_ptr<ZQModelObjectLabel>& model) {
    if (!model) return nullptr;
    auto* text = new ZQPObjectText(model);
    text->autorelease();
    if (cocos2d::LabelBMFont* label = model->createLabelNode()) text->addChild(label, model->zDepth(), kLabelTag);
    return text;
}

ZQPObjectText::ZQPObjectText(const std::shared_ptr<ZQModelObjectLabel>& model) : ZQPObject(model) {
    setObjectKind(kZQPObjectText);
    createScriptObject(kLabel, this);
}

std::shared_ptr<ZQModelObjectLabel> ZQPObjectText::labelModel() const {
    // The unchecked cast relies on the constructor, which passes only a label model to the base
    // class.
    return std::static_pointer_cast<ZQModelObjectLabel>(model());
}

void ZQPObjectText::setText(const std::string& text) {
    if (auto* label = dynamic_cast<cocos2d::LabelBMFont*>(getChildByTag(kLabelTag))) label->setString(text);
}

std::string ZQPObjectText::text() const {
    auto* label = dynamic_cast<cocos2d::LabelBMFont*>(getChildByTag(kLabelTag));
    return label ? label->getString() : std::string();
}

void ZQPObjectText::update(float dt) {
    m_elapsed += dt;
    auto model = labelModel();
    auto* label = dynamic_cast<cocos2d::LabelBMFont*>(getChildByTag(kLabelTag));
    if (!model || !label) return;
    // With an autohide of 3, the first update at which the clock has reached 3 seconds starts the
    // fade; 0 or less means no fade. The flag keeps later updates from starting it again.
    if (model->autohide() > 0.0f && isVisible() && !m_autoHidden && m_elapsed >= model->autohide()) {
        zqFadeOutChildren(this);
        m_autoHidden = true;
    }
    zqApplyObjectTransform(*label, *model, m_elapsed, m_animationId, model->stickToEdge());
    // Left alone once the fade has begun, since writing the model's opacity every frame would undo
    // the fade.
    if (!m_autoHidden) label->setOpacity(zqOpacityByte(model->opacityAt(m_elapsed, m_animationId) * alpha()));
    // For these two actions the string is rebuilt on every update, so text given through setText
    // lasts only until the next one.
    if (model->action() == "kScoreVector") {
        label->setString(zqScoreText(model->world(), model->scoreType(), model->amount()));
    } else if (model->action() == "kLoadingCounter") {
        label->setString(std::to_string(static_cast<unsigned>(ZQModelController::getInstance()->loadingProgress())));
    }
}
