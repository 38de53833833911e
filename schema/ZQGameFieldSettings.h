#pragma once

#include <memory>

#include "engine/math/Vec2.h"

class ZQModelComponentCharacterGameplaySettings;
class ZQBaseModelScreenScene;

// The physics and gameplay settings of the running 2D game field, one per process, made
// on first use from the general settings' game-field defaults. A game field copies its
// world's values when it starts; each character copies its movement values as it is built
// (the last character built decides them for all); a gameplay powerup overrides them for
// a while: it saves them, writes its own values, and restores them when it ends. Saves
// nest; only the outermost save keeps values, so overlapping powerups restore what was
// there before the first of them. The saved copy is exact (no text round trip). Main
// thread only.
class ZQGameFieldSettings {
public:
    // Design units and seconds; what each value means in play is the game field's.
    struct Values {
        // Saved and restored by the nested save.
        cocos2d::Vec2 moveSpeed;
        cocos2d::Vec2 gravity;
        cocos2d::Vec2 upForce;
        cocos2d::Vec2 bounceForce;
        cocos2d::Vec2 characterFriction;
        float upForceCounter = 0.0f;
        float upForceDuration = 0.0f;
        float leftLeanForce = 0.0f;
        float rightLeanForce = 0.0f;
        float gameSpeedMin = 0.0f;
        float gameSpeedMax = 0.0f;
        float gameSpeedIncrease = 0.0f;
        float friction = 0.0f;
        float simulationTimeScale = 0.0f;
        // Every asset body's velocity is multiplied by it each frame: 1 keeps it.
        float velocityScale = 0.0f;
        float rotationScale = 0.0f;
        float restitution = 0.0f;
        float platformFriction = 0.0f;
        float scoreMultiplier = 0.0f;
        // Degrees, clockwise.
        float gameplayAngleDirection = 0.0f;
        bool upForceFromGround = false;
        // Never saved: a restore leaves them as they are.
        float groundThreshold = 0.0f;
        bool directMovement = false;
        bool forcedMovement = true;
        bool imageDirection = false;
        float gameSpeed = 0.0f;
        // Design units; -1 means not set.
        float sidesDeletionThreshold = 550.0f;
        float backDeletionThreshold = 300.0f;
    };

    static ZQGameFieldSettings* getInstance();

    const Values& values() const { return m_values; }

    // The world's gravity, time warp, speed limits (of its forced-movement component when
    // it has one), friction, velocity drag, bounce, score multiplier, direction and
    // deletion thresholds (of its deletion-threshold component when it has one).
    void copyFromScreen(const std::shared_ptr<ZQBaseModelScreenScene>& screen);
    // A character's movement values; nothing for null.
    void copyFromCharacterSettings(const std::shared_ptr<ZQModelComponentCharacterGameplaySettings>& settings);
    // The unit vector along which the game is played: (cos a, sin a) with a the angle
    // turned clockwise into radians.
    cocos2d::Vec2 gameplayDirection() const;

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
    void setGameSpeed(float value) { m_values.gameSpeed = value; }
    void setDeletionThresholds(float sides, float back) {
        m_values.sidesDeletionThreshold = sides;
        m_values.backDeletionThreshold = back;
    }

    // Written directly, and saved and restored with the values.
    bool fixedRotation = false;

    // One level deeper; the outermost save keeps the saved values.
    void saveState();
    // One level back out; leaving the outermost level puts the saved values back. A
    // restore without a save changes nothing.
    void restoreState();
    // Leaves every level of saving at once, putting back what the outermost save kept: a
    // new game field never starts with the overrides of a powerup of the last one.
    void resetSaveDepth();
    int saveDepth() const { return m_saveDepth; }

    // Everything the settings hold, the levels of saving included. A field that could not
    // start has copied its own values in already; putting back what was there before it
    // lets the game that stays play on with its own (and a powerup of it end as it would).
    struct Snapshot {
        Values values;
        Values saved;
        bool fixedRotation = false;
        bool savedFixedRotation = false;
        int saveDepth = 0;
    };
    Snapshot snapshot() const;
    void putBack(const Snapshot& snapshot);

private:
    ZQGameFieldSettings();
    void putBackSaved();

    Values m_values;
    Values m_saved;
    bool m_savedFixedRotation = false;
    int m_saveDepth = 0;
};
