/*
 * Turns a character's touch into a jump to another screen. The contact just asks for the active
 * state, and entering that state makes the field jump and then asks for the normal state again.
 * Without a current field the jump is skipped, but the trigger still goes back to rest.
 */
#include "game2d/ZQPObjectAssetScreenJump.h"

#include "game2d/ZQPGameField.h"
#include "game2d/ZQPObjectAssetCharacter.h"
#include "game2d/ZQSensorTrigger.h"
#include "schema/ZQModelObjectScreenJump.h"

ZQPObjectAssetScreenJump* ZQPObjectAssetScreenJump::create(const std::shared_ptr<ZQModelObjectScreenJump>& model) {
    if (!model) return nullptr;
    auto* jump = new ZQPObjectAssetScreenJump(model);
    jump->autorelease();
    return jump;
}

ZQPObjectAssetScreenJump::ZQPObjectAssetScreenJump(const std::shared_ptr<ZQModelObjectScreenJump>& model)
    : ZQPObjectAsset(model), m_jump(model) {
    setObjectKind(kZQPObjectTrigger);
    m_collisionType = 1;
}

void ZQPObjectAssetScreenJump::createBody(b2World* world, bool allowSkip) {
    ZQPObjectAsset::createBody(world, allowSkip);
    zqMakeSensorTrigger(physicsBody());
}

void ZQPObjectAssetScreenJump::beginContact(ZQPObject* other, b2Contact*, bool) {
    if (!dynamic_cast<ZQPObjectAssetCharacter*>(other)) return;
    if (other->state() == kZQPObjectStateDying || other->state() == kZQPObjectStateRemoved) return;
    setPendingState(kZQPObjectStateActive);
}

void ZQPObjectAssetScreenJump::setState(int state) {
    ZQPObjectAsset::setState(state);
    if (state != kZQPObjectStateActive) return;
    const bool checkpoint = m_jump->function() == "kStartCheckpointJump";
    if (ZQPGameField* field = ZQPGameField::current())
        field->jumpToScreen(m_jump->name(), m_jump->pauseCurrentWorld(), !checkpoint, 1);
    // Asked for as a pending state, so that a second setState() is not nested inside this one.
    setPendingState(kZQPObjectStateNormal);
}
