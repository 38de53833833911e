#pragma once

#include <memory>
#include <unordered_set>

#include "game2d/ZQPObjectAsset.h"

class ZQModelAnimation;
class ZQModelObjectAssetCharacter;
class ZQPAnimationObject;

// The character a player controls on a 2D game field, placed from a character model whose
// values all come from its character asset. It shows one of five animations (default,
// shooting, jump, move, death) by state, has a dynamic body that collides only with solid
// fixtures (never with other characters), may be pulled by a mouse joint instead of driven
// ("Direct Movement"), may carry a bullet spawner, and counts the powerups that keep it
// invincible. Its movement values are the shared game-field settings, which every
// character writes as it is built. Movement, jumping and the ground test are in
// ZQPObjectAssetCharacterMovement.cpp.
class ZQPObjectAssetCharacter : public ZQPObjectAsset {
public:
    // Bits of characterFlags().
    static constexpr unsigned kJumping = 0x01;
    static constexpr unsigned kMoving = 0x02;
    static constexpr unsigned kLeaningLeft = 0x04;
    static constexpr unsigned kLeaningRight = 0x08;
    static constexpr unsigned kOnGround = 0x10;
    static constexpr unsigned kShootingHeld = 0x20;
    static constexpr unsigned kBouncePending = 0x40;
    // The mouse joint of direct movement.
    static constexpr float kMouseJointForce = 10000.0f;
    static constexpr float kMouseJointFrequency = 10.0f;
    static constexpr float kMouseJointDampingRatio = 1.0f;

    // Autoreleased; the asset factory makes characters.
    static ZQPObjectAssetCharacter* create(const std::shared_ptr<ZQModelObjectAssetCharacter>& model);

    void setVisible(bool visible) override;
    void update(float dt) override;
    // Dying only when not invincible; a dying character only goes on to removed.
    void setState(int state) override;
    b2AABB physicsBounds() const override;
    bool castsShadow() const override;
    void setMovementEnabled(bool enabled) override;
    void createBody(b2World* world, bool allowSkip) override;
    void worldEnding(b2World* world) override;
    void beginContact(ZQPObject* other, b2Contact* contact, bool began) override;
    void preSolve(ZQPObject* other, b2Contact* contact, const b2Manifold* oldManifold) override;
    void setMoveDirection(const cocos2d::Vec2& direction) override;
    virtual float invincibilityValue() const { return m_invincibility.empty() ? 0.0f : 100.0f; }
    virtual cocos2d::Vec2 targetAnchorPosition() const { return getPosition(); }

    void addInvincibility(ZQPObject* powerup) { m_invincibility.insert(powerup); }
    void removeInvincibility(ZQPObject* powerup) { m_invincibility.erase(powerup); }
    void clearInvincibility() { m_invincibility.clear(); }
    bool isInvincible() const { return !m_invincibility.empty(); }

    void setShooting(bool shooting);
    void setDirectTarget(const cocos2d::Vec2& target) { m_targetPosition = target; }
    const cocos2d::Vec2& directTarget() const { return m_targetPosition; }
    bool isDirectMovement() const;
    void setLeanFactor(float factor) { m_leanFactor = factor; }

    // Input: jump (press and release), lean, joystick moves and direct pushes.
    void jump();
    void stopJump() { m_flags &= ~kJumping; }
    void beginLeanLeft() { m_flags |= kLeaningLeft; }
    void endLeanLeft() { m_flags &= ~kLeaningLeft; }
    void beginLeanRight() { m_flags |= kLeaningRight; }
    void endLeanRight() { m_flags &= ~kLeaningRight; }
    void moveBy(float dx, float dy);
    void applyMovement(float dx, float dy);
    // Moves the body (and every body joined to it by the same offset) to p, design units.
    void setBodyPosition(const cocos2d::Vec2& p);
    void setOnGround(bool onGround);

    unsigned characterFlags() const { return m_flags; }
    int jumpCount() const { return m_jumpCount; }
    const cocos2d::Vec2& moveInput() const { return m_moveInput; }
    ZQPAnimationObject* defaultAnimation() const { return m_defaultAnimation; }
    ZQPAnimationObject* jumpAnimation() const { return m_jumpAnimation; }
    ZQPAnimationObject* deathAnimation() const { return m_deathAnimation; }
    b2MouseJoint* mouseJoint() const { return m_targetJoint; }
    std::shared_ptr<ZQModelObjectAssetCharacter> characterModel() const;

protected:
    explicit ZQPObjectAssetCharacter(const std::shared_ptr<ZQModelObjectAssetCharacter>& model);
    ~ZQPObjectAssetCharacter() override;
    // The mouse joint's spring follows the body's mass.
    void fixturesChanged() override;

private:
    ZQPAnimationObject* makeAnimation(const std::shared_ptr<ZQModelAnimation>& model, bool visible);
    void buildBulletSpawner();
    void groundTest();
    void applyLean();
    void drive(float dt);
    void startDeath();

    float m_leanFactor = 1.0f;
    ZQPAnimationObject* m_defaultAnimation = nullptr;
    ZQPAnimationObject* m_shootingAnimation = nullptr;
    ZQPAnimationObject* m_jumpAnimation = nullptr;
    ZQPAnimationObject* m_deathAnimation = nullptr;
    ZQPAnimationObject* m_moveAnimation = nullptr;
    cocos2d::Vec2 m_targetPosition;
    b2MouseJoint* m_targetJoint = nullptr;
    b2Body* m_anchorBody = nullptr;
    cocos2d::Vec2 m_moveInput;
    cocos2d::Vec2 m_frameVelocity;
    unsigned m_flags = 0;
    float m_jumpTime = 0.0f;
    int m_jumpCount = 0;
    cocos2d::Vec2 m_knownBounceForce;
    float m_tiltAngle = 0.0f;
    bool m_fallPending = false;
    std::unordered_multiset<ZQPObject*> m_invincibility;
    b2WorldManifold m_worldManifold;
    ZQSound* m_shootSound = nullptr;
};
