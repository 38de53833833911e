/*
 * Keeps a Bullet ghost object at the entity's place and turns the contacts reported for it into
 * changes of one boolean signal. init reads the model's values, builds shape and ghost, and lets
 * setEnabled put the ghost into the world. onContact gathers entities between updates; update then
 * compares the known contacts with those of the step, drops the lost ones and empties the step's
 * set. Each entity added to m_contacts gets a removal callback keyed by this component, so code
 * that forgets a living entity must erase that callback too.
 */
#include "components/ZQComponentCollision.h"

#include "components/ZQComponentPhysics3D.h"
#include "components/ZQComponentValues.h"
#include "components/ZQEntityShape.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeVector3D.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/physics/ZQBulletNumbers.h"
#include "scene3d/physics/ZQCollisionShape.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentShape.h"
#include "schema/ZQModelEntity.h"
#include "schema/ZQModelMesh.h"

namespace {

// Ties a reserved affected-asset code to its script name and to the collision groups it selects.
// The lookups by code and by name share this table, so a new code needs just one row here.
struct NamedCode {
    int code;
    const char* name;
    int mask;
};
constexpr NamedCode kCodes[] = {
    {zqaffected::kAll, "kAll", kDynamicBody | kStaticBody},
    {zqaffected::kEnemy, "kEnemy", kEnemy},
    {zqaffected::kPlatform, "kPlatform", kPlatform},
    {zqaffected::kCoin, "kCoin", kCoin},
    {zqaffected::kCharacter, "kCharacter", kCharacter},
    {zqaffected::kPath, "kPath", kPhysicsBody | kStaticBody},
};

}  // namespace

ZQComponentCollision::ZQComponentCollision() {
    // Lets code that finds this owner record through the ghost's user pointer get back to the
    // component.
    m_owner.collision = this;
    createJsObject(ZQJsClassId::kComponentCollision, this);
}

// The callbacks capture this component, so they must go before it does. The ghost leaves the world
// before anything is freed, and its shape is destroyed while the ghost can still be asked for it.
ZQComponentCollision::~ZQComponentCollision() {
    for (ZQEntityCc* entity : m_contacts) entity->removeCallbacks().erase(this);
    if (m_ghost) {
        ZQEntityAssetCc* owner = entity();
        if (ZQDiscreteDynamicsWorld* world = owner ? owner->physicsWorld() : nullptr)
            if (m_ghost->getBroadphaseHandle()) world->removeCollisionObject(m_ghost);
        destroyCollisionShape(m_ghost->getCollisionShape());
        delete m_ghost;
    }
}

bool ZQComponentCollision::fixedRotation() const {
    return zqComponentValue<ZQAttributeBool, bool>(*this, "Fixed Rotation", false);
}

