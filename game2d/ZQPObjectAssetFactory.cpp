// The asset factory: the runtime object of a placed-object model, chosen by the model's
// exact class.
#include "common/ZQLog.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectAsset.h"
#include "game2d/ZQPObjectAssetCharacter.h"
#include "game2d/ZQPObjectAssetPowerup.h"
#include "game2d/ZQPObjectAssetUnit.h"
#include "model/ZQModelController.h"
#include "platform/ZQRandom.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectAssetPowerup.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelObjectInstance.h"
#include "services/ZQPSettingsController.h"

namespace {

constexpr int kAlwaysAppears = 100;
// Instances of instances are resolved this deep at most.
constexpr int kMaxInstanceDepth = 16;

ZQPObjectAsset* createCharacter(const std::shared_ptr<ZQModelObjectAssetCharacter>& placed) {
    const auto characters = ZQModelController::getInstance()->modelsOfType<ZQModelAssetCharacter>();
    const int selected = ZQPSettingsController::getInstance()->getSelectedCharacter();
    std::shared_ptr<ZQModelObjectAssetCharacter> model = placed;
    const cocos2d::Vec2 scale = placed->scaleAt(0.0f, 0);
    if (selected >= 0 && static_cast<size_t>(selected) < characters.size()) {
        const std::shared_ptr<ZQModelAssetCharacter>& chosen = characters[static_cast<size_t>(selected)];
        if (!chosen->hasValidCollisionShape(scale.x, scale.y)) return nullptr;
        // The selected character plays in a copy of the placed model; the world's own
        // model keeps its asset.
        model = std::static_pointer_cast<ZQModelObjectAssetCharacter>(placed->clone(false, false));
        if (placed->asset() != chosen) model->setAsset(chosen);
    } else {
        auto asset = placed->asset();
        if (!asset || !asset->hasValidCollisionShape(scale.x, scale.y)) return nullptr;
    }
    ZQPObjectAssetCharacter* character = ZQPObjectAssetCharacter::create(model);
    ZQPInputController::getInstance()->addCharacter(character);
    zqLog("character created");
    return character;
}

ZQPObjectAsset* createPowerup(const std::shared_ptr<ZQModelObjectAssetPowerup>& model) {
    const int chance = model->appearanceChance();
    if (chance < kAlwaysAppears && zqRand() % 100 > chance) return nullptr;
    return ZQPObjectAssetPowerup::create(model);
}

ZQPObjectAsset* createFromModelAtDepth(const std::shared_ptr<ZQModelObject>& model, int depth) {
    if (!model) return nullptr;
    const unsigned classId = model->classId();
    if (classId == ZQModelObjectInstance::staticClassId()) {
        if (depth >= kMaxInstanceDepth) return nullptr;
        auto instance = std::static_pointer_cast<ZQModelObjectInstance>(model);
        ZQPObjectAsset* object = createFromModelAtDepth(instance->reference(), depth + 1);
        if (!object) return nullptr;
        object->setPosition(instance->positionAt(0.0f, 0));
        object->setRotation(instance->rotationAt(0.0f, 0));
        const cocos2d::Vec2 scale = instance->scaleAt(0.0f, 0);
        object->setScale(scale.x, scale.y);
        object->onCreated();
        return object;
    }
    if (classId == ZQModelObjectAssetUnit::staticClassId()) {
        auto unit = std::static_pointer_cast<ZQModelObjectAssetUnit>(model);
        return unit->obstacleAsset() ? ZQPObjectAssetUnit::create(unit) : nullptr;
    }
    if (classId == ZQModelObjectAssetCharacter::staticClassId())
        return createCharacter(std::static_pointer_cast<ZQModelObjectAssetCharacter>(model));
    if (classId == ZQModelObjectAssetPowerup::staticClassId())
        return createPowerup(std::static_pointer_cast<ZQModelObjectAssetPowerup>(model));
    // Actors, lights, logic, trails, flags, paths, teleports, gatekeepers, mirrors,
    // particles, screen jumps and camera assets have no runtime object in this player yet:
    // like any other class, they give nothing.
    return nullptr;
}

}  // namespace

ZQPObjectAsset* ZQPObjectAsset::createFromModel(const std::shared_ptr<ZQModelObject>& model) {
    return createFromModelAtDepth(model, 0);
}
