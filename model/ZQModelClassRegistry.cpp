/*
 * Fills the model controller's table that maps a class name to a function making a model of that
 * class, so that a model can be made from a name held as text. Registration makes no model: it
 * stores callables, and a class's own factory runs when its callable is invoked. Two kinds of
 * callable go in: a template supplies one per class around that class's create(), and a separate
 * function returns the single general settings object. Both yield a shared pointer to the model
 * base, which lets one table serve unrelated classes. Names may also be stored with an empty
 * creator, so finding a name does not by itself mean that a model can be made.
 */
#include "model/ZQModelController.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAtlas.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelCircle.h"
#include "schema/ZQModelComponentAnimationCurve.h"
#include "schema/ZQModelComponentAttraction.h"
#include "schema/ZQModelComponentCharacterGameplaySettings.h"
#include "schema/ZQModelComponentConverter.h"
#include "schema/ZQModelComponentDamage.h"
#include "schema/ZQModelComponentDelay.h"
#include "schema/ZQModelComponentDeletionThreshold.h"
#include "schema/ZQModelComponentDistance.h"
#include "schema/ZQModelComponentEvent.h"
#include "schema/ZQModelComponentFollow.h"
#include "schema/ZQModelComponentForcedMovement.h"
#include "schema/ZQModelComponentGaussianBlurEffect.h"
#include "schema/ZQModelComponentGroup.h"
#include "schema/ZQModelComponentJoystick.h"
#include "schema/ZQModelComponentKeyButton.h"
#include "schema/ZQModelComponentKeyMove.h"
#include "schema/ZQModelComponentLevelPath.h"
#include "schema/ZQModelComponentLinker.h"
#include "schema/ZQModelComponentMath.h"
#include "schema/ZQModelComponentMotor.h"
#include "schema/ZQModelComponentMouseButton.h"
#include "schema/ZQModelComponentMouseMove.h"
#include "schema/ZQModelComponentMouseScroll.h"
#include "schema/ZQModelComponentMove3D.h"
#include "schema/ZQModelComponentParticles.h"
#include "schema/ZQModelComponentPhysics3DMove.h"
#include "schema/ZQModelComponentPostEffects.h"
#include "schema/ZQModelComponentRemove.h"
#include "schema/ZQModelComponentScore.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelComponentSimpleEffects.h"
#include "schema/ZQModelComponentSound.h"
#include "schema/ZQModelComponentSpawner.h"
#include "schema/ZQModelComponentState.h"
#include "schema/ZQModelComponentTimer.h"
#include "schema/ZQModelComponentTouch.h"
#include "schema/ZQModelComponentUIButton.h"
#include "schema/ZQModelComponentWakeup.h"
#include "schema/ZQModelEntityPointLight.h"
#include "schema/ZQModelEntitySpotLight.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelKeyframeAnimation.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelPolygon.h"
#include "schema/ZQModelSdk.h"
#include "schema/ZQModelLightSun.h"
#include "schema/ZQModelSkeleton.h"
#include "schema/ZQModelSound.h"
#include "schema/ZQModelSprite.h"
#include "schema/ZQModelSpriteContainer.h"

namespace {

// Turns a class known at compile time into a value the table can store, so no row needs a
// hand-written function. T must be a complete type with a static create() that can be called
// without arguments and whose shared pointer casts statically to ZQModel; a class that lacks this
// fails to compile at its row, not when data is loaded. That is also why a row with a creator
// needs the class's schema header included above. The general settings do not go through here,
// because their row has to return the shared instance from getInstance().
template <class T>
ZQModelCreator creatorOf() {
    // The lambda captures nothing, so the creator stays valid after this function returns and
    // carries no state from one call to the next. Calling creatorOf only builds the lambda;
    // T::create() runs each time the stored creator is called. The cast makes the return type the
    // same shared_ptr<ZQModel> for each T, and the result shares ownership with the pointer
    // create() returned, so the model stays alive once that temporary is gone.
    return [] { return std::static_pointer_cast<ZQModel>(T::create()); };
}

// The general settings are one shared instance: the registry hands out that instance.
std::shared_ptr<ZQModel> generalSettingsCreator() { return ZQModelGeneralSettings::getInstance(); }

}  // namespace