// The shape fields must be filled before buildShape reads them, and the ghost must exist before
// setEnabled can add it to the world.
void ZQComponentCollision::init() {
    shapeType = zqComponentValue<ZQAttributeString, std::string>(*this, "Collision Shape", std::string());
    shapePosition = zqComponentValue<ZQAttributeVector3D, cocos2d::Vec3>(*this, "Position", cocos2d::Vec3());
    shapeRotation = quaternionFromRotationAngles(
        zqComponentValue<ZQAttributeVector3D, cocos2d::Vec3>(*this, "Rotation", cocos2d::Vec3()));
    shapeScale = zqComponentValue<ZQAttributeVector3D, cocos2d::Vec3>(*this, "Scale", cocos2d::Vec3(1, 1, 1));
    if (auto shape = std::dynamic_pointer_cast<ZQModelComponentShape>(getModel())) mesh = shape->collisionMesh();
    m_affectedAsset = zqParseAffectedAsset(
        zqComponentValue<ZQAttributeString, std::string>(*this, "Affected Asset", std::string()));
    m_ghost = new btPairCachingGhostObject();
    m_ghost->setCollisionShape(buildShape());
    // The flag makes Bullet report overlaps without pushing the bodies apart.
    m_ghost->setCollisionFlags(m_ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    m_ghost->setUserPointer(&m_owner);
    setEnabled(zqComponentValue<ZQAttributeBool, bool>(*this, "Enabled", true));
}

btCollisionShape* ZQComponentCollision::buildShape() const {
    return zqBuildEntityShape(entity(), shapeType, shapePosition, shapeRotation, shapeScale, mesh);
}

std::string ZQComponentCollision::ownerName() const { return zqEntityModelName(entity(), "a collision component"); }

// Reserved codes are looked up first; another positive number is taken as an asset's id and
// resolved to that asset's body mask. The rest give 0.
int ZQComponentCollision::maskForAffectedAsset() const {
    for (const NamedCode& code : kCodes)
        if (m_affectedAsset == code.code) return code.mask;
    return m_affectedAsset > 0 ? zqAffectedAssetBodyMask(m_affectedAsset) : 0;
}

void ZQComponentCollision::placeGhost() {
    ZQEntityAssetCc* owner = entity();
    if (m_ghost && owner) zqbt::setWorldTransform(m_ghost, zqbt::toBt(owner->physicsTransform(fixedRotation())), ownerName());
}

void ZQComponentCollision::setEnabled(bool on) {
    ZQEntityAssetCc* owner = entity();
    ZQDiscreteDynamicsWorld* world = owner ? owner->physicsWorld() : nullptr;
    // Without a physics world the flag does not change at all, and repeating the current state
    // must not add or remove the ghost twice.
    if (!world || on == isEnabled()) return;
    if (m_ghost && m_ghost->getCollisionShape()) {
        if (on) {
            const int mask = maskForAffectedAsset();
            // Returns before the flag is set, so a sensor that selects nothing stays disabled.
            if (mask == 0) return;
            // Placed before it is added, so the ghost enters the world at the entity's current
            // position instead of an old one.
            placeGhost();
            world->addCollisionObject(m_ghost, kSensor, mask);
            m_mask = mask;
        } else {
            world->removeCollisionObject(m_ghost);
            m_mask = 0;
        }
    }
    ZQComponent::setEnabled(on);
}

void ZQComponentCollision::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    if (isAttributeNamed(port, "Enabled")) setEnabled(value);
}

void ZQComponentCollision::emitCollide(bool value) {
    if (compound()) compound()->routeSignalBool(this, attribute("Collide"), value);
}

// The other side is resolved in a fixed order: the physics component's entity, then the entity
// itself, then the parent of a plain node. Contacts that lead to no entity or to this component's
// own are ignored.
void ZQComponentCollision::onContact(const ZQBodyOwner* other) {
    if (!isEnabled() || !other) return;
    ZQEntityCc* otherEntity = nullptr;
    if (other->physics) otherEntity = other->physicsEntity;
    else if (other->entity) otherEntity = other->entity;
    else if (other->node) otherEntity = dynamic_cast<ZQEntityCc*>(other->node->getParent());
    if (!otherEntity || otherEntity == entity()) return;
    // insert reports true just for an entity not yet known, so a lasting contact does not signal
    // again at every step.
    if (m_contacts.insert(otherEntity).second) {
        m_lastContact = otherEntity;
        otherEntity->removeCallbacks()[this] = [this](const ZQEntityCc* gone) {
            onEntityRemoved(const_cast<ZQEntityCc*>(gone));
        };
        // Sent after the contact and its callback are recorded, because receivers run inside this
        // call and may remove the entity or disable the sensor.
        emitCollide(true);
        // A receiver of that signal switched the sensor off.
        if (!isEnabled()) {
            dropAllContacts();
            return;
        }
    }
    // Copies the whole set, so one reported contact keeps every known entity for this step. If A
    // and B touch and only A is reported next, B stays too; both are dropped after a step in which
    // neither is reported.
    m_contactsThisStep = m_contacts;
}

void ZQComponentCollision::dropAllContacts() {
    for (ZQEntityCc* e : m_contacts) e->removeCallbacks().erase(this);
    m_contacts.clear();
    m_contactsThisStep.clear();
    m_lastContact = nullptr;
    m_contactLost = false;
}

