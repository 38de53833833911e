#pragma once

#include <memory>

#include "components/ZQBehaviourTrigger.h"
#include "scene3d/ZQComponent.h"

class ZQModelComponentMove;
class ZQPAnimationObject;
class ZQPObjectAsset;
class ZQSound;

// A behaviour of a 2D asset that, once triggered (a control, a contact with a character or
// unit, or the start of play), forces the owner's body velocity every frame with the
// velocity worked out at activation, shows its own animation as the owner's priority-4
// animation state, and switches off the owner's own motion; it may end after "Timeout"
// seconds. A control or contact trigger first switches off every move behaviour of the
// owner, so only one acts at a time. Inactive until triggered.
class ZQComponentMove : public ZQComponent {
public:
    static constexpr int kStatePriority = 4;

    ZQComponentMove();
    ~ZQComponentMove() override;

    void setModel(const std::shared_ptr<ZQModel>& model) override;
    void setOwner(ZQPObject* owner) override;
    void onOwnerStateChanged() override;
    void update(float dt) override;
    void setEnabled(bool on) override { setActive(on, false); }

    // With keepCurrentVelocity (an object spawned from another takes over its state) the
    // velocity is the body's own.
    void setActive(bool on, bool keepCurrentVelocity);

    void onTriggerDown(cocos2d::Node* source);
    void onTriggerUp(cocos2d::Node* source);
    void onCollision(ZQPObject* self, ZQPObject* other);

    const cocos2d::Vec2& velocity() const { return m_velocity; }
    float angularVelocity() const { return m_angularVelocity; }

private:
    enum Operation { kSet = 0, kAdd = 1, kMultiply = 2 };

    std::shared_ptr<ZQModelComponentMove> moveModel() const;
    ZQPObjectAsset* ownerAsset() const;
    void computeVelocity(bool keepCurrentVelocity);
    void showState(bool shown);
    bool ownerIsGone() const;

    ZQBehaviourTrigger m_trigger;
    int m_operation = kSet;
    ZQPAnimationObject* m_animation = nullptr;
    float m_timeLeft = 0.0f;
    bool m_activateRequested = false;
    bool m_exclusiveRequested = false;
    bool m_deactivateRequested = false;
    cocos2d::Vec2 m_velocity;
    float m_angularVelocity = 0.0f;
    ZQSound* m_sound = nullptr;
    // Contact listeners hold a weak reference: once the behaviour goes they call nothing.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
