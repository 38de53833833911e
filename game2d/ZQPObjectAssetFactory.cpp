// The asset factory: the runtime object of a placed-object model, chosen by the model's
// exact class.
#include "common/ZQLog.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectAsset.h"
#include "game2d/ZQPObjectAssetActor.h"
#include "game2d/ZQPObjectAssetCharacter.h"
#include "game2d/ZQPObjectAssetFlag.h"
#include "game2d/ZQPObjectAssetGatekeeper.h"
#include "game2d/ZQPObjectAssetLight.h"
#include "game2d/ZQPObjectAssetLogic.h"
#include "game2d/ZQPObjectAssetMirror.h"
#include "game2d/ZQPObjectAssetParticles.h"
#include "game2d/ZQPObjectAssetPath.h"
#include "game2d/ZQPObjectAssetPowerup.h"
#include "game2d/ZQPObjectAssetScreenJump.h"
#include "game2d/ZQPObjectAssetTeleport.h"
#include "game2d/ZQPObjectAssetTrail.h"
#include "game2d/ZQPObjectAssetUnit.h"
#include "model/ZQModelController.h"
#include "platform/ZQRandom.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectAssetPowerup.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelObjectEntityProxy.h"
#include "schema/ZQModelObjectFlag.h"
#include "schema/ZQModelObjectGatekeeper.h"
#include "schema/ZQModelObjectInstance.h"
#include "schema/ZQModelObjectLight.h"
#include "schema/ZQModelObjectLogic.h"
#include "schema/ZQModelObjectMirror.h"
#include "schema/ZQModelObjectParticles.h"
#include "schema/ZQModelObjectPath.h"
#include "schema/ZQModelObjectScreenJump.h"
#include "schema/ZQModelObjectTeleport.h"
#include "schema/ZQModelObjectTrail.h"
#include "services/ZQPSettingsController.h"