void ZQComponentCollision::update(float) {
    if (!isEnabled()) {
        dropAllContacts();
        return;
    }
    placeGhost();
    // Collected first, because erasing from m_contacts inside the loop over it would invalidate
    // the iterator.
    std::vector<ZQEntityCc*> lost;
    for (ZQEntityCc* e : m_contacts)
        if (!m_contactsThisStep.count(e)) lost.push_back(e);
    // However many entities are lost in a step, a single false goes out. m_contactLost covers
    // those already erased by onEntityRemoved.
    if (!lost.empty() || m_contactLost) {
        for (ZQEntityCc* e : lost) {
            m_contacts.erase(e);
            if (m_lastContact == e) m_lastContact = nullptr;
            e->removeCallbacks().erase(this);
        }
        emitCollide(false);
        m_contactLost = false;
    }
    m_contactsThisStep.clear();
}

// Runs from the entity's own removal callbacks, so it leaves that callback list alone. It just
// records the loss, and the next update sends the false if the sensor is still enabled.
void ZQComponentCollision::onEntityRemoved(ZQEntityCc* gone) {
    if (m_lastContact == gone) m_lastContact = nullptr;
    m_contactsThisStep.erase(gone);
    if (m_contacts.erase(gone)) m_contactLost = true;
}

void ZQComponentCollision::setAffectedAssetByName(const std::string& name) {
    int code = zqaffected::kNone;
    for (const NamedCode& named : kCodes)
        if (name == named.name) code = named.code;
    if (code == m_affectedAsset) return;
    m_affectedAsset = code;
    // The mask is handed to the world when the ghost is added, so a new choice takes effect
    // through removal and re-adding. If the new mask is 0, the sensor stays off.
    if (isEnabled()) {
        setEnabled(false);
        setEnabled(true);
    }
}

void ZQComponentCollision::setAffectedAssetModel(const std::shared_ptr<ZQModel>& asset) {
    if (!asset || asset->id() == m_affectedAsset) return;
    m_affectedAsset = asset->id();
    if (isEnabled()) {
        setEnabled(false);
        setEnabled(true);
    }
}

std::string ZQComponentCollision::affectedAssetName() const {
    for (const NamedCode& named : kCodes)
        if (m_affectedAsset == named.code) return named.name;
    return "kNone";
}

std::shared_ptr<ZQModel> ZQComponentCollision::affectedAssetModel() const {
    // Zero and negative codes are not asset ids, so they have no model to look up.
    if (m_affectedAsset <= 0) return nullptr;
    return ZQModelController::getInstance()->modelOfKindById<ZQModelAsset>(m_affectedAsset);
}

// Changes the mesh field alone; the ghost keeps its present shape until rebuildShape runs. The
// first model of that name wins, and an unknown name keeps the current mesh.
void ZQComponentCollision::setMeshByName(const std::string& name) {
    for (const auto& model : ZQModelController::getInstance()->modelsOfType<ZQModelMesh>())
        if (model->name() == name) {
            mesh = model;
            return;
        }
}

void ZQComponentCollision::rebuildShape() {
    if (!m_ghost) return;
    ZQEntityAssetCc* owner = entity();
    ZQDiscreteDynamicsWorld* world = owner ? owner->physicsWorld() : nullptr;
    const bool wasEnabled = isEnabled();
    if (wasEnabled && world && m_ghost->getBroadphaseHandle()) world->removeCollisionObject(m_ghost);
    btCollisionShape* old = m_ghost->getCollisionShape();
    m_ghost->setCollisionShape(buildShape());
    if (wasEnabled) {
        // The ghost has already left the world, so the base call clears the flag without removing
        // it again. The override below then sees a change and adds the ghost with its new shape.
        ZQComponent::setEnabled(false);
        setEnabled(true);
    }
    // Freed last, since the ghost pointed to the old shape until the new one was set.
    destroyCollisionShape(old);
}
