#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelAsset.h"

class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributePoint;
class ZQAttributeSound;
class ZQAttributeStringList;
class ZQModelSound;

// Something a character collects in a 2D world: coins and points, a magnet, a strike,
// invincibility, checkpoints, the end of the game ("Powerup Type" "kPowerupCoin", ...), or,
// for "kPowerupGameplay", a change of the character's movement and of the game speed for
// "Duration" seconds. Its picture is the image sequence of its "Idle Animation".
class ZQBaseModelAssetPowerup : public ZQModelAsset {
public:
    explicit ZQBaseModelAssetPowerup(const std::string& name);
    ZQBaseModelAssetPowerup(const ZQBaseModelAssetPowerup& source);

    std::shared_ptr<ZQModelAnimation> idleAnimation() const;
    std::shared_ptr<ZQModelAnimation> startAnimation() const;
    std::shared_ptr<ZQModelSound> idleSound() const;
    std::shared_ptr<ZQModelSound> startSound() const;
    std::shared_ptr<ZQModelSound> endSound() const;
    const std::string& powerupType() const;
    const std::string& animationPlacement() const;
    const std::string& animationBehaviour() const;
    // Whole numbers: the stored value truncated toward zero (the nearest int when out of
    // range, 0 for NaN).
    int rewardCoins() const;
    int rewardPoints() const;
    int appearanceChance() const;
    bool showCoinReward() const;
    bool showPointsReward() const;
    float duration() const;
    float cameraShake() const;
    float cameraFlash() const;

protected:
    // The registered class writes the overrides into the game-field settings.
    ZQAttributeAnimation* m_startAnimation = nullptr;
    ZQAttributeSound* m_idleSound = nullptr;
    ZQAttributeSound* m_startSound = nullptr;
    ZQAttributeSound* m_endSound = nullptr;
    ZQAttributeFloat* m_rewardCoins = nullptr;
    ZQAttributeFloat* m_rewardPoints = nullptr;
    ZQAttributeBool* m_showCoinReward = nullptr;
    ZQAttributeBool* m_showPointsReward = nullptr;
    ZQAttributeFloat* m_appearanceChance = nullptr;
    ZQAttributeStringList* m_powerupType = nullptr;
    ZQAttributeFloat* m_cameraShake = nullptr;
    ZQAttributeFloat* m_cameraFlash = nullptr;
    ZQAttributeFloat* m_duration = nullptr;
    ZQAttributeStringList* m_animationPlacement = nullptr;
    ZQAttributeStringList* m_animationBehaviour = nullptr;
    // The movement and game-speed overrides.
    ZQAttributePoint* m_maxSpeed = nullptr;
    ZQAttributePoint* m_gravity = nullptr;
    ZQAttributePoint* m_jumpForce = nullptr;
    ZQAttributeFloat* m_jumpCounter = nullptr;
    ZQAttributeFloat* m_jumpTimeout = nullptr;
    ZQAttributeFloat* m_groundThreshold = nullptr;
    ZQAttributeBool* m_jumpFromGround = nullptr;
    ZQAttributeFloat* m_rightLeanForce = nullptr;
    ZQAttributeFloat* m_leftLeanForce = nullptr;
    ZQAttributeFloat* m_gameSpeedMin = nullptr;
    ZQAttributeFloat* m_gameSpeedMax = nullptr;
    ZQAttributeFloat* m_speedIncrease = nullptr;
    ZQAttributeFloat* m_friction = nullptr;
    ZQAttributeFloat* m_timeWarp = nullptr;
    ZQAttributeFloat* m_velocityDrag = nullptr;
    ZQAttributeFloat* m_rotationDrag = nullptr;
    ZQAttributePoint* m_bounceForce = nullptr;
    ZQAttributeFloat* m_bounce = nullptr;
    ZQAttributeFloat* m_scoreMultiplier = nullptr;
    ZQAttributePoint* m_airDrag = nullptr;
    ZQAttributeFloat* m_platformFriction = nullptr;
    ZQAttributeFloat* m_gameDirection = nullptr;
    ZQAttributeBool* m_fixedRotation = nullptr;

private:
    static const ZQAttributeTable& attributeTable();
};

class ZQModelAssetPowerup : public ZQBaseModelAssetPowerup {
    ZQ_MODEL_IDENTITY(ZQModelAssetPowerup, ZQBaseModelAssetPowerup)

public:
    explicit ZQModelAssetPowerup(const std::string& name) : ZQBaseModelAssetPowerup(name) {}
    ZQModelAssetPowerup(const ZQModelAssetPowerup& source) = default;
    static std::shared_ptr<ZQModelAssetPowerup> create(const std::string& name = "Powerup") {
        return zqMakeModel<ZQModelAssetPowerup>(name);
    }

    // Saves the game-field settings (nested) and writes the overrides into them, scaled
    // from the editor's units into the game field's. An empty "Ground Threshold" leaves the
    // game field's threshold alone.
    void applyCharacterSettings() const;
};
