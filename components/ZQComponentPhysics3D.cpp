/*
 * Gives an entity a Bullet rigid body and reports its contacts as signals. attach reads the
 * settings, init builds the shape and body and adds them to the world, and start sends "Created".
 * The component is also the body's motion state, which carries placement between entity and body.
 * Changes of type, group or affected asset go through reAdd, because Bullet takes the filter bits
 * when a body is added. Contacts reported during the steps are marked in m_held, and update ends
 * those left unmarked; "Collide" is sent as contacts begin and end.
 */
#include "components/ZQComponentPhysics3D.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "components/ZQComponentValues.h"
#include "components/ZQEntityShape.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeVector3D.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityLinkerCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/physics/ZQBulletNumbers.h"
#include "scene3d/physics/ZQCollisionShape.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentPhysics3D.h"
#include "schema/ZQModelEntity.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelMesh.h"

namespace {

constexpr const char* kDynamic = "kDynamic";
constexpr const char* kKinematic = "kKinematic";
constexpr const char* kNoBody = "kNone";
constexpr const char* kUnknown = "kUnknown";
// Entries the delivery order may hold beyond two per contact before it starts again.
constexpr size_t kSpareDeliveries = 8;
// Slots that removals may leave unused, beyond one per contact, before an update numbers the
// contacts afresh.
constexpr size_t kSpareSlots = 64;

// Code and name of the collision groups and affected assets that have names.
struct Named {
    int code;
    const char* name;
};
constexpr Named kAffectedNames[] = {{zqaffected::kAll, "kAll"},           {zqaffected::kEnemy, "kEnemy"},
                                    {zqaffected::kPlatform, "kPlatform"}, {zqaffected::kCoin, "kCoin"},
                                    {zqaffected::kCharacter, "kCharacter"}, {zqaffected::kPath, "kPath"}};
// Collision group value -> group bits.
constexpr Named kGroupNames[] = {{-1, "kEnemy"}, {-2, "kPlatform"}, {-3, "kCoin"}, {-4, "kCharacter"}};
// Runs in step with kGroupNames: index 1 stands for -2 there and for kPlatform here, so the two
// tables must change together.
constexpr int kGroupBits[] = {kEnemy, kPlatform, kCoin, kCharacter};

std::string stringOf(const ZQComponent& component, const char* name) {
    return zqComponentValue<ZQAttributeString, std::string>(component, name, std::string());
}

// Damping from data or scripts: NaN is refused, the rest clamped into 0 .. 1.
bool clampDamping(float& d) {
    // NaN needs a test of its own: comparisons with it are false, so it would pass through the
    // clamp unchanged.
    if (std::isnan(d)) return false;
    d = d < 0.0f ? 0.0f : std::min(d, 1.0f);
    return true;
}

}  // namespace

// Reads the leading whole number, so "12abc" gives 12. Text without one, or a number that does not
// fit an int, counts as kAll.
int zqParseAffectedAsset(const std::string& text) {
    if (text == kNoBody) return zqaffected::kNone;
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(start, &end, 10);
    // ERANGE catches what overflows a long; the two comparisons catch values that fit a 64-bit
    // long but not an int.
    if (end == start || errno == ERANGE || value > INT_MAX || value < INT_MIN) return zqaffected::kAll;
    return static_cast<int>(value);
}

// Gives the group bits that bodies of this asset carry, judged by its first physics component. 0
// means that there is no usable asset or body, and collisionMask then falls back to the mask for
// the body type.
int zqAffectedAssetBodyMask(int assetId) {
    if (assetId <= 0) return 0;
    const auto asset = ZQModelController::getInstance()->modelOfKindById<ZQModelAsset>(assetId);
    if (!asset) return 0;
    for (const auto& child : asset->children()) {
        if (child->classId() != ZQModelComponentPhysics3D::staticClassId()) continue;
        const auto physics = std::static_pointer_cast<ZQModelComponentPhysics3D>(child);
        if (!physics->isPhysicsObject()) return 0;
        return physics->objectType() == 2 ? kPhysicsBody | kDynamicBody : kPhysicsBody | kStaticBody;
    }
    return 0;
}

