/*
 * Scrolls the game field by moving the node that holds its objects, and keeps a focus point inside
 * a frame of the window. Setting the screen model computes that frame; update then scrolls,
 * measures how far the focus lies outside, lets the edge states block, kill or follow, and finally
 * advances any scale and offset transition of the root node. The frame is kept in window units, so
 * subtracting the node's position turns it into field coordinates.
 */
#include "game2d/ZQPGameFieldCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "game2d/ZQPGameField.h"
#include "game2d/ZQPInputController.h"
#include "schema/ZQGameFieldSettings.h"
#include "schema/ZQModelScreenScene.h"
#include "services/ZQAdController.h"

namespace {

// Added to the frame's bottom while no banner shows: a frame from 100 to 500 then spans 60 to 500,
// its top unchanged.
constexpr float kBannerlessExtension = -40.0f;
constexpr float kWallMargin = 10.0f;
constexpr float kHalfPi = 1.57079632679f;
// Indexes of the world's edge states.
constexpr int kTop = 0, kRight = 1, kBottom = 2, kLeft = 3;

}  // namespace

ZQPGameFieldCamera* ZQPGameFieldCamera::create() {
    auto* camera = new ZQPGameFieldCamera();
    if (!camera->init()) {
        delete camera;
        return nullptr;
    }
    camera->autorelease();
    return camera;
}

// No screen model is set yet, so this reset returns at once; the frame is first computed in
// setScreenModel.
ZQPGameFieldCamera::ZQPGameFieldCamera() : m_settings(ZQGameFieldSettings::getInstance()) { reset(); }

void ZQPGameFieldCamera::setScreenModel(const std::shared_ptr<ZQBaseModelScreenScene>& model) {
    m_screenModel = model;
    reset();
}

void ZQPGameFieldCamera::reset() {
    if (!m_screenModel) return;
    const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
    const cocos2d::Rect& fractions = m_screenModel->objectFrameRect();
    // The model gives the frame as fractions of the window: 0.25 of a width of 800 is 200.
    m_frameRect = cocos2d::Rect(fractions.origin.x * window.width, fractions.origin.y * window.height,
                                fractions.size.width * window.width, fractions.size.height * window.height);
    m_scrollDelta = cocos2d::Vec2::ZERO;
    m_focusPoint = cocos2d::Vec2::ZERO;
    m_targetOffset = cocos2d::Vec2::ZERO;
    m_targetScale = cocos2d::Vec2(1.0f, 1.0f);
    m_transitionProgress = 0.0f;
}

void ZQPGameFieldCamera::setFocusPoint(const cocos2d::Vec2& point) {
    // A zero vector means no new focus, and the previous point stays in force.
    if (point != cocos2d::Vec2::ZERO) m_focusPoint = point;
}

void ZQPGameFieldCamera::startTransition(const cocos2d::Vec2& targetScale, const cocos2d::Vec2& targetOffset,
                                         float speed) {
    m_targetScale = targetScale;
    m_targetOffset = targetOffset;
    m_transitionSpeed = speed;
    // Progress counts down from 1 to 0 in update, so a speed of 2 takes half a second.
    m_transitionProgress = 1.0f;
}

bool ZQPGameFieldCamera::isInsideBounds(const b2Fixture* fixture) const {
    if (!fixture) return false;
    const b2AABB& box = fixture->GetAABB(0);
    const cocos2d::Vec2 p = getPosition();
    // Box2D boxes are in metres, so the frame is shifted into field space, widened by the margin
    // and then scaled. With a frame starting at 0 and the node at -300, the left limit is 290
    // units.
    const float minX = (m_frameRect.getMinX() - p.x - kWallMargin) * zqb2::kMetresPerUnit;
    const float minY = (m_frameRect.getMinY() - p.y - kWallMargin) * zqb2::kMetresPerUnit;
    const float maxX = (m_frameRect.getMaxX() - p.x + kWallMargin) * zqb2::kMetresPerUnit;
    const float maxY = (m_frameRect.getMaxY() - p.y + kWallMargin) * zqb2::kMetresPerUnit;
    return minX <= box.lowerBound.x && minY <= box.lowerBound.y && maxX >= box.upperBound.x &&
           maxY >= box.upperBound.y;
}

