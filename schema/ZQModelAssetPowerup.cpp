/*
 * Gives a powerup its attributes and, on request, pushes its movement and game-speed values into
 * the shared game-field settings. The constructors use the attribute table to fill the member
 * pointers; the getters and applyCharacterSettings read through them without a null check. The
 * getters return values as stored, apart from three truncated to int. Only applyCharacterSettings
 * changes state outside the model, through the ZQGameFieldSettings singleton.
 */
#include "schema/ZQModelAssetPowerup.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQGameFieldSettings.h"
#include "common/ZQTruncateToInt.h"

const ZQAttributeTable& ZQBaseModelAssetPowerup::attributeTable() {
    using C = ZQBaseModelAssetPowerup;
    // A new attribute needs both a pointer in the header and a bound entry here: without the entry
    // the pointer stays null and must not be read. "Ground Threshold" is the one entry marked as
    // allowed to be empty, which applyCharacterSettings tests for.
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeAnimation>("Idle Animation").bind(&C::m_firstAnimation),
        zqattr::option("Powerup Type").bind(&C::m_powerupType),
        zqattr::of<ZQAttributeAnimation>("Start Animation").bind(&C::m_startAnimation),
        zqattr::option("Animation Placement").bind(&C::m_animationPlacement),
        zqattr::option("Animation Behaviour").bind(&C::m_animationBehaviour),
        zqattr::of<ZQAttributeSound>("Idle Sound").bind(&C::m_idleSound),
        zqattr::of<ZQAttributeSound>("Start Sound").bind(&C::m_startSound),
        zqattr::of<ZQAttributeSound>("End Sound").bind(&C::m_endSound),
        zqattr::real("Reward Coins").bind(&C::m_rewardCoins),
        zqattr::boolean("Show coin reward").bind(&C::m_showCoinReward),
        zqattr::real("Reward Points").bind(&C::m_rewardPoints),
        zqattr::boolean("Show points reward").bind(&C::m_showPointsReward),
        zqattr::real("Duration").bind(&C::m_duration),
        zqattr::real("Appearance Chance").bind(&C::m_appearanceChance),
        zqattr::real("Camera Shake").bind(&C::m_cameraShake),
        zqattr::real("Camera Flash").bind(&C::m_cameraFlash),
        zqattr::point("Max Speed").bind(&C::m_maxSpeed),
        zqattr::point("Gravity").bind(&C::m_gravity),
        zqattr::point("Jump Force").bind(&C::m_jumpForce),
        zqattr::real("Jump Counter").bind(&C::m_jumpCounter),
        zqattr::real("Jump Timeout").bind(&C::m_jumpTimeout),
        zqattr::real("Ground Threshold").emptyAllowed(true).bind(&C::m_groundThreshold),
        zqattr::boolean("Jump From Ground").bind(&C::m_jumpFromGround),
        zqattr::real("Right Lean Force").bind(&C::m_rightLeanForce),
        zqattr::real("Left Lean Force").bind(&C::m_leftLeanForce),
        zqattr::real("Game Speed Min").bind(&C::m_gameSpeedMin),
        zqattr::real("Game Speed Max").bind(&C::m_gameSpeedMax),
        zqattr::real("Speed Increase").bind(&C::m_speedIncrease),
        zqattr::real("Friction").bind(&C::m_friction),
        zqattr::real("Time Warp").bind(&C::m_timeWarp),
        zqattr::real("Velocity Drag").bind(&C::m_velocityDrag),
        zqattr::real("Rotation Drag").bind(&C::m_rotationDrag),
        zqattr::point("Bounce Force").bind(&C::m_bounceForce),
        zqattr::real("Bounce").bind(&C::m_bounce),
        zqattr::real("Score Multiplier").bind(&C::m_scoreMultiplier),
        zqattr::point("Air Drag").bind(&C::m_airDrag),
        zqattr::real("Platform Friction").bind(&C::m_platformFriction),
        zqattr::real("Game Direction").bind(&C::m_gameDirection),
        zqattr::boolean("Fixed Rotation").bind(&C::m_fixedRotation),
    };
    return table;
}

ZQBaseModelAssetPowerup::ZQBaseModelAssetPowerup(const std::string& name) : ZQModelAsset(name) {
    declareAttributes(this, attributeTable());
}

// The initializer list names only the base, so the pointers declared in this class start null in a
// copy too and must be bound before a getter runs.
ZQBaseModelAssetPowerup::ZQBaseModelAssetPowerup(const ZQBaseModelAssetPowerup& source) : ZQModelAsset(source) {
    bindAttributes(this, attributeTable());
}