ZQComponentPhysics3D::ZQComponentPhysics3D() {
    m_owner.physics = this;
    // The base setter is called because this class's own setEnabled does nothing while there is no
    // body.
    ZQComponent::setEnabled(true);
    createJsObject(ZQJsClassId::kComponentPhysics3D, this);
}

// The callbacks left with the other entities capture this component, so they are withdrawn before
// the contacts that list those entities are dropped.
void ZQComponentPhysics3D::forgetContacts() {
    for (const auto& [entity, contact] : m_contacts) entity->removeCallbacks().erase(this);
    m_contacts.clear();
    m_held.clear();
    m_nextSlot = 0;
    forgetDeliveryOrder();
}

// The entries point into m_contacts and repeat slot numbers. They must be dropped whenever a
// contact is erased or renumbered.
void ZQComponentPhysics3D::forgetDeliveryOrder() {
    m_delivered.clear();
    m_nextDelivery = 0;
    m_lastDelivered = {};
}

ZQComponentPhysics3D::~ZQComponentPhysics3D() {
    forgetContacts();
    ZQEntityAssetCc* owner = entity();
    ZQDiscreteDynamicsWorld* world = owner ? owner->physicsWorld() : nullptr;
    if (m_body && world) {
        // The entity's linkers go while the body is still in the world, before it is removed and
        // deleted.
        for (ZQEntityLinkerCc* linker : ZQEntityLinkerCc::linkersOf(owner)) {
            linker->unlink();
            linker->remove();
        }
        world->removeRigidBody(m_body);
    }
    // The body goes before its shape, since it still points at the shape until then.
    delete m_body;
    destroyCollisionShape(m_shape);
}

void ZQComponentPhysics3D::attach(ZQCompound* compound) {
    ZQComponent::attach(compound);
    m_owner.physicsEntity = entity();
    // A type set before attaching wins over the one in the data.
    if (m_bodyType == kUnknown) m_bodyType = stringOf(*this, "Object Type");
    m_physicsOn = m_bodyType != kNoBody;
    shapeType = stringOf(*this, "Collision Shape");
    if (auto shape = std::dynamic_pointer_cast<ZQModelComponentShape>(getModel())) mesh = shape->collisionMesh();
    m_mass = zqComponentValue<ZQAttributeFloat, float>(*this, "Mass", 0.0f);
    shapePosition = zqComponentValue<ZQAttributeVector3D, cocos2d::Vec3>(*this, "Position", cocos2d::Vec3());
    shapeRotation = quaternionFromRotationAngles(
        zqComponentValue<ZQAttributeVector3D, cocos2d::Vec3>(*this, "Rotation", cocos2d::Vec3()));
    shapeScale = zqComponentValue<ZQAttributeVector3D, cocos2d::Vec3>(*this, "Scale", cocos2d::Vec3(1, 1, 1));
    m_collisionGroup = 0;
    // The group belongs to the asset behind the entity, not to this component's model. It stays 0,
    // meaning no group, when a link in that chain is missing.
    if (ZQEntityAssetCc* owner = entity())
        if (auto model = owner->entityAssetModel())
            if (auto asset = model->asset()) m_collisionGroup = asset->collisionGroup();
    m_affectedAsset = zqParseAffectedAsset(stringOf(*this, "Affected Asset"));
}

void ZQComponentPhysics3D::init() {
    m_initialised = true;
    if (!m_physicsOn) return;
    buildBody();
    // Turned off again so that a later setPhysics(true) is not taken for a repeat and can try to
    // build the body once more.
    if (!m_body) m_physicsOn = false;
}

void ZQComponentPhysics3D::start() { emitCreated(true); }

void ZQComponentPhysics3D::emitCreated(bool value) {
    if (compound()) compound()->routeSignalBool(this, attribute("Created"), value);
}

void ZQComponentPhysics3D::emitCollide(bool value) {
    if (compound()) compound()->routeSignalBool(this, attribute("Collide"), value);
}

bool ZQComponentPhysics3D::alwaysActive() const {
    return zqComponentValue<ZQAttributeBool, bool>(*this, "Always Active", false);
}

btCollisionShape* ZQComponentPhysics3D::buildShape() const {
    return zqBuildEntityShape(entity(), shapeType, shapePosition, shapeRotation, shapeScale, mesh);
}

