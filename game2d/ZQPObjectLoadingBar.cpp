/*
 * Turns the loader's progress into flat quads drawn with a dummy texture. update advances the
 * clock and lets the model place the node, visit keeps the parent's matrix, and draw, which
 * Node::visit leads to, builds the outline and the fill around the node's position through
 * addRect.
 */
#include "game2d/ZQPObjectLoadingBar.h"

#include <algorithm>

#include "engine/renderer/Renderer.h"
#include "engine/renderer/Types.h"
#include "game2d/ZQDummyTexture.h"
#include "game2d/ZQFadeOutChildren.h"
#include "game2d/ZQObjectTransform.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelObjectLoadingBar.h"

namespace {
// Outline and fill share the colour (0.75, 0.75, 0.75, 0.75).
constexpr uint8_t kBarGrey = 191;
constexpr float kOutlineWidth = 1.0f;
}  // namespace

ZQPObjectLoadingBar* ZQPObjectLoadingBar::create(const std::shared_ptr<ZQModelObjectLoadingBar>& model) {
    auto* bar = new ZQPObjectLoadingBar();
    bar->autorelease();
    bar->m_model = model;
    if (model) {
        zqApplyObjectTransform(*bar, *model, 0.0f, 0, false);
        // The user data is a bare pointer; the shared ownership in m_model is what keeps it valid
        // while the bar lives.
        bar->setUserData(model.get());
        bar->setContentSize(model->contentSize(0.0f));
    }
    return bar;
}

// Scales the full 400 units by the clamped percentage: 25 gives 100, -5 gives 0 and 150 gives 400,
// so the fill cannot run past the outline.
float ZQPObjectLoadingBar::fillWidth(int progress) {
    return 2.0f * kHalfWidth * static_cast<float>(std::clamp(progress, 0, 100)) / 100.0f;
}

void ZQPObjectLoadingBar::update(float dt) {
    if (!m_model) return;
    m_elapsed += dt;
    zqApplyObjectTransform(*this, *m_model, m_elapsed, m_animationId, false);
    const uint8_t opacity = zqOpacityByte(m_model->opacityAt(m_elapsed, m_animationId));
    for (cocos2d::Node* child : getChildren()) child->setOpacity(opacity);
}

void ZQPObjectLoadingBar::visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform,
                                uint32_t parentFlags) {
    // Stored before the base visit, because draw runs inside it and would otherwise use the matrix
    // of the previous frame.
    m_parentTransform = parentTransform;
    Node::visit(renderer, parentTransform, parentFlags);
}

void ZQPObjectLoadingBar::draw(cocos2d::Renderer* renderer, const cocos2d::Mat4&, uint32_t) {
    const float x = getPositionX(), y = getPositionY();
    // With the node at (240, 160) the bar spans x 40 to 440 and y 158 to 162. The outline strips
    // lie inside these bounds.
    const float left = x - kHalfWidth, right = x + kHalfWidth, bottom = y - kHalfHeight, top = y + kHalfHeight;
    addRect(renderer, left, bottom, right, bottom + kOutlineWidth);
    addRect(renderer, left, top - kOutlineWidth, right, top);
    addRect(renderer, left, bottom, left + kOutlineWidth, top);
    addRect(renderer, right - kOutlineWidth, bottom, right, top);
    const float width = fillWidth(ZQModelController::getInstance()->loadingProgress());
    if (width > 0.0f) addRect(renderer, left, bottom, left + width, top);
}

void ZQPObjectLoadingBar::addRect(cocos2d::Renderer* renderer, float x1, float y1, float x2, float y2) const {
    cocos2d::Texture2D* texture = getDummyTexture();
    if (!texture) return;
    const cocos2d::Color4B color(kBarGrey, kBarGrey, kBarGrey, kBarGrey);
    // The corners are transformed here because addQuad is given no matrix. The parent's matrix is
    // the right one: draw has already added the node's position, and the node's own transform
    // would add it a second time.
    const cocos2d::Mat4& m = m_parentTransform;
    cocos2d::V3F_C4B_T2F_Quad quad;
    quad.bl = {m.transformPoint(cocos2d::Vec3(x1, y1, 0.0f)), color, {0.0f, 1.0f}};
    quad.br = {m.transformPoint(cocos2d::Vec3(x2, y1, 0.0f)), color, {1.0f, 1.0f}};
    quad.tl = {m.transformPoint(cocos2d::Vec3(x1, y2, 0.0f)), color, {0.0f, 0.0f}};
    quad.tr = {m.transformPoint(cocos2d::Vec3(x2, y2, 0.0f)), color, {1.0f, 0.0f}};
    renderer->addQuad(getGlobalZOrder(), texture, cocos2d::BlendFunc::ALPHA_NON_PREMULTIPLIED, quad);
}
