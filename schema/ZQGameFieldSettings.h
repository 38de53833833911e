#pragma once

#include "engine/math/Vec2.h"

// The physics and gameplay settings of the 2D game field, one per process, made on first
// use from the general settings' game-field defaults. A gameplay powerup overrides them
// for a while: it saves them, writes its own values, and the game field restores them when
// the powerup ends. Saves nest; only the outermost save keeps values, so overlapping
// powerups restore what was there before the first of them. Main thread only.
class ZQGameFieldSettings {
public:
    // Design units and seconds; what each value means in play is the game field's.
    struct Values {
        cocos2d::Vec2 moveSpeed;
        cocos2d::Vec2 gravity;
        cocos2d::Vec2 upForce;
        cocos2d::Vec2 bounceForce;
        cocos2d::Vec2 characterFriction;
        float upForceCounter = 0.0f;
        float upForceDuration = 0.0f;
        float groundThreshold = 0.0f;
        float leftLeanForce = 0.0f;
        float rightLeanForce = 0.0f;
        float gameSpeedMin = 0.0f;
        float gameSpeedMax = 0.0f;
        float gameSpeedIncrease = 0.0f;
        float friction = 0.0f;
        float simulationTimeScale = 0.0f;
        float velocityScale = 0.0f;
        float rotationScale = 0.0f;
        float restitution = 0.0f;
        float platformFriction = 0.0f;
        float scoreMultiplier = 0.0f;
        float gameplayAngleDirection = 0.0f;
        bool upForceFromGround = false;
    };

    static ZQGameFieldSettings* getInstance();

    const Values& values() const { return m_values; }

    // Each stores its argument unchanged.
    void setMoveSpeed(const cocos2d::Vec2& value) { m_values.moveSpeed = value; }
    void setGravity(const cocos2d::Vec2& value) { m_values.gravity = value; }
    void setUpForce(const cocos2d::Vec2& value) { m_values.upForce = value; }
    void setBounceForce(const cocos2d::Vec2& value) { m_values.bounceForce = value; }
    void setCharacterFriction(const cocos2d::Vec2& value) { m_values.characterFriction = value; }
    void setUpForceCounter(float value) { m_values.upForceCounter = value; }
    void setUpForceDuration(float value) { m_values.upForceDuration = value; }
    void setGroundThreshold(float value) { m_values.groundThreshold = value; }
    void setLeftLeanForce(float value) { m_values.leftLeanForce = value; }
    void setRightLeanForce(float value) { m_values.rightLeanForce = value; }
    void setGameSpeedMin(float value) { m_values.gameSpeedMin = value; }
    void setGameSpeedMax(float value) { m_values.gameSpeedMax = value; }
    void setGameSpeedIncrease(float value) { m_values.gameSpeedIncrease = value; }
    void setFriction(float value) { m_values.friction = value; }
    void setSimulationTimeScale(float value) { m_values.simulationTimeScale = value; }
    void setVelocityScale(float value) { m_values.velocityScale = value; }
    void setRotationScale(float value) { m_values.rotationScale = value; }
    void setRestitution(float value) { m_values.restitution = value; }
    void setPlatformFriction(float value) { m_values.platformFriction = value; }
    void setScoreMultiplier(float value) { m_values.scoreMultiplier = value; }
    void setGameplayAngleDirection(float value) { m_values.gameplayAngleDirection = value; }
    void setUpForceFromGround(bool value) { m_values.upForceFromGround = value; }

    // Written directly, and saved and restored with the values.
    bool fixedRotation = false;

    // One level deeper; the outermost save keeps every value but groundThreshold.
    void saveSettings();
    // One level back out; leaving the outermost level puts the saved values back. A
    // restore without a save changes nothing.
    void restoreSettings();

private:
    ZQGameFieldSettings();

    Values m_values;
    Values m_saved;
    bool m_savedFixedRotation = false;
    int m_saveDepth = 0;
};