std::string ZQComponentPhysics3D::ownerName() const { return zqEntityModelName(entity(), "a physics component"); }

// Builds the shape first, because the inertia is worked out from it. If the body is refused, the
// shape is destroyed and cleared, so a failed build leaves neither behind and may be tried again.
void ZQComponentPhysics3D::buildBody() {
    if (!entity()) return;
    destroyCollisionShape(m_shape);
    m_shape = buildShape();
    if (!m_shape) return;
    btVector3 inertia(0, 0, 0);
    // Bullet treats a mass of 0 as immovable, which is what the static and kinematic types need.
    float mass = 0.0f;
    if (m_bodyType == kDynamic) {
        mass = m_mass;
        m_shape->calculateLocalInertia(mass, inertia);
    }
    // Passing this component as the motion state makes Bullet ask getWorldTransform for the
    // starting place, so the entity must already be in position.
    btRigidBody::btRigidBodyConstructionInfo info(mass, this, m_shape, inertia);
    info.m_linearDamping = m_linearDamping;
    info.m_angularDamping = m_angularDamping;
    info.m_friction = zqComponentValue<ZQAttributeFloat, float>(*this, "Friction", 0.5f);
    info.m_rollingFriction = 0.0f;
    info.m_restitution = zqComponentValue<ZQAttributeFloat, float>(*this, "Restitution", 0.0f);
    info.m_linearSleepingThreshold = 0.8f;
    info.m_angularSleepingThreshold = 1.0f;
    info.m_additionalDamping = false;
    m_body = zqbt::createRigidBody(info, ownerName());
    if (!m_body) {
        destroyCollisionShape(m_shape);
        m_shape = nullptr;
        return;
    }
    m_body->setUserPointer(&m_owner);
    setLinearFactor(zqComponentValue<ZQAttributeVector3D, cocos2d::Vec3>(*this, "Position Factor", cocos2d::Vec3(1, 1, 1)));
    setAngularFactor(zqComponentValue<ZQAttributeVector3D, cocos2d::Vec3>(*this, "Rotation Factor", cocos2d::Vec3(1, 1, 1)));
    addToWorld();
}

// A kinematic body counts as static here. One in collision group -2 gets kPhysicsBody, kStaticBody
// and kPlatform.
int ZQComponentPhysics3D::collisionGroupBits() const {
    int group = m_bodyType == kDynamic ? kPhysicsBody | kDynamicBody : kPhysicsBody | kStaticBody;
    for (size_t i = 0; i < 4; ++i)
        if (m_collisionGroup == kGroupNames[i].code) group |= kGroupBits[i];
    return group;
}

// Bullet lets two bodies meet when the group of each is in the mask of the other. By type, a
// dynamic body meets dynamic and static ones as well as sensors, while a static or kinematic one
// meets dynamic ones. A narrower affected asset replaces that mask instead of adding to it.
int ZQComponentPhysics3D::collisionMask() const {
    const int byType = m_bodyType == kDynamic ? kDynamicBody | kStaticBody | kSensor : kDynamicBody;
    switch (m_affectedAsset) {
        case zqaffected::kAll: return byType;
        case zqaffected::kNone: return 0;
        case zqaffected::kEnemy: return kEnemy;
        case zqaffected::kPlatform: return kPlatform;
        case zqaffected::kCoin: return kCoin;
        case zqaffected::kCharacter: return kCharacter;
        case zqaffected::kPath: return kPhysicsBody | kStaticBody;
        default: break;
    }
    if (m_affectedAsset > 0) {
        const int mask = zqAffectedAssetBodyMask(m_affectedAsset);
        return mask ? mask : byType;
    }
    return byType;
}

