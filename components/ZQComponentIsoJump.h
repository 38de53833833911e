#pragma once

#include <memory>

#include "components/ZQBehaviourTrigger.h"
#include "scene3d/ZQComponent.h"

class ZQPAnimationObject;
class ZQPObjectAsset;
class ZQSound;

// A jump drawn as a visual lift of the owner's animations above its body, which stays on
// the ground plane: each jump start gives the lift "Jump Velocity", which rises freely for
// "Jump Timeout" seconds and then falls under "Jump Gravity" until it is back at 0 or
// "Jump Duration" has passed since the first jump. "Jump Count" jumps may start before
// landing; each adds the jump animation as a priority-2 state of the owner. With
// "Syncronize Animation" the jump animation's frame follows the vertical speed. The
// enabled flag says whether a jump is under way.
class ZQComponentIsoJump : public ZQComponent {
public:
    static constexpr int kStatePriority = 2;

    ZQComponentIsoJump();
    ~ZQComponentIsoJump() override;

    void setModel(const std::shared_ptr<ZQModel>& model) override;
    void setOwner(ZQPObject* owner) override;
    void onOwnerStateChanged() override;
    void update(float dt) override;

    void onTriggerDown(cocos2d::Node* source);
    void onTriggerUp(cocos2d::Node* source);
    void startJump();
    void endJump();

    bool isJumping() const { return m_jumping; }
    int jumpCount() const { return m_jumpCount; }
    const cocos2d::Vec2& velocity() const { return m_velocity; }
    ZQPAnimationObject* jumpAnimation() const { return m_jumpAnimation; }

private:
    ZQPObjectAsset* ownerAsset() const;
    bool hasJumpAnimation() const;
    void removeJumpStates();

    ZQBehaviourTrigger m_trigger;
    ZQPAnimationObject* m_groundAnimation = nullptr;
    ZQPAnimationObject* m_jumpAnimation = nullptr;
    bool m_jumping = false;
    bool m_held = false;
    bool m_rising = false;
    bool m_jumpRequested = false;
    float m_jumpTime = 0.0f;
    float m_riseTime = 0.0f;
    int m_jumpCount = 0;
    cocos2d::Vec2 m_velocity;
    ZQSound* m_jumpSound = nullptr;
    ZQSound* m_doubleJumpSound = nullptr;
};
