/*
 * Gives a placed powerup its sounds, animations, texts, rewards and timing by reading them from
 * the linked ZQModelAssetPowerup. Each getter names the asset's getter of the same name and leaves
 * the cast and the call to fromAsset(); powerupAsset() does the cast alone. The object caches
 * nothing, so objects linked to one asset give the same answers.
 */
#include "schema/ZQModelObjectAssetPowerup.h"

#include "schema/ZQModelAssetPowerup.h"

using ForwardedPowerup = ZQModelAssetPowerup;

std::shared_ptr<ZQModelAssetPowerup> ZQModelObjectAssetPowerup::powerupAsset() const {
    return ForwardedPowerup::castFrom(asset());
}

// Overrides the base class's getter, so code that holds the object as a ZQModelObjectAsset also
// reaches the powerup's sound.
std::shared_ptr<ZQModelSound> ZQModelObjectAssetPowerup::idleSound() const {
    return fromAsset<ForwardedPowerup>(&ForwardedPowerup::idleSound);
}
std::shared_ptr<ZQModelAnimation> ZQModelObjectAssetPowerup::idleAnimation() const {
    return fromAsset<ForwardedPowerup>(&ForwardedPowerup::idleAnimation);
}
std::shared_ptr<ZQModelAnimation> ZQModelObjectAssetPowerup::startAnimation() const {
    return fromAsset<ForwardedPowerup>(&ForwardedPowerup::startAnimation);
}
std::shared_ptr<ZQModelSound> ZQModelObjectAssetPowerup::startSound() const {
    return fromAsset<ForwardedPowerup>(&ForwardedPowerup::startSound);
}
std::shared_ptr<ZQModelSound> ZQModelObjectAssetPowerup::endSound() const {
    return fromAsset<ForwardedPowerup>(&ForwardedPowerup::endSound);
}
// The texts are returned by value, so the empty text given without an asset needs no lasting
// string to refer to.
std::string ZQModelObjectAssetPowerup::powerupType() const { return fromAsset<ForwardedPowerup>(&ForwardedPowerup::powerupType); }
std::string ZQModelObjectAssetPowerup::animationPlacement() const {
    return fromAsset<ForwardedPowerup>(&ForwardedPowerup::animationPlacement);
}
std::string ZQModelObjectAssetPowerup::animationBehaviour() const {
    return fromAsset<ForwardedPowerup>(&ForwardedPowerup::animationBehaviour);
}
// A 0 here may come from the asset or from its absence; powerupAsset() tells the two apart.
int ZQModelObjectAssetPowerup::rewardCoins() const { return fromAsset<ForwardedPowerup>(&ForwardedPowerup::rewardCoins); }
int ZQModelObjectAssetPowerup::rewardPoints() const { return fromAsset<ForwardedPowerup>(&ForwardedPowerup::rewardPoints); }
int ZQModelObjectAssetPowerup::appearanceChance() const { return fromAsset<ForwardedPowerup>(&ForwardedPowerup::appearanceChance); }
bool ZQModelObjectAssetPowerup::showCoinReward() const { return fromAsset<ForwardedPowerup>(&ForwardedPowerup::showCoinReward); }
bool ZQModelObjectAssetPowerup::showPointsReward() const { return fromAsset<ForwardedPowerup>(&ForwardedPowerup::showPointsReward); }
float ZQModelObjectAssetPowerup::duration() const { return fromAsset<ForwardedPowerup>(&ForwardedPowerup::duration); }
float ZQModelObjectAssetPowerup::cameraShake() const { return fromAsset<ForwardedPowerup>(&ForwardedPowerup::cameraShake); }
float ZQModelObjectAssetPowerup::cameraFlash() const { return fromAsset<ForwardedPowerup>(&ForwardedPowerup::cameraFlash); }