// Makes the entity a direct child of the scene without a visible jump. setWorldTransform writes
// the body's world place straight into the entity's local position, which is right under the scene
// but would be off by the parent's transform below another node.
void ZQComponentPhysics3D::moveUnderScene() {
    ZQEntityAssetCc* owner = entity();
    ZQScreenScene3D* scene = owner ? owner->screenScene() : nullptr;
    if (!scene || !owner->getParent() || owner->getParent() == scene) return;
    // Taken before the entity changes parent, because both transforms depend on the old chain of
    // nodes.
    const cocos2d::Mat4 world = owner->getNodeToWorldTransform();
    const cocos2d::Mat4 sceneInverse = scene->getNodeToWorldTransform().getInversed();
    const cocos2d::Mat4 inScene = sceneInverse * world;
    // Removal drops the parent's reference. Without this one the entity, and this component with
    // it, could be destroyed before the scene takes it.
    owner->retain();
    // Passing false keeps the entity's running actions and scheduled callbacks alive through the
    // change of parent.
    owner->removeFromParentAndCleanup(false);
    scene->addChild(owner);
    owner->release();
    cocos2d::Vec3 translation, scale;
    cocos2d::Quaternion rotation;
    inScene.decompose(&scale, &rotation, &translation);
    owner->setPosition3D(translation);
    owner->setRotationQuat(rotation);
    owner->setScaleX(scale.x);
    owner->setScaleY(scale.y);
    owner->setScaleZ(scale.z);
}

