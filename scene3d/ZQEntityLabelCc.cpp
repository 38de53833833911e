/*
 * Builds a label node from the model's label object, hangs it under an empty 3D sprite, and on
 * each update counts shown time towards the fade before refreshing score and counter texts. The
 * constructor does all the wiring; if there is no label object or no node, only the base update
 * runs.
 */
#include "scene3d/ZQEntityLabelCc.h"

#include <new>
#include <string>

#include "engine/2d/LabelBMFont.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Repeat.h"
#include "game2d/ZQFadeOutChildren.h"
#include "game2d/ZQScoreText.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQModelEntityLabel.h"
#include "schema/ZQModelObjectLabel.h"

namespace zq_entity_label {
constexpr float kFadeSeconds = 2.0f;
}  // namespace zq_entity_label

ZQEntityLabelCc* ZQEntityLabelCc::create(const std::shared_ptr<ZQModelEntityLabel>& model, ZQScreenScene3D* scene) {
    if (!model) return nullptr;
    auto* label = new (std::nothrow) ZQEntityLabelCc(model, scene);
    if (!label) return nullptr;
    label->autorelease();
    return label;
}

ZQEntityLabelCc::ZQEntityLabelCc(const std::shared_ptr<ZQModelEntityLabel>& model, ZQScreenScene3D* scene)
    : ZQEntityCc(model, scene), m_labelModel(model->labelObject()) {
    m_labelNode = m_labelModel ? m_labelModel->createLabelNode() : nullptr;
    if (!m_labelNode) return;
    m_labelNode->setOpacity(zqOpacityByte(m_labelModel->opacityAt(0.0f, 0)));
    ZQSprite3D* holder = ZQSprite3D::create();
    holder->addChild(m_labelNode);
    // The second argument passes the mask on to children, so the label has to be added before this
    // call.
    holder->setCameraMask(getCameraMask(), true);
    holder->setLightMask(1);
    addChild(holder);
}

void ZQEntityLabelCc::update(float dt) {
    ZQEntityCc::update(dt);
    if (!m_labelModel || !m_labelNode) return;
    const float autohide = m_labelModel->autohide();
    if (autohide > 0.0f && isVisible() && !m_faded) {
        // Only visible time counts, so hiding the entity pauses the countdown. With an autohide of
        // 3 and steps of 0.5, the sixth visible step starts the fade, and m_faded keeps it from
        // starting again.
        m_elapsed += dt;
        if (m_elapsed >= autohide) {
            m_labelNode->runAction(
                cocos2d::Repeat::create(cocos2d::FadeTo::create(zq_entity_label::kFadeSeconds, 0), 1));
            m_faded = true;
        }
    }
    const std::string& action = m_labelModel->action();
    if (action == "kScoreVector") {
        m_labelNode->setString(zqScoreText(m_labelModel->world(), m_labelModel->scoreType(), m_labelModel->amount()));
    } else if (action == "kLoadingCounter") {
        // The cast drops any fraction, so 42.9 shows as 42.
        m_labelNode->setString(std::to_string(static_cast<unsigned>(ZQModelController::getInstance()->loadingProgress())));
    }
}
