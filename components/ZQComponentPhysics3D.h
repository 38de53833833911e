#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "components/ZQBitSet.h"
#include "engine/math/Quaternion.h"
#include "scene3d/ZQComponent.h"
#include "scene3d/physics/ZQBullet.h"
#include "scene3d/physics/ZQCollisionGroup.h"
#include "scene3d/physics/ZQContactListener.h"

class ZQModelMesh;

// A rigid body for a placed 3D asset, in its scene's physics world. It is also the body's
// motion state: the body starts at the entity's transform and moves the entity after each
// step (positions x 50 into scene units). Contacts with other physics bodies come in after
// each step; "Collide" says true when an entity starts touching and false once, at the next
// update, when those that touched stop (or at once when one is destroyed). "Created" says
// true when the component starts. Body types: "kNone" (no body), "kStatic", "kDynamic",
// "kKinematic"; any other text is static. Scripts see it as "ComponentPhysics3D".
class ZQComponentPhysics3D : public ZQComponent, public btMotionState, public ZQBodyContactListener {
public:
    ZQComponentPhysics3D();
    ~ZQComponentPhysics3D() override;

    void update(float dt) override;
    void init() override;
    void start() override;
    void setEnabled(bool enabled) override;
    void attach(ZQCompound* compound) override;

    void getWorldTransform(btTransform& transform) const override;
    void setWorldTransform(const btTransform& transform) override;

    btRigidBody* rigidBody() const override { return m_body; }
    btCollisionShape* collisionShape() const { return m_shape; }
    const ZQBodyOwner& bodyOwner() const { return m_owner; }
    std::string bodyType() const { return m_bodyType; }
    // Moves the body to the entity (after a script moved a dynamic body's entity).
    void syncBodyTransform();
    void activateBody();
    // A contact manifold of this body with another object, as the scene collected it
    // after a step; a count of 0 means no contact.
    void onContact(const ZQBodyOwner* other, const btManifoldPoint* points, size_t count) override;
    bool onKnownContact(const ZQBodyOwner* other, const btManifoldPoint* points, size_t count) override;

    // Lets go of the entities in contact without a word: the scene goes, and its entities
    // with it.
    void forgetContacts() override;
    ZQComponent* listeningComponent() override { return this; }

    void setBodyType(const std::string& type);
    void setPhysics(bool on);
    bool isPhysics() const { return m_physicsOn; }
    // The entity's model name, for log lines.
    std::string ownerName() const;
    void rebuildShape();
    void setAffectedAsset(const std::string& name);
    void setAffectedAsset(const std::shared_ptr<ZQModel>& asset);
    int affectedAsset() const override { return m_affectedAsset; }
    std::string affectedAssetName() const;
    std::shared_ptr<ZQModel> affectedAssetModel() const;
    void setCollisionGroup(const std::string& name);
    std::string collisionGroupName() const;
    // The broadphase mask the body is added with, before the sensor bit.
    int collisionMask() const;
    int collisionGroupBits() const;

    void setMass(float mass);
    float mass() const { return m_mass; }
    // Clamped into 0 .. 1; NaN is refused.
    void setLinearDamping(float damping);
    float linearDamping() const { return m_linearDamping; }
    void setAngularDamping(float damping);
    float angularDamping() const { return m_angularDamping; }
    void setLinearFactor(const cocos2d::Vec3& factor);
    cocos2d::Vec3 linearFactor() const;
    void setAngularFactor(const cocos2d::Vec3& factor);
    cocos2d::Vec3 angularFactor() const;
    void setLinearVelocity(const cocos2d::Vec3& velocity);
    cocos2d::Vec3 linearVelocity() const;
    void setAngularVelocity(const cocos2d::Vec3& velocity);
    cocos2d::Vec3 angularVelocity() const;
    void setFriction(float friction);
    float friction() const;
    void setRestitution(float restitution);
    float restitution() const;
    void setGravity(const cocos2d::Vec3& gravity);
    cocos2d::Vec3 gravity() const;
    void clearVelocities();
    void setMeshByName(const std::string& name);
    void emitCreated(bool value);

    // The shape settings; a change takes effect at the next rebuildShape or body build.
    std::string shapeType;
    cocos2d::Vec3 shapePosition;
    cocos2d::Quaternion shapeRotation;
    cocos2d::Vec3 shapeScale{1.0f, 1.0f, 1.0f};
    std::shared_ptr<ZQModelMesh> mesh;

    // An entity in contact: the points of the last step it moved in, and its number among
    // the contacts, by which the component marks it delivered.
    struct Contact {
        std::vector<btManifoldPoint> points;
        size_t slot = 0;
    };
    // Entities in contact at the last step.
    const std::unordered_map<ZQEntityCc*, Contact>& contacts() const { return m_contacts; }

private:
    btCollisionShape* buildShape() const;
    void buildBody();
    void addToWorld();
    void removeFromWorld();
    void reAdd();
    void moveUnderScene();
    void onEntityRemoved(ZQEntityCc* entity);
    void emitCollide(bool value);
    bool alwaysActive() const;

    // A scene at rest hands every resting contact over at every step, in the same order
    // step after step: the entries delivered last time, in their order, let the next
    // step's deliveries find theirs without a lookup, and a body touching one other (a crate
    // on the floor) finds it as the one delivered last. An entry is used only when it names
    // the delivered entity; a removal from the map, or slots numbered afresh, clear them all.
    struct Delivered {
        ZQEntityCc* entity = nullptr;
        Contact* contact = nullptr;
        size_t slot = 0;
    };
    // What the hand-over after every step reads and writes of the component, first of its
    // fields and so beside the listener's table pointer: the record the bodies point to, the
    // contact delivered last, the slots delivered since the last update (one that was not
    // ends its contact), the order of deliveries. In a scene of many bodies every cache line
    // of these is a miss of its own; the contacts' own nodes are reached only for points.
    ZQBodyOwner m_owner;
    Delivered m_lastDelivered;
    ZQBitSet m_held;
    std::vector<Delivered> m_delivered;
    size_t m_nextDelivery = 0;
    btRigidBody* m_body = nullptr;
    btCollisionShape* m_shape = nullptr;
    bool m_initialised = false;
    bool m_physicsOn = false;
    std::string m_bodyType = "kUnknown";
    std::string m_requestedType = "kUnknown";
    int m_affectedAsset = zqaffected::kNone;
    float m_mass = 0.0f;
    int m_collisionGroup = 0;
    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.0f;
    // Keyed by the entity base: a removal callback comes when only that part is left.
    std::unordered_map<ZQEntityCc*, Contact> m_contacts;
    // The slot the next new contact takes; slots are numbered afresh when an update walks
    // the contacts.
    size_t m_nextSlot = 0;
    // The contact with `other`, made when there was none, marked delivered and kept as the
    // one delivered last; with `makeNew` false, null instead of making one. Looked for as
    // the one delivered last, then where the order of the last round has it, and only then
    // out of that order, which places it there (false when there is none to deliver).
    Contact* deliver(ZQEntityCc* other, bool makeNew);
    bool deliverOutOfOrder(ZQEntityCc* other, bool makeNew);
    void forgetDeliveryOrder();
};

// An "Affected Asset" text as a code: "kNone" is none; otherwise the decimal number it
// starts with (after white space), 0 (all) when it starts with none or overflows.
int zqParseAffectedAsset(const std::string& text);
// The mask that bodies of an asset's physics model give a sensor or body filtering for it:
// 10 for static and kinematic, 9 for dynamic; 0 when the id names no asset with a body.
int zqAffectedAssetBodyMask(int assetId);
