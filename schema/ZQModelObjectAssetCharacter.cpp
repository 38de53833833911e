/*
 * Answers questions about a placed character by reading the ZQModelAssetCharacter it is linked to.
 * characterAsset() casts the linked asset to that class, while the animation, sound, number and
 * flag getters hand fromAsset() a pointer to the asset's getter of the same name. No value is
 * stored on the way, so a caller gets what the asset gives at the time of the call, and a change
 * has to be made on the asset.
 */
#include "schema/ZQModelObjectAssetCharacter.h"

#include "schema/ZQModelAssetCharacter.h"

using ForwardedCharacter = ZQModelAssetCharacter;

std::shared_ptr<ZQModelAssetCharacter> ZQModelObjectAssetCharacter::characterAsset() const {
    return ForwardedCharacter::castFrom(asset());
}

// fromAsset() takes the asset class as its template argument and the getter as a member pointer,
// so a further forwarded value needs just a line like this and a declaration.
std::shared_ptr<ZQModelAnimation> ZQModelObjectAssetCharacter::defaultAnimation() const {
    return fromAsset<ForwardedCharacter>(&ForwardedCharacter::defaultAnimation);
}
std::shared_ptr<ZQModelAnimation> ZQModelObjectAssetCharacter::shootingAnimation() const {
    return fromAsset<ForwardedCharacter>(&ForwardedCharacter::shootingAnimation);
}
std::shared_ptr<ZQModelAnimation> ZQModelObjectAssetCharacter::bulletAnimation() const {
    return fromAsset<ForwardedCharacter>(&ForwardedCharacter::bulletAnimation);
}
std::shared_ptr<ZQModelAnimation> ZQModelObjectAssetCharacter::jumpAnimation() const {
    return fromAsset<ForwardedCharacter>(&ForwardedCharacter::jumpAnimation);
}
std::shared_ptr<ZQModelAnimation> ZQModelObjectAssetCharacter::moveAnimation() const {
    return fromAsset<ForwardedCharacter>(&ForwardedCharacter::moveAnimation);
}
std::shared_ptr<ZQModelAnimation> ZQModelObjectAssetCharacter::defeatedAnimation() const {
    return fromAsset<ForwardedCharacter>(&ForwardedCharacter::defeatedAnimation);
}
std::shared_ptr<ZQModelSound> ZQModelObjectAssetCharacter::groundCollisionSound() const {
    return fromAsset<ForwardedCharacter>(&ForwardedCharacter::groundCollisionSound);
}
std::shared_ptr<ZQModelSound> ZQModelObjectAssetCharacter::jumpSound() const {
    return fromAsset<ForwardedCharacter>(&ForwardedCharacter::jumpSound);
}
std::shared_ptr<ZQModelSound> ZQModelObjectAssetCharacter::shootSound() const {
    return fromAsset<ForwardedCharacter>(&ForwardedCharacter::shootSound);
}
std::shared_ptr<ZQModelSound> ZQModelObjectAssetCharacter::defeatedSound() const {
    return fromAsset<ForwardedCharacter>(&ForwardedCharacter::defeatedSound);
}
// Plain values go through the same call. Since 0 and false can also be what the asset itself
// holds, a caller that must tell "no asset" apart has to check characterAsset().
float ZQModelObjectAssetCharacter::cameraShake() const { return fromAsset<ForwardedCharacter>(&ForwardedCharacter::cameraShake); }
float ZQModelObjectAssetCharacter::cameraFlash() const { return fromAsset<ForwardedCharacter>(&ForwardedCharacter::cameraFlash); }
float ZQModelObjectAssetCharacter::fallAttribute() const { return fromAsset<ForwardedCharacter>(&ForwardedCharacter::fallAttribute); }
bool ZQModelObjectAssetCharacter::castShadow() const { return fromAsset<ForwardedCharacter>(&ForwardedCharacter::castShadow); }
bool ZQModelObjectAssetCharacter::autoTilt() const { return fromAsset<ForwardedCharacter>(&ForwardedCharacter::autoTilt); }