// Every model class that game data may name, in registration order. The class name is
// also the text under "Class Name" in the data and the stem of the class's data file
// names. A row without a creator names a class that is not built yet; it makes nothing.
void ZQModelController::registerModelClasses() {
    // The compiler does not check a row's text against its template argument, so the two must be
    // kept equal by hand: a mismatch would build and then make a model of another class for that
    // name. For example, "ZQModelSprite" is stored with a creator that calls
    // ZQModelSprite::create(), while "ZQModelAsset" is stored with an empty one, so code that
    // looks a creator up must test it before calling. Giving such a row a creator takes the
    // class's header and creatorOf of that class in place of nullptr. The array takes its length
    // from the list, so a new row needs no count changed. It is local, but the names are string
    // literals and outlive it.
    const std::pair<const char*, ZQModelCreator> rows[] = {
        {"ZQModelGeneralSettings", generalSettingsCreator},
        {"ZQModelSprite", creatorOf<ZQModelSprite>()},
        {"ZQModelSound", creatorOf<ZQModelSound>()},
        {"ZQModelFont", creatorOf<ZQModelFont>()},
        {"ZQModelPolygon", creatorOf<ZQModelPolygon>()},
        {"ZQModelCircle", creatorOf<ZQModelCircle>()},
        {"ZQModelSpriteContainer", creatorOf<ZQModelSpriteContainer>()},
        {"ZQModelAnimation", creatorOf<ZQModelAnimation>()},
        {"ZQModelAtlas", creatorOf<ZQModelAtlas>()},
        {"ZQModelSdk", creatorOf<ZQModelSdk>()},
        {"ZQModelAsset", nullptr},
        {"ZQModelAssetCharacter", nullptr},
        {"ZQModelAssetObstacle", nullptr},
        {"ZQModelAssetPowerup", nullptr},
        {"ZQModelLinker", nullptr},
        {"ZQModelObject", nullptr},
        {"ZQModelObjectAccelerometer", nullptr},
        {"ZQModelObjectAsset", nullptr},
        {"ZQModelObjectAssetCharacter", nullptr},
        {"ZQModelObjectAssetPowerup", nullptr},
        {"ZQModelObjectAssetUnit", nullptr},
        {"ZQModelObjectEntityProxy", nullptr},
        {"ZQModelObjectBackground", nullptr},
        {"ZQModelObjectButton", nullptr},
        {"ZQModelObjectButtonCharacterUnlock", nullptr},
        {"ZQModelObjectButtonControl", nullptr},
        {"ZQModelObjectButtonFacebook", nullptr},
        {"ZQModelObjectButtonPowerup", nullptr},
        {"ZQModelObjectButtonPurchase", nullptr},
        {"ZQModelObjectButtonRevokeConsent", nullptr},
        {"ZQModelObjectButtonSoundControl", nullptr},
        {"ZQModelObjectButtonSwitch", nullptr},
        {"ZQModelObjectButtonUrl", nullptr},
        {"ZQModelObjectCharacterSelector", nullptr},
        {"ZQModelObjectEventObserver", nullptr},
        {"ZQModelObjectFlag", nullptr},
        {"ZQModelObjectGatekeeper", nullptr},
        {"ZQModelObjectGroup", nullptr},
        {"ZQModelObjectImage", nullptr},
        {"ZQModelObjectInstance", nullptr},
        {"ZQModelObjectLight", nullptr},
        {"ZQModelObjectLoadingBar", nullptr},
        {"ZQModelObjectLockButton", nullptr},
        {"ZQModelObjectLogic", nullptr},
        {"ZQModelObjectManipulator", nullptr},
        {"ZQModelObjectMirror", nullptr},
        {"ZQModelObjectParticles", nullptr},
        {"ZQModelObjectParticlesEmitter", nullptr},
        {"ZQModelObjectPath", nullptr},
        {"ZQModelObjectScreenJump", nullptr},
        {"ZQModelObjectSwipeControl", nullptr},
        {"ZQModelObjectTeleport", nullptr},
        {"ZQModelObjectTrail", nullptr},
        {"ZQModelObjectUnlocker", nullptr},
        {"ZQModelObjectLabel", nullptr},
        {"ZQModelLevelSection", nullptr},
        {"ZQModelScreen", nullptr},
        {"ZQModelScreenStart", nullptr},
        {"ZQModelScreenScene", nullptr},
        {"ZQNodeScene", nullptr},
        {"ZQNodeUI", nullptr},
        {"ZQNodeUIStart", nullptr},
        {"ZQModelComponentCharacterGameplaySettings", creatorOf<ZQModelComponentCharacterGameplaySettings>()},
        {"ZQModelComponentCharacterIcon", nullptr},
        {"ZQModelComponentDamage", creatorOf<ZQModelComponentDamage>()},
        {"ZQModelComponentDeletionThreshold", creatorOf<ZQModelComponentDeletionThreshold>()},
        {"ZQModelComponentForcedMovement", creatorOf<ZQModelComponentForcedMovement>()},
        {"ZQModelComponentHealth", nullptr},
        {"ZQModelComponentIsoJump", nullptr},
        {"ZQModelComponentMotor", creatorOf<ZQModelComponentMotor>()},
        {"ZQModelComponentMove", nullptr},
        {"ZQModelComponentRotationMapper", nullptr},
        {"ZQModelComponentSlide", nullptr},
        {"ZQModelComponentSpawner", creatorOf<ZQModelComponentSpawner>()},
        {"ZQModelComponentWakeup", creatorOf<ZQModelComponentWakeup>()},
        {"ZQModelComponentScore", creatorOf<ZQModelComponentScore>()},
        {"ZQModelComponentAnimation3D", nullptr},
        {"ZQModelComponentAnimation", nullptr},
        {"ZQModelComponentPhysics3D", nullptr},
        {"ZQModelComponentPhysics3DMove", creatorOf<ZQModelComponentPhysics3DMove>()},
        {"ZQModelComponentMove3D", creatorOf<ZQModelComponentMove3D>()},
        {"ZQModelAssetUnitActor", nullptr},
        {"ZQModelAssetUnitActorUi", nullptr},
        {"ZQModelAssetActor", nullptr},
        {"ZQModelEntityAsset", nullptr},
        {"ZQModelLightSun", creatorOf<ZQModelLightSun>()},
        {"ZQModelScene", nullptr},
        {"ZQModelCamera", creatorOf<ZQModelCamera>()},
        {"ZQModelMesh", creatorOf<ZQModelMesh>()},
        {"ZQModelComponentConverter", creatorOf<ZQModelComponentConverter>()},
        {"ZQModelComponentJoystick", creatorOf<ZQModelComponentJoystick>()},
        {"ZQModelComponentTimer", creatorOf<ZQModelComponentTimer>()},
        {"ZQModelComponentAnimationCurve", creatorOf<ZQModelComponentAnimationCurve>()},
        {"ZQModelComponentMath", creatorOf<ZQModelComponentMath>()},
        {"ZQModelLevelBorder", nullptr},
        {"ZQModelComponentLevelPath", creatorOf<ZQModelComponentLevelPath>()},
        {"ZQModelComponentDistance", creatorOf<ZQModelComponentDistance>()},
        {"ZQModelComponentFollow", creatorOf<ZQModelComponentFollow>()},
        {"ZQModelComponentTrail", nullptr},
        {"ZQModelComponentCollision", nullptr},
        {"ZQModelComponentState", creatorOf<ZQModelComponentState>()},
        {"ZQModelComponentDelay", creatorOf<ZQModelComponentDelay>()},
        {"ZQModelComponentRemove", creatorOf<ZQModelComponentRemove>()},
        {"ZQModelComponentAttraction", creatorOf<ZQModelComponentAttraction>()},
        {"ZQModelComponentTouch", creatorOf<ZQModelComponentTouch>()},
        {"ZQModelComponentShape", nullptr},
        {"ZQModelComponentLinker", creatorOf<ZQModelComponentLinker>()},
        {"ZQModelComponentScript", creatorOf<ZQModelComponentScript>()},
        {"ZQModelComponentLabel", nullptr},
        {"ZQModelComponentEvent", creatorOf<ZQModelComponentEvent>()},
        {"ZQModelComponentSound", creatorOf<ZQModelComponentSound>()},
        {"ZQModelComponentKeyButton", creatorOf<ZQModelComponentKeyButton>()},
        {"ZQModelComponentKeyMove", creatorOf<ZQModelComponentKeyMove>()},
        {"ZQModelComponentParticles", creatorOf<ZQModelComponentParticles>()},
        {"ZQModelComponentUIButton", creatorOf<ZQModelComponentUIButton>()},
        {"ZQModelEntityLabel", nullptr},
        {"ZQModelComponentMouseButton", creatorOf<ZQModelComponentMouseButton>()},
        {"ZQModelComponentMouseMove", creatorOf<ZQModelComponentMouseMove>()},
        {"ZQModelComponentMouseScroll", creatorOf<ZQModelComponentMouseScroll>()},
        {"ZQModelEntityLinker", nullptr},
        {"ZQModelLevelPath", nullptr},
        {"ZQModelEntityPointLight", creatorOf<ZQModelEntityPointLight>()},
        {"ZQModelEntitySpotLight", creatorOf<ZQModelEntitySpotLight>()},
        {"ZQModelEntityGround", nullptr},
        {"ZQModelRandomNode", nullptr},
        {"ZQModelComponentBillboardIcon", nullptr},
        {"ZQModelComponentGroup", creatorOf<ZQModelComponentGroup>()},
        {"ZQModelComponentPostEffects", creatorOf<ZQModelComponentPostEffects>()},
        {"ZQModelComponentSimpleEffects", creatorOf<ZQModelComponentSimpleEffects>()},
        {"ZQModelComponentGaussianBlurEffect", creatorOf<ZQModelComponentGaussianBlurEffect>()},
        {"ZQModelKeyframeAnimation", creatorOf<ZQModelKeyframeAnimation>()},
        {"ZQModelComponentSubScene", nullptr},
        {"ZQModelSkeleton", creatorOf<ZQModelSkeleton>()},
        {"ZQModelSubScene", nullptr},
        {"ZQModelComponentKeyframeAnimation", nullptr},
    };
    // Every row is listed, built or not: the loader walks all of them and counts them for
    // its progress.
    for (const auto& [name, creator] : rows) m_creators.emplace(name, creator);
}
