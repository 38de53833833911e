/*
 * Counts character touches on a sensor body and marks characters for removal once the model's
 * amount is exceeded.
 */
#include "game2d/ZQPObjectAssetGatekeeper.h"

#include "common/ZQLog.h"
#include "game2d/ZQSensorTrigger.h"
#include "schema/ZQModelObjectGatekeeper.h"

ZQPObjectAssetGatekeeper* ZQPObjectAssetGatekeeper::create(const std::shared_ptr<ZQModelObjectGatekeeper>& model) {
    if (!model) return nullptr;
    auto* gatekeeper = new ZQPObjectAssetGatekeeper(model);
    gatekeeper->autorelease();
    return gatekeeper;
}

ZQPObjectAssetGatekeeper::ZQPObjectAssetGatekeeper(const std::shared_ptr<ZQModelObjectGatekeeper>& model)
    : ZQPObjectAsset(model), m_gatekeeper(model) {
    setObjectKind(kZQPObjectTrigger);
    m_collisionType = 1;
}

void ZQPObjectAssetGatekeeper::createBody(b2World* world, bool allowSkip) {
    ZQPObjectAsset::createBody(world, allowSkip);
    zqMakeSensorTrigger(physicsBody());
}

void ZQPObjectAssetGatekeeper::beginContact(ZQPObject* other, b2Contact*, bool) {
    zqLog("gatekeeper begin contact");
    if (!other || !(other->objectKind() & kZQPObjectCharacter)) return;
    ++m_passedCount;
    // With an amount of 2, touches one and two pass and the third removes. Touches are counted,
    // not distinct characters, so one that returns counts again.
    if (static_cast<float>(m_passedCount) > m_gatekeeper->passedAmount()) other->setPendingState(kZQPObjectStateRemoved);
}