std::shared_ptr<ZQModelAnimation> ZQBaseModelAssetPowerup::idleAnimation() const { return m_firstAnimation->value(); }
std::shared_ptr<ZQModelAnimation> ZQBaseModelAssetPowerup::startAnimation() const { return m_startAnimation->value(); }
std::shared_ptr<ZQModelSound> ZQBaseModelAssetPowerup::idleSound() const { return m_idleSound->value(); }
std::shared_ptr<ZQModelSound> ZQBaseModelAssetPowerup::startSound() const { return m_startSound->value(); }
std::shared_ptr<ZQModelSound> ZQBaseModelAssetPowerup::endSound() const { return m_endSound->value(); }
const std::string& ZQBaseModelAssetPowerup::powerupType() const { return m_powerupType->value(); }
const std::string& ZQBaseModelAssetPowerup::animationPlacement() const { return m_animationPlacement->value(); }
const std::string& ZQBaseModelAssetPowerup::animationBehaviour() const { return m_animationBehaviour->value(); }
// Reward and chance values are stored as floats, so 12.9 coins count as 12 and 0.9 as none. A
// plain cast would be undefined for NaN or a value beyond int's range, hence the helper.
int ZQBaseModelAssetPowerup::rewardCoins() const { return zqTruncateToInt(m_rewardCoins->value()); }
int ZQBaseModelAssetPowerup::rewardPoints() const { return zqTruncateToInt(m_rewardPoints->value()); }
int ZQBaseModelAssetPowerup::appearanceChance() const { return zqTruncateToInt(m_appearanceChance->value()); }
bool ZQBaseModelAssetPowerup::showCoinReward() const { return m_showCoinReward->value(); }
bool ZQBaseModelAssetPowerup::showPointsReward() const { return m_showPointsReward->value(); }
float ZQBaseModelAssetPowerup::duration() const { return m_duration->value(); }
float ZQBaseModelAssetPowerup::cameraShake() const { return m_cameraShake->value(); }
float ZQBaseModelAssetPowerup::cameraFlash() const { return m_cameraFlash->value(); }

// Each call saves the settings once more and does not restore them, so undoing the overrides is up
// to the caller. An attribute left at zero is still written, as zero, and replaces the current
// setting.
void ZQModelAssetPowerup::applyCharacterSettings() const {
    // The editor shows these values in its own units; the divisors turn them into the
    // game field's. They are fixed, not settings.
    ZQGameFieldSettings* settings = ZQGameFieldSettings::getInstance();
    // Must come before the first setter, or the saved state would already contain overrides.
    settings->saveSettings();
    const cocos2d::Vec2 maxSpeed = m_maxSpeed->value();
    // A stored (300, 600) becomes (100, 200).
    settings->setMoveSpeed(cocos2d::Vec2(maxSpeed.x / 3.0f, maxSpeed.y / 3.0f));
    settings->setGravity(m_gravity->value());
    settings->setUpForce(m_jumpForce->value() / 4.0f);
    settings->setUpForceCounter(m_jumpCounter->value());
    settings->setUpForceDuration(m_jumpTimeout->value());
    // The only conditional write: on an empty field the current threshold stays in force, while
    // the other overrides are written whatever they hold.
    if (!m_groundThreshold->isEmpty()) settings->setGroundThreshold(m_groundThreshold->value());
    settings->setUpForceFromGround(m_jumpFromGround->value());
    // Lean forces are stored in hundredths: 50 becomes 0.5. Friction and bounce below use the same
    // divisor.
    settings->setRightLeanForce(m_rightLeanForce->value() / 100.0f);
    settings->setLeftLeanForce(m_leftLeanForce->value() / 100.0f);
    // Minimum, maximum and increase share one divisor, so they stay comparable with each other:
    // stored 50, 100 and 5 become 2, 4 and 0.2.
    settings->setGameSpeedMin(m_gameSpeedMin->value() / 25.0f);
    settings->setGameSpeedMax(m_gameSpeedMax->value() / 25.0f);
    settings->setGameSpeedIncrease(m_speedIncrease->value() / 25.0f);
    settings->setFriction(m_friction->value() / 100.0f);
    // A stored 50 gives a time scale of 1, 25 gives 0.5 and 0 gives 0.
    settings->setSimulationTimeScale(m_timeWarp->value() / 50.0f);
    // This and the rotation value are passed on as the factors themselves, neither divided nor
    // inverted, unlike the air drag below.
    settings->setVelocityScale(m_velocityDrag->value());
    settings->setRotationScale(m_rotationDrag->value());
    settings->setBounceForce(m_bounceForce->value() / 2.0f);
    settings->setRestitution(m_bounce->value() / 100.0f);
    settings->setScoreMultiplier(m_scoreMultiplier->value());
    const cocos2d::Vec2 airDrag = m_airDrag->value();
    // Drag is turned into the share that remains, per axis: 0 gives 1, 25 gives 0.75 and 100 gives
    // 0. Nothing clamps the result, so only stored values from 0 to 100 keep it between 0 and 1.
    settings->setCharacterFriction(cocos2d::Vec2(1.0f - airDrag.x / 100.0f, 1.0f - airDrag.y / 100.0f));
    settings->setPlatformFriction(m_platformFriction->value() / 40.0f);
    settings->setGameplayAngleDirection(m_gameDirection->value());
    settings->fixedRotation = m_fixedRotation->value();
}
