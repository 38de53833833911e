/*
 * Sets the collision and destroy defaults of two thin asset kinds and extends their frame. Both
 * updates run the shared asset update first and call resetBehaviours last, so the reset follows
 * the whole frame's work. Both create methods return null for a null model.
 */
#include "game2d/ZQPObjectAssetActor.h"

#include "game2d/ZQPInputController.h"
#include "schema/ZQModelObjectAsset.h"

ZQPObjectAssetActor* ZQPObjectAssetActor::create(const std::shared_ptr<ZQModelObjectAsset>& model) {
    if (!model) return nullptr;
    auto* actor = new ZQPObjectAssetActor(model);
    actor->autorelease();
    return actor;
}

ZQPObjectAssetActor::ZQPObjectAssetActor(const std::shared_ptr<ZQModelObjectAsset>& model) : ZQPObjectAsset(model) {
    setObjectKind(kZQPObjectCharacter);
    m_collisionType = 1;
    m_destroyMode = kDestroyEnemyCollision;
}

void ZQPObjectAssetActor::update(float dt) {
    ZQPObjectAsset::update(dt);
    resetBehaviours();
}

void ZQPObjectAssetActor::setState(int state) {
    // The base call comes first, so the destroyed listeners run before the actor leaves the
    // controller's list. The hasInstance test skips the removal when there is no controller.
    ZQPObjectAsset::setState(state);
    if (state == kZQPObjectStateRemoved && ZQPInputController::hasInstance())
        ZQPInputController::getInstance()->removeCharacter(this);
}

ZQPObjectAssetUnitActor* ZQPObjectAssetUnitActor::create(const std::shared_ptr<ZQModelObjectAsset>& model) {
    if (!model) return nullptr;
    auto* actor = new ZQPObjectAssetUnitActor(model);
    actor->autorelease();
    return actor;
}

ZQPObjectAssetUnitActor::ZQPObjectAssetUnitActor(const std::shared_ptr<ZQModelObjectAsset>& model)
    : ZQPObjectAsset(model) {
    setObjectKind(kZQPObjectUnit);
    m_collisionType = 0;
    m_destroyMode = kDestroyNo;
}

void ZQPObjectAssetUnitActor::update(float dt) {
    ZQPObjectAsset::update(dt);
    resetBehaviours();
}
