/*
 * Recognises a swipe by comparing each move of a touch with the point and tick at which it began.
 * onTouchBegan records both, onTouchMoved picks a direction, and sendSwipe hands it to the input
 * controller. Once clear has run, further moves are ignored until another touch begins inside the
 * area.
 */
#include "game2d/ZQPObjectSwipeControl.h"

#include <utility>

#include "engine/2d/Menu.h"
#include "engine/base/Touch.h"
#include "game2d/ZQObjectModelHolder.h"
#include "game2d/ZQPInputController.h"
#include "platform/ZQMonotonicClock.h"
#include "schema/ZQModelObjectSwipeControl.h"

namespace {

constexpr float kAreaUnits = 100.0f;
constexpr int kTouchPriority = 1;

}  // namespace

ZQPObjectSwipeControl* ZQPObjectSwipeControl::create(const std::shared_ptr<ZQModelObjectSwipeControl>& model) {
    auto* control = new ZQPObjectSwipeControl(model);
    control->autorelease();
    return control;
}

ZQPObjectSwipeControl::ZQPObjectSwipeControl(std::shared_ptr<ZQModelObjectSwipeControl> model) : m_model(std::move(model)) {
    if (m_model) {
        setPosition(m_model->positionAt(0.0f, 0));
        setUserObject(ZQObjectModelHolder::create(m_model));
    }
    setTouchEnabled(kTouchPriority);
}

void ZQPObjectSwipeControl::clear() {
    m_start = cocos2d::Vec2::ZERO;
    m_startTicks = 0;
    m_swiping = false;
}

bool ZQPObjectSwipeControl::onTouchBegan(cocos2d::Touch* touch, cocos2d::Event*) {
    if (!m_model) return false;
    const cocos2d::Vec2 scale = m_model->scaleAt(0.0f, 0);
    const cocos2d::Size size(kAreaUnits * scale.x, kAreaUnits * scale.y);
    // The area is centred on the node's origin: a scale of (2, 1) gives x from -100 to 100 and y
    // from -50 to 50.
    const cocos2d::Rect area(-size.width * 0.5f, -size.height * 0.5f, size.width, size.height);
    if (!area.containsPoint(convertToNodeSpace(cocos2d::touchInWorld(this, touch))))
        return false;
    m_start = touch->getLocationInView();
    m_startTicks = zqMonotonicTicks();
    m_swiping = true;
    return true;
}

void ZQPObjectSwipeControl::onTouchMoved(cocos2d::Touch* touch, cocos2d::Event*) {
    if (!m_swiping) return;
    // At exactly 5000000 ticks the swipe is already dropped, and this touch can send nothing more,
    // however far it moves.
    if (zqMonotonicTicks() - m_startTicks >= kMaxTicks) {
        clear();
        return;
    }
    const cocos2d::Vec2 d = touch->getLocationInView() - m_start;
    // The x axis is tested first, so a move of (40, 50) counts as right; a move of exactly 30 is
    // not enough. View y grows downwards, which makes a positive d.y direction 4, down.
    if (d.x > kThreshold) sendSwipe(2);
    else if (d.x < -kThreshold) sendSwipe(1);
    else if (d.y > kThreshold) sendSwipe(4);
    else if (d.y < -kThreshold) sendSwipe(3);
}

void ZQPObjectSwipeControl::onTouchEnded(cocos2d::Touch*, cocos2d::Event*) { clear(); }

void ZQPObjectSwipeControl::sendSwipe(int direction) {
    if (direction < 1 || direction > 4) return;
    // Cleared before the dispatch, so that a move arriving during or after it cannot send a second
    // swipe.
    clear();
    // Keeps the control alive until the dispatch returns, even if a handler removes it from its
    // parent.
    retain();
    ZQPInputController::getInstance()->dispatchAction(this, ZQPInputController::kActionButtonReleased + direction, 0);
    release();
}