// Sets mass, flags and activation afresh for the current type before adding, because the same body
// may have been in the world as another type. It adds nothing while physics is off or the type is
// kNone, so reAdd then amounts to a removal.
void ZQComponentPhysics3D::addToWorld() {
    ZQEntityAssetCc* owner = entity();
    ZQDiscreteDynamicsWorld* world = owner ? owner->physicsWorld() : nullptr;
    if (!world || !m_body || !m_physicsOn || m_bodyType == kNoBody) return;
    const btVector3 zero(0, 0, 0);
    if (m_bodyType == kDynamic) {
        btVector3 inertia(0, 0, 0);
        m_shape->calculateLocalInertia(m_mass, inertia);
        zqbt::setMassProps(m_body, m_mass, inertia, ownerName());
        m_body->setCollisionFlags(0);
        // Forced, because Bullet's plain setter does not leave DISABLE_DEACTIVATION, which the
        // body may still carry from a kinematic or always active spell.
        m_body->forceActivationState(alwaysActive() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        moveUnderScene();
    } else if (m_bodyType == kKinematic) {
        m_body->setMassProps(0, zero);
        m_body->setCollisionFlags(isEnabled() ? btCollisionObject::CF_STATIC_OBJECT |
                                                    btCollisionObject::CF_KINEMATIC_OBJECT
                                              : btCollisionObject::CF_STATIC_OBJECT);
        // Bullet stops reading the motion state of a sleeping kinematic body; one that cannot fall
        // asleep keeps following its entity.
        m_body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        m_body->setMassProps(0, zero);
        m_body->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        m_body->forceActivationState(ACTIVE_TAG);
    }
    // The world-space inertia is derived from the mass just set and the body's present
    // orientation.
    m_body->updateInertiaTensor();
    // The sensor bit is added to whatever mask was chosen, so even kNone, whose mask is 0, still
    // admits sensors.
    world->addRigidBody(m_body, collisionGroupBits(), collisionMask() | kSensor);
    m_body->activate(false);
}

void ZQComponentPhysics3D::removeFromWorld() {
    ZQEntityAssetCc* owner = entity();
    ZQDiscreteDynamicsWorld* world = owner ? owner->physicsWorld() : nullptr;
    if (world && m_body && m_body->isInWorld()) world->removeRigidBody(m_body);
}

// Group and mask are handed over when a body is added, so a changed filter takes effect by taking
// the body out and putting it back.
void ZQComponentPhysics3D::reAdd() {
    ZQEntityAssetCc* owner = entity();
    if (!owner || !owner->physicsWorld() || !m_body) return;
    removeFromWorld();
    addToWorld();
}

void ZQComponentPhysics3D::getWorldTransform(btTransform& transform) const {
    ZQEntityAssetCc* owner = entity();
    transform = owner ? zqbt::toBt(owner->physicsTransform(false)) : btTransform::getIdentity();
}

void ZQComponentPhysics3D::setWorldTransform(const btTransform&) {
    // Called for every body that moved, after every step: the entity as the record keeps it.
    ZQEntityCc* owner = m_owner.physicsEntity;
    // While the component is disabled the entity's place is left to others, and the body does not
    // overwrite it.
    if (!isEnabled() || !owner || !m_body) return;
    // The body's own transform is used instead of the argument, which Bullet may have interpolated
    // between steps.
    const btTransform& t = m_body->getWorldTransform();
    const btVector3& o = t.getOrigin();
    // The reverse of the scaling into physics space: a body at 2 puts the entity at 100.
    owner->setPosition3D(cocos2d::Vec3(static_cast<float>(static_cast<double>(o.x()) * 50.0),
                                       static_cast<float>(static_cast<double>(o.y()) * 50.0),
                                       static_cast<float>(static_cast<double>(o.z()) * 50.0)));
    btQuaternion q;
    t.getBasis().getRotation(q);
    owner->setRotationQuat(zqbt::fromBt(q));
}

// Moves the body to the entity's place, then writes the body's transform back to the entity if the
// component is enabled. A refused transform ends the call before the entity is touched.
void ZQComponentPhysics3D::syncBodyTransform() {
    if (!m_body) return;
    btTransform transform;
    getWorldTransform(transform);
    if (!zqbt::setWorldTransform(m_body, transform, ownerName())) return;
    setWorldTransform(transform);
}

void ZQComponentPhysics3D::activateBody() {
    if (m_body) m_body->activate(true);
}

// Contacts are kept per entity, so further points with an entity already touched refresh the
// record without another signal.
void ZQComponentPhysics3D::onContact(const ZQBodyOwner* other, const btManifoldPoint* points, size_t count) {
    if (onKnownContact(other, points, count)) return;
    // Known to no one: a new contact.
    ZQEntityCc* otherEntity = other->physicsEntity;
    // With makeNew set, deliver creates the contact if need be and does not return null.
    Contact& contact = *deliver(otherEntity, true);
    if (points) contact.points.assign(points, points + count);
    // If the other entity is removed first, this callback ends the contact, so that m_contacts
    // keeps no pointer to it.
    otherEntity->removeCallbacks()[this] = [this](const ZQEntityCc* gone) {
        onEntityRemoved(const_cast<ZQEntityCc*>(gone));
    };
    // Sent last, when the contact and its removal callback are both in place for whatever the
    // signal sets off.
    emitCollide(true);
}

// Returns false just for an entity without a contact so far, which tells the caller to make a full
// delivery. A report with nothing to take counts as handled.
bool ZQComponentPhysics3D::onKnownContact(const ZQBodyOwner* other, const btManifoldPoint* points, size_t count) {
    // Nothing to take, now or in a full delivery (only a physics component's record names
    // an entity there).
    if (!other || !other->physicsEntity || count == 0) return true;
    Contact* known = deliver(other->physicsEntity, false);
    if (!known) return false;
    // A null points pointer with a count above 0 still marks the contact as held and keeps its
    // earlier points.
    if (points) known->points.assign(points, points + count);
    return true;
}

// Avoids the map lookup when contacts come in the same order step after step. After a round of A,
// B, C the order holds these three; the next A is compared with entry 0, B with entry 1 and C with
// entry 2. The same entity twice running skips even that comparison.
ZQComponentPhysics3D::Contact* ZQComponentPhysics3D::deliver(ZQEntityCc* other, bool makeNew) {
    if (other != m_lastDelivered.entity) {
        // Where the last round had it, in the round going on or, past its end, in the next.
        const size_t at = m_nextDelivery < m_delivered.size() ? m_nextDelivery : 0;
        if (at < m_delivered.size() && m_delivered[at].entity == other) {
            m_nextDelivery = at + 1;
            m_lastDelivered = m_delivered[at];
        } else if (!deliverOutOfOrder(other, makeNew)) {
            return nullptr;
        }
    }
    // Marks the contact as alive for the coming update. Marking it again changes nothing.
    m_held.insert(m_lastDelivered.slot);
    return m_lastDelivered.contact;
}

// Handles an entity that is not where the last round had it, and corrects the order on the way.
// With A, B, C stored and D arriving after A, D takes the place of B, and B then takes the place
// of C. Returns false, changing nothing, for an unknown entity when makeNew is false.
bool ZQComponentPhysics3D::deliverOutOfOrder(ZQEntityCc* other, bool makeNew) {
    size_t at = m_nextDelivery;
    // The first entity again, before the round's end: the next step's round begins.
    if (!m_delivered.empty() && m_delivered.front().entity == other) {
        m_nextDelivery = 1;
        m_lastDelivered = m_delivered.front();
        return true;
    }
    auto found = m_contacts.find(other);
    if (found == m_contacts.end()) {
        if (!makeNew) return false;
        found = m_contacts.try_emplace(other).first;
        // Slots are handed out in rising order and are not reused until update renumbers them.
        found->second.slot = m_nextSlot++;
    }
    const Delivered entry{other, &found->second, found->second.slot};
    m_lastDelivered = entry;
    m_nextDelivery = at + 1;
    // Past the end the order may grow up to a limit: with 3 contacts a new entry is appended while
    // there are fewer than 14.
    if (at < m_delivered.size()) {
        m_delivered[at] = entry;
    } else if (m_delivered.size() < 2 * m_contacts.size() + kSpareDeliveries) {
        m_delivered.push_back(entry);
    } else {
        // Rounds that never come back to their first entity: start the order again.
        m_delivered.assign(1, entry);
        m_nextDelivery = 1;
    }
    return true;
}

// Ends the contacts that were not reported since the last update. Slots are unique and m_held
// contains slots of existing contacts, so equal sizes mean that all of them were reported. With 10
// contacts the quick way out holds until more than 84 slots have been handed out.
void ZQComponentPhysics3D::update(float) {
    if (m_contacts.empty()) return;
    // Every contact delivered since the last update, as at rest: none ends, and unless
    // removals left too many slots unused, there is nothing to walk.
    if (m_held.size() == m_contacts.size() && m_nextSlot <= 2 * m_contacts.size() + kSpareSlots) {
        m_held.clear();
        return;
    }
    bool ended = false;
    size_t slot = 0;
    for (auto it = m_contacts.begin(); it != m_contacts.end();) {
        if (m_held.contains(it->second.slot)) {
            // Survivors are numbered from 0 again. If slots 5, 9 and 12 exist and 9 was not
            // reported, the others become 0 and 1, and the next new contact gets 2.
            it->second.slot = slot++;
            ++it;
            continue;
        }
        // The callback goes with the contact, or a later removal of that entity would still call
        // this component.
        it->first->removeCallbacks().erase(this);
        it = m_contacts.erase(it);
        ended = true;
    }
    m_nextSlot = slot;
    m_held.clear();
    // The entries name the slots of before.
    forgetDeliveryOrder();
    // One signal covers all the contacts that ended in this update, and it is sent once the lists
    // agree again.
    if (ended) emitCollide(false);
}

void ZQComponentPhysics3D::onEntityRemoved(ZQEntityCc* gone) {
    const auto found = m_contacts.find(gone);
    if (found == m_contacts.end()) return;
    // A slot left in m_held would spoil the size comparison in update, which relies on held slots
    // belonging to existing contacts.
    m_held.erase(found->second.slot);
    m_contacts.erase(found);
    forgetDeliveryOrder();
    emitCollide(false);
}

// The new type is stored before setPhysics runs, so that the call finds requested and current type
// equal and does not come back here. A real type switches physics on, while kNone leaves the
// switch as it is and reAdd takes the body out.
void ZQComponentPhysics3D::setBodyType(const std::string& type) {
    m_requestedType = type;
    if (type == m_bodyType) return;
    m_bodyType = type;
    setPhysics(type != kNoBody || m_physicsOn);
    reAdd();
}

// Does nothing for a repeated value or outside a physics world. Switching off sets the type to
// kNone but remembers the old one: a kDynamic body becomes kNone with kDynamic requested, and
// switching on restores it.
void ZQComponentPhysics3D::setPhysics(bool on) {
    ZQEntityAssetCc* owner = entity();
    if (on == m_physicsOn || !owner || !owner->physicsWorld()) return;
    // Stored before setBodyType is called below, so that the nested setPhysics sees no change and
    // returns.
    m_physicsOn = on;
    if (m_bodyType != kUnknown) {
        if (!on) {
            const std::string remembered = m_bodyType;
            if (remembered != kNoBody) setBodyType(kNoBody);
            // setBodyType has just overwritten the request with kNone, so the remembered type is
            // put back after it.
            m_requestedType = remembered;
        } else if (m_requestedType != kUnknown && m_requestedType != m_bodyType) {
            setBodyType(m_requestedType);
        }
    }
    // Before init just the switch and the types change; init then builds the body if physics is
    // on.
    if (!m_initialised) return;
    if (on) {
        if (m_body) {
            removeFromWorld();
            addToWorld();
        } else {
            buildBody();
            if (!m_body) m_physicsOn = false;
        }
    } else {
        removeFromWorld();
    }
}

// Swaps the shape under an existing body, for instance after the shape's type, mesh or scale
// changed. The old shape is destroyed last, because the body points at it until the new one, or
// null, is set.
void ZQComponentPhysics3D::rebuildShape() {
    if (!m_body) return;
    btCollisionShape* old = m_shape;
    m_shape = buildShape();
    if (m_shape) {
        m_shape->setUserPointer(&m_owner);
        // The inertia depends on the shape as well as on the mass, so a dynamic body needs it
        // worked out again.
        if (m_bodyType == kDynamic) {
            btVector3 inertia(0, 0, 0);
            m_shape->calculateLocalInertia(m_mass, inertia);
            zqbt::setMassProps(m_body, m_mass, inertia, ownerName());
        }
        m_body->setCollisionShape(m_shape);
    } else {
        setPhysics(false);
        // setPhysics returns early when physics is already off, so the body is taken out here too
        // before it loses its shape.
        removeFromWorld();
        m_body->setCollisionShape(nullptr);
    }
    destroyCollisionShape(old);
}

// A dynamic body that is switched off becomes kinematic: Bullet stops moving it, and
// setWorldTransform stops writing to the entity.
void ZQComponentPhysics3D::setEnabled(bool enabled) {
    if (enabled == isEnabled() || !m_body) return;
    ZQComponent::setEnabled(enabled);
    int flags = m_body->getCollisionFlags();
    if (enabled) flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    else flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    m_body->setCollisionFlags(flags);
}

void ZQComponentPhysics3D::setAffectedAsset(const std::string& name) {
    // A name missing from the table is treated as kNone.
    int code = zqaffected::kNone;
    for (const Named& named : kAffectedNames)
        if (name == named.name) code = named.code;
    if (code == m_affectedAsset) return;
    m_affectedAsset = code;
    reAdd();
}

// Filters by an asset's id instead of a named kind. collisionMask then turns the id into the bits
// of that asset's body type.
void ZQComponentPhysics3D::setAffectedAsset(const std::shared_ptr<ZQModel>& asset) {
    if (!asset || asset->id() == m_affectedAsset) return;
    m_affectedAsset = asset->id();
    reAdd();
}

// An affected asset given by id has no entry in the table and reads as kNone here;
// affectedAssetModel looks it up.
std::string ZQComponentPhysics3D::affectedAssetName() const {
    for (const Named& named : kAffectedNames)
        if (m_affectedAsset == named.code) return named.name;
    return kNoBody;
}

std::shared_ptr<ZQModel> ZQComponentPhysics3D::affectedAssetModel() const {
    if (m_affectedAsset == zqaffected::kNone) return nullptr;
    return ZQModelController::getInstance()->modelOfKindById<ZQModelAsset>(m_affectedAsset);
}

void ZQComponentPhysics3D::setCollisionGroup(const std::string& name) {
    // An unknown name clears the group to 0, so the body keeps just the bits of its type.
    int code = 0;
    for (const Named& named : kGroupNames)
        if (name == named.name) code = named.code;
    if (code == m_collisionGroup) return;
    m_collisionGroup = code;
    reAdd();
}

std::string ZQComponentPhysics3D::collisionGroupName() const {
    for (const Named& named : kGroupNames)
        if (m_collisionGroup == named.code) return named.name;
    return kNoBody;
}

void ZQComponentPhysics3D::setMass(float mass) {
    // NaN and negative masses become 0.
    mass = std::isnan(mass) ? 0.0f : std::max(mass, 0.0f);
    if (mass == m_mass) return;
    m_mass = mass;
    // For other types the mass is just remembered; addToWorld applies it when the body becomes
    // dynamic.
    if (m_body && m_bodyType == kDynamic) {
        btVector3 inertia(0, 0, 0);
        m_shape->calculateLocalInertia(mass, inertia);
        zqbt::setMassProps(m_body, mass, inertia, ownerName());
    }
}

// The value is kept in the field as well, so damping set before the body exists is used by
// buildBody. Bullet takes both dampings in one call, hence the angular one goes along unchanged.
void ZQComponentPhysics3D::setLinearDamping(float damping) {
    if (!clampDamping(damping)) return;
    m_linearDamping = damping;
    zqbt::setDamping(m_body, m_linearDamping, m_angularDamping, ownerName());
}

void ZQComponentPhysics3D::setAngularDamping(float damping) {
    if (!clampDamping(damping)) return;
    m_angularDamping = damping;
    zqbt::setDamping(m_body, m_linearDamping, m_angularDamping, ownerName());
}

// The factor scales forces and impulses per axis: 0 holds the body still along that axis and 1
// leaves it free.
void ZQComponentPhysics3D::setLinearFactor(const cocos2d::Vec3& factor) {
    zqbt::setLinearFactor(m_body, zqbt::toBt(factor), ownerName());
}
// Read from the body and not from a stored copy, so without a body the answer is a zero vector, as
// in the getters below.
cocos2d::Vec3 ZQComponentPhysics3D::linearFactor() const {
    return m_body ? zqbt::fromBt(m_body->getLinearFactor()) : cocos2d::Vec3();
}
void ZQComponentPhysics3D::setAngularFactor(const cocos2d::Vec3& factor) {
    zqbt::setAngularFactor(m_body, zqbt::toBt(factor), ownerName());
}
cocos2d::Vec3 ZQComponentPhysics3D::angularFactor() const {
    return m_body ? zqbt::fromBt(m_body->getAngularFactor()) : cocos2d::Vec3();
}
void ZQComponentPhysics3D::setLinearVelocity(const cocos2d::Vec3& velocity) {
    if (!m_body) return;
    // Bullet's setter does not wake a body, so a sleeping one would take the velocity and stay
    // where it is. Passing false leaves static and kinematic bodies as they are.
    m_body->activate(false);
    zqbt::setLinearVelocity(m_body, zqbt::toBt(velocity), ownerName());
}
cocos2d::Vec3 ZQComponentPhysics3D::linearVelocity() const {
    return m_body ? zqbt::fromBt(m_body->getLinearVelocity()) : cocos2d::Vec3();
}
void ZQComponentPhysics3D::setAngularVelocity(const cocos2d::Vec3& velocity) {
    if (!m_body) return;
    // Woken first for the same reason as in setLinearVelocity.
    m_body->activate(false);
    zqbt::setAngularVelocity(m_body, zqbt::toBt(velocity), ownerName());
}
cocos2d::Vec3 ZQComponentPhysics3D::angularVelocity() const {
    return m_body ? zqbt::fromBt(m_body->getAngularVelocity()) : cocos2d::Vec3();
}
void ZQComponentPhysics3D::setFriction(float friction) {
    zqbt::setFriction(m_body, friction, ownerName());
}
float ZQComponentPhysics3D::friction() const { return m_body ? m_body->getFriction() : 0.0f; }
void ZQComponentPhysics3D::setRestitution(float restitution) {
    zqbt::setRestitution(m_body, restitution, ownerName());
}
float ZQComponentPhysics3D::restitution() const { return m_body ? m_body->getRestitution() : 0.0f; }
void ZQComponentPhysics3D::setGravity(const cocos2d::Vec3& gravity) {
    zqbt::setGravity(m_body, zqbt::toBt(gravity), ownerName());
}
cocos2d::Vec3 ZQComponentPhysics3D::gravity() const {
    return m_body ? zqbt::fromBt(m_body->getGravity()) : cocos2d::Vec3();
}
// Forces gathered for the next step are dropped too, or they would set the body moving again.
void ZQComponentPhysics3D::clearVelocities() {
    if (!m_body) return;
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    m_body->clearForces();
}

// Takes the first mesh model with this name and keeps the present mesh if there is none. The
// body's shape does not change until rebuildShape runs.
void ZQComponentPhysics3D::setMeshByName(const std::string& name) {
    for (const auto& model : ZQModelController::getInstance()->modelsOfType<ZQModelMesh>())
        if (model->name() == name) {
            mesh = model;
            return;
        }
}
