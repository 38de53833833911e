#pragma once

#include <memory>

#include "engine/2d/Node.h"

class ZQModel;
class ZQModelObjectEventObserver;
class ZQPScreenScene;

// An invisible node of a UI screen that tests one game event of its model every frame and,
// when it holds, sends the game along the model's output: the UI screen closes and the
// connected model opens. Events: game over of the running 3D scene, a number of showings
// of the screen ("kSecondPlay", "kRequestReview"), the end of a world's last level section,
// score limits, and a timeout. "kSecondPlay", "kRequestReview", "kLastScene" and "kTimeout"
// are tested once; the others fire on every frame on which they hold. In the overlay of a
// 2D game field (the screen runner then holds no UI screen) the field's game over is the
// game over, and the target is the screen connected to the overlay's port of the
// observer's name, which the field opens in place of its overlay.
class ZQPObjectEventObserver : public cocos2d::Node {
public:
    static ZQPObjectEventObserver* create(const std::shared_ptr<ZQModelObjectEventObserver>& model);

    virtual void setModel(const std::shared_ptr<ZQModelObjectEventObserver>& model);
    void update(float dt) override;

    bool isArmed() const { return m_armed; }
    float remaining() const { return m_remaining; }

private:
    ZQPObjectEventObserver() = default;
    // The running game field when the observer stands in its overlay, else null.
    static ZQPScreenScene* gameField();
    std::shared_ptr<ZQModel> target() const;
    void fire(const std::shared_ptr<ZQModel>& target);
    bool reachedLastSection() const;

    std::shared_ptr<ZQModelObjectEventObserver> m_model;
    bool m_armed = true;
    float m_remaining = 0.0f;
};
