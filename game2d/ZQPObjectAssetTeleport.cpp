/*
 * Sends a touching character to the partner teleports of the same group within the search radius.
 * beginContact() remembers the traveller, update() enters the active state while one is waiting,
 * and send() queues a spawn at the partners it finds. The traveller is forgotten after a
 * successful trip, so m_traveller doubles as the mark of an unfinished one.
 */
#include "game2d/ZQPObjectAssetTeleport.h"

#include "game2d/ZQPGameField.h"
#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQSensorTrigger.h"
#include "schema/ZQModelObjectTeleport.h"

ZQPObjectAssetTeleport* ZQPObjectAssetTeleport::create(const std::shared_ptr<ZQModelObjectTeleport>& model) {
    if (!model) return nullptr;
    auto* teleport = new ZQPObjectAssetTeleport(model);
    teleport->autorelease();
    return teleport;
}

ZQPObjectAssetTeleport::ZQPObjectAssetTeleport(const std::shared_ptr<ZQModelObjectTeleport>& model)
    : ZQPObjectAsset(model), m_teleport(model) {
    setObjectKind(kZQPObjectTeleport);
    m_collisionType = 1;
}

ZQPObjectAssetTeleport::~ZQPObjectAssetTeleport() {
    // The listener captures this teleport, so it must not stay on a traveller that lives longer.
    if (m_traveller) m_traveller->removeEventListener(this);
    m_traveller = nullptr;
}

float ZQPObjectAssetTeleport::groupId() const { return m_teleport->groupId(); }

std::vector<ZQPObjectAssetTeleport*> ZQPObjectAssetTeleport::teleportsInGroup(cocos2d::Node* layer, float groupId) {
    std::vector<ZQPObjectAssetTeleport*> found;
    if (!layer) return found;
    for (cocos2d::Node* child : layer->getChildren()) {
        auto* object = dynamic_cast<ZQPObject*>(child);
        if (!object || object->objectKind() != kZQPObjectTeleport) continue;
        auto* teleport = dynamic_cast<ZQPObjectAssetTeleport*>(object);
        // The ids are floats compared without tolerance, so partners need exactly the same value.
        if (teleport && teleport->groupId() == groupId) found.push_back(teleport);
    }
    return found;
}

void ZQPObjectAssetTeleport::createBody(b2World* world, bool allowSkip) {
    ZQPObjectAsset::createBody(world, allowSkip);
    zqMakeSensorTrigger(physicsBody());
}

void ZQPObjectAssetTeleport::beginContact(ZQPObject* other, b2Contact*, bool) {
    // Movement doubles as the switch for departures: send() disables it on a partner, which then
    // refuses contacts.
    if (!isMovementEnabled() || m_teleport->exitOnly()) return;
    if (state() == kZQPObjectStateActive || state() == kZQPObjectStateDying) return;
    if (!other || !(other->objectKind() & kZQPObjectCharacter) || (other->objectKind() & kZQPObjectSpawned)) return;
    if (other->state() == kZQPObjectStateDying || other->state() == kZQPObjectStateRemoved) return;
    auto* traveller = dynamic_cast<ZQPObjectAsset*>(other);
    if (!traveller) return;
    // A later touch before the trip replaces the earlier traveller.
    if (m_traveller) m_traveller->removeEventListener(this);
    m_traveller = traveller;
    m_traveller->addEventListener(kDestroyedListener, this, [this](ZQPObjectAsset*, ZQPObject*) {
        // The traveller went before it was sent.
        m_traveller = nullptr;
        setMovementEnabled(true);
        setState(kZQPObjectStateNormal);
    });
    setPendingState(kZQPObjectStateActive);
}

void ZQPObjectAssetTeleport::update(float) {
    // The base update is not called. With no partner in reach the traveller stays set, so this
    // tries again at the next update.
    if (m_traveller) setState(kZQPObjectStateActive);
}

void ZQPObjectAssetTeleport::setState(int state) {
    ZQPObjectAsset::setState(state);
    if (this->state() == kZQPObjectStateRemoved) {
        forgetTraveller();
        return;
    }
    // send() uses the field without checking it, so this test has to come first.
    if (state == kZQPObjectStateActive && ZQPGameField::current()) send();
}

void ZQPObjectAssetTeleport::forgetTraveller() {
    if (m_traveller) m_traveller->removeEventListener(this);
    m_traveller = nullptr;
}

void ZQPObjectAssetTeleport::send() {
    ZQPGameField* field = ZQPGameField::current();
    ZQPObjectAsset* traveller = m_traveller;
    if (!traveller) return;
    int reached = 0;
    const float radius = m_teleport->searchRadius();
    for (ZQPObjectAssetTeleport* partner : teleportsInGroup(field->cameraNode(), groupId())) {
        // The radius itself is out of reach: with 100, a partner at 99.9 is used and one at 100 is
        // not.
        if (partner == this || !(partner->getPosition().distance(getPosition()) < radius)) continue;
        field->queueSpawn(traveller, partner, cocos2d::Vec2::ZERO, 0.0f);
        // Keeps the arrival from setting off the partner and being sent straight back.
        partner->setMovementEnabled(false);
        ++reached;
    }
    if (reached == 0) return;  // tried again at the next update
    // Done before the traveller may be removed, so that its end does not call the listener; the
    // local pointer stays in use below.
    forgetTraveller();
    if (m_teleport->deleteInputObject()) traveller->setState(kZQPObjectStateRemoved);
    setMovementEnabled(true);
    ZQPObjectAsset::setState(kZQPObjectStateNormal);
    if (m_teleport->singleUse()) setState(kZQPObjectStateRemoved);
}