void ZQPGameFieldCamera::update(float dt) {
    const cocos2d::Vec2 start = getPosition();
    const cocos2d::Vec2 direction = m_settings->gameplayDirection();
    // The speed is per sixtieth of a second: a speed of 2 over a thirtieth moves 4 units. The node
    // moves against the gameplay direction, so the view advances along it.
    setPosition(start - direction * (m_settings->values().gameSpeed * dt * 60.0f));

    const float extension = ZQAdController::getInstance()->isBannerVisible() ? 0.0f : kBannerlessExtension;
    const cocos2d::Vec2 p = getPosition();
    const cocos2d::Rect frame(m_frameRect.origin.x - p.x, m_frameRect.origin.y - p.y + extension, m_frameRect.size.width,
                              m_frameRect.size.height - extension);
    // std::clamp needs its upper bound no lower than the lower one, which the inner std::max
    // ensures even for a frame of negative size.
    const cocos2d::Vec2 clamped(std::clamp(m_focusPoint.x, frame.getMinX(), std::max(frame.getMinX(), frame.getMaxX())),
                                std::clamp(m_focusPoint.y, frame.getMinY(), std::max(frame.getMinY(), frame.getMaxY())));
    // Zero on an axis where the focus is inside; a focus at x 950 with a right edge at 900 gives
    // 50.
    cocos2d::Vec2 overshoot = m_focusPoint - clamped;

    cocos2d::Vec2 push;
    if (m_screenModel) {
        ZQPInputController* input = ZQPInputController::getInstance();
        // Each edge the overshoot crosses, in this order, sees what the edges before left.
        const struct {
            int edge;
            float sign;
            bool vertical;
        } edges[] = {{kBottom, -1.0f, true}, {kRight, 1.0f, false}, {kTop, 1.0f, true}, {kLeft, -1.0f, false}};
        for (const auto& edge : edges) {
            float& component = edge.vertical ? overshoot.y : overshoot.x;
            // The sign selects the side: the bottom and left edges react to a negative overshoot,
            // the top and right to a positive one.
            if (component * edge.sign <= 0.0f) continue;
            const int state = m_screenModel->objectFrameState(edge.edge);
            // A blocking edge turns the overshoot into a push back inside, 50 past the right edge
            // becoming -50, and clears it so that the camera does not follow.
            if (state == kEdgeBlocks) {
                (edge.vertical ? push.y : push.x) -= component;
                component = 0.0f;
            } else if (state == kEdgeKills) {
                input->killCharacters();
                // Clearing both axes stops the camera from following and makes the remaining edges
                // skip; a push gathered earlier is still applied.
                overshoot = cocos2d::Vec2::ZERO;
            }
        }
        // The pushes of both axes go out as one call, after all edges have been seen.
        if (push.length() > 0.0f) input->pushCharacters(push.x, push.y);
        if (m_screenModel->alignCameraBorders())
            overshoot = overshoot.rotateByAngle(cocos2d::Vec2::ZERO, -(m_settings->values().gameplayAngleDirection * zqb2::kRadiansPerDegree));
    }
    // What the edges left over is followed by moving the field the opposite way, scaled by the
    // follow factor.
    setPosition(getPosition() - overshoot * m_followFactor);
    // Covers both the steady scroll and the follow movement, positive in the direction the view
    // travelled.
    m_scrollDelta = start - getPosition();

    cocos2d::Node* root = m_gameField ? m_gameField->rootNode() : nullptr;
    if (m_transitionProgress > 0.0f && root) {
        m_transitionProgress -= m_transitionSpeed * dt;
        // The factor is the share of the remaining distance kept this frame, applied to the root's
        // current values rather than its starting ones. At progress 0.5 it is about 0.707, so a
        // scale of 1 heading for 2 becomes about 1.29.
        const float u = std::sin(m_transitionProgress * kHalfPi);
        root->setScale(m_targetScale.x + (root->getScaleX() - m_targetScale.x) * u,
                       m_targetScale.y + (root->getScaleY() - m_targetScale.y) * u);
        const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
        // The offset is relative to the window's centre, so a zero offset brings the root back
        // there.
        const cocos2d::Vec2 target = m_targetOffset + cocos2d::Vec2(window.width / 2.0f, window.height / 2.0f);
        root->setPosition(target + (root->getPosition() - target) * u);
    }
}