namespace {

// From this value up, a powerup is created without drawing a random number.
constexpr int kAlwaysAppears = 100;
// Instances of instances are resolved this deep at most.
constexpr int kMaxInstanceDepth = 16;

// Builds the character from the selected character asset or, when the selection is out of range,
// from the asset placed in the world. Returns null if the asset to be used has no valid collision
// shape at the placed scale, and then nothing is registered with the input controller.
ZQPObjectAsset* createCharacter(const std::shared_ptr<ZQModelObjectAssetCharacter>& placed) {
    const auto characters = ZQModelController::getInstance()->modelsOfType<ZQModelAssetCharacter>();
    const int selected = ZQPSettingsController::getInstance()->getSelectedCharacter();
    std::shared_ptr<ZQModelObjectAssetCharacter> model = placed;
    // The shape is tested at the scale the model has at time zero, since a shape may be valid at
    // one scale and not at another.
    const cocos2d::Vec2 scale = placed->scaleAt(0.0f, 0);
    // The sign is tested before the cast to size_t; a negative selection would otherwise become a
    // huge index.
    if (selected >= 0 && static_cast<size_t>(selected) < characters.size()) {
        const std::shared_ptr<ZQModelAssetCharacter>& chosen = characters[static_cast<size_t>(selected)];
        if (!chosen->hasValidCollisionShape(scale.x, scale.y)) return nullptr;
        // The selected character plays in a copy of the placed model; the world's own
        // model keeps its asset.
        model = std::static_pointer_cast<ZQModelObjectAssetCharacter>(placed->clone(false, false));
        // The copy already holds the placed asset, so it is changed only when the selection
        // differs.
        if (placed->asset() != chosen) model->setAsset(chosen);
    } else {
        auto asset = placed->asset();
        // On this path the placed model is used directly, without a copy, and it may have no asset
        // at all.
        if (!asset || !asset->hasValidCollisionShape(scale.x, scale.y)) return nullptr;
    }
    ZQPObjectAssetCharacter* character = ZQPObjectAssetCharacter::create(model);
    // Registered only after every check has passed, so the input controller learns of a character
    // only once it has been created.
    ZQPInputController::getInstance()->addCharacter(character);
    zqLog("character created");
    return character;
}

// The chance is drawn on each call, so one model can give an object the first time and null the
// next. Callers have to treat null as a normal result.
ZQPObjectAsset* createPowerup(const std::shared_ptr<ZQModelObjectAssetPowerup>& model) {
    const int chance = model->appearanceChance();
    if (chance < kAlwaysAppears && zqRand() % 100 > chance) return nullptr;
    return ZQPObjectAssetPowerup::create(model);
}

// Resolves instances by calling itself on their reference and maps any other class to its runtime
// type. Null comes back for a null model, an unlisted class, a refused asset or too deep a chain.
ZQPObjectAsset* createFromModelAtDepth(const std::shared_ptr<ZQModelObject>& model, int depth) {
    if (!model) return nullptr;
    // The comparison is by exact id, so a class derived from a listed one does not match. This
    // equality is also what makes the static casts below valid.
    const unsigned classId = model->classId();
    if (classId == ZQModelObjectInstance::staticClassId()) {
        // Stops instances that refer to each other in a circle from recursing without end. The
        // outer call is depth 0, so a chain of 16 instances still reaches its object, while a
        // seventeenth gives null.
        if (depth >= kMaxInstanceDepth) return nullptr;
        auto instance = std::static_pointer_cast<ZQModelObjectInstance>(model);
        // An instance creates no object type of its own: it yields the referenced model's object,
        // placed anew.
        ZQPObjectAsset* object = createFromModelAtDepth(instance->reference(), depth + 1);
        if (!object) return nullptr;
        // The instance's values replace those set further in and are not combined with them. In a
        // chain the outermost instance is written last: with x = 10 inside and x = 50 outside, the
        // object stands at 50.
        object->setPosition(instance->positionAt(0.0f, 0));
        object->setRotation(instance->rotationAt(0.0f, 0));
        const cocos2d::Vec2 scale = instance->scaleAt(0.0f, 0);
        object->setScale(scale.x, scale.y);
        // Called after the placement, so the object sees its final position, rotation and scale
        // for this level.
        object->onCreated();
        return object;
    }
    if (classId == ZQModelObjectAssetUnit::staticClassId()) {
        auto unit = std::static_pointer_cast<ZQModelObjectAssetUnit>(model);
        // A unit without an obstacle asset gives no object.
        return unit->obstacleAsset() ? ZQPObjectAssetUnit::create(unit) : nullptr;
    }
    // The proxy is passed on only as a general asset model, unlike the other branches, which cast
    // to the matching class.
    if (classId == ZQModelObjectEntityProxy::staticClassId())
        return ZQPObjectAssetUnitActor::create(std::static_pointer_cast<ZQModelObjectAsset>(model));
    if (classId == ZQModelObjectAssetCharacter::staticClassId())
        return createCharacter(std::static_pointer_cast<ZQModelObjectAssetCharacter>(model));
    if (classId == ZQModelObjectAssetPowerup::staticClassId())
        return createPowerup(std::static_pointer_cast<ZQModelObjectAssetPowerup>(model));
    if (classId == ZQModelObjectLight::staticClassId())
        return ZQPObjectAssetLight::create(std::static_pointer_cast<ZQModelObjectLight>(model));
    if (classId == ZQModelObjectLogic::staticClassId())
        return ZQPObjectAssetLogic::create(std::static_pointer_cast<ZQModelObjectLogic>(model));
    if (classId == ZQModelObjectTrail::staticClassId())
        return ZQPObjectAssetTrail::create(std::static_pointer_cast<ZQModelObjectTrail>(model));
    if (classId == ZQModelObjectFlag::staticClassId())
        return ZQPObjectAssetFlag::create(std::static_pointer_cast<ZQModelObjectFlag>(model));
    if (classId == ZQModelObjectPath::staticClassId())
        return ZQPObjectAssetPath::create(std::static_pointer_cast<ZQModelObjectPath>(model));
    if (classId == ZQModelObjectTeleport::staticClassId())
        return ZQPObjectAssetTeleport::create(std::static_pointer_cast<ZQModelObjectTeleport>(model));
    if (classId == ZQModelObjectGatekeeper::staticClassId())
        return ZQPObjectAssetGatekeeper::create(std::static_pointer_cast<ZQModelObjectGatekeeper>(model));
    if (classId == ZQModelObjectMirror::staticClassId())
        return ZQPObjectAssetMirror::create(std::static_pointer_cast<ZQModelObjectMirror>(model));
    if (classId == ZQModelObjectParticles::staticClassId())
        return ZQPObjectAssetParticles::create(std::static_pointer_cast<ZQModelObjectParticles>(model));
    if (classId == ZQModelObjectScreenJump::staticClassId())
        return ZQPObjectAssetScreenJump::create(std::static_pointer_cast<ZQModelObjectScreenJump>(model));
    // Actors and camera assets have no model class among the game data's classes: like any
    // other class, they give nothing.
    return nullptr;
}

}  // namespace

// Entry point for callers outside; it starts the depth count at zero. The result may be null, so
// it has to be checked before use.
ZQPObjectAsset* ZQPObjectAsset::createFromModel(const std::shared_ptr<ZQModelObject>& model) {
    return createFromModelAtDepth(model, 0);
}
