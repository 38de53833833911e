#pragma once

#include <cstdint>
#include <memory>

#include "engine/2d/Node.h"
#include "engine/math/Vec2.h"
#include "services/ZQPObjectTouchHandler.h"

class ZQModelObjectSwipeControl;

// An invisible touch area of a UI screen (100 by 100 units at the model's scale) that turns
// quick swipes into input actions: a touch that begins inside and moves more than 30 view
// units along one axis within 500 ms sends 13 (left), 14 (right), 15 (up on the screen) or
// 16 (down), with the control as the source. One touch gives at most one swipe. Time is
// measured on the monotonic clock.
class ZQPObjectSwipeControl : public cocos2d::Node, public ZQPObjectTouchHandler {
public:
    static constexpr float kThreshold = 30.0f;
    static constexpr int64_t kMaxTicks = 5000000;  // 500 ms

    static ZQPObjectSwipeControl* create(const std::shared_ptr<ZQModelObjectSwipeControl>& model);

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    // Direction 1 to 4 sends action 12 + direction; other directions send nothing.
    void sendSwipe(int direction);

    bool isSwiping() const { return m_swiping; }

private:
    explicit ZQPObjectSwipeControl(std::shared_ptr<ZQModelObjectSwipeControl> model);
    void clear();

    std::shared_ptr<ZQModelObjectSwipeControl> m_model;
    cocos2d::Vec2 m_start;
    int64_t m_startTicks = 0;
    // A swipe is under way. Kept apart from the start point, so that a touch that begins on
    // the view's edge (x or y of 0) can swipe too.
    bool m_swiping = false;
};
