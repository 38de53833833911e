#pragma once

#include <memory>

#include "engine/2d/Node.h"

class ZQModel;
class ZQModelObjectEventObserver;

// An invisible node of a UI screen that tests one game event of its model every frame and,
// when it holds, sends the game along the model's output: the UI screen closes and the
// connected model opens. Events: game over of the running 3D scene, a number of showings
// of the screen ("kSecondPlay", "kRequestReview"), the end of a world's last level section,
// score limits, and a timeout. "kSecondPlay", "kRequestReview", "kLastScene" and "kTimeout"
// are tested once; the others fire on every frame on which they hold.
class ZQPObjectEventObserver : public cocos2d::Node {
public:
    static ZQPObjectEventObserver* create(const std::shared_ptr<ZQModelObjectEventObserver>& model);

    virtual void setModel(const std::shared_ptr<ZQModelObjectEventObserver>& model);
    void update(float dt) override;

    bool isArmed() const { return m_armed; }
    float remaining() const { return m_remaining; }

private:
    ZQPObjectEventObserver() = default;
    void fire(const std::shared_ptr<ZQModel>& target);
    bool reachedLastSection() const;

    std::shared_ptr<ZQModelObjectEventObserver> m_model;
    bool m_armed = true;
    float m_remaining = 0.0f;
};
