#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/math/Quaternion.h"
#include "scene3d/ZQComponent.h"
#include "scene3d/physics/ZQBullet.h"
#include "scene3d/physics/ZQCollisionGroup.h"
#include "scene3d/physics/ZQContactListener.h"

class ZQModelMesh;

// A collision sensor on a placed 3D asset: a ghost object that follows the entity, meets
// what "Affected Asset" selects and pushes nothing away. "Collide" says true each time a
// new entity starts touching it, and false once when, after a step without any contact,
// the entities that touched it are dropped (or when one of them is destroyed). Enabled
// means: the sensor is in the world. Scripts see it as "ComponentCollision".
class ZQComponentCollision : public ZQComponent, public ZQSensorContactListener {
public:
    ZQComponentCollision();
    ~ZQComponentCollision() override;

    void update(float dt) override;
    void init() override;
    void setEnabled(bool enabled) override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;

    // Another object touched the sensor in the last step.
    void onContact(const ZQBodyOwner* other) override;

    // Lets go of the entities in contact without a word: the scene goes, and its entities
    // with it.
    void forgetContacts() override { dropAllContacts(); }
    ZQComponent* listeningComponent() override { return this; }

    void setAffectedAssetByName(const std::string& name);
    void setAffectedAssetModel(const std::shared_ptr<ZQModel>& asset);
    int affectedAsset() const override { return m_affectedAsset; }
    std::string affectedAssetName() const;
    std::shared_ptr<ZQModel> affectedAssetModel() const;
    void setMeshByName(const std::string& name);
    void rebuildShape();

    ZQEntityCc* lastContact() const { return m_lastContact; }
    const std::set<ZQEntityCc*>& contacts() const { return m_contacts; }
    btPairCachingGhostObject* ghost() const { return m_ghost; }
    const ZQBodyOwner& bodyOwner() const { return m_owner; }
    int mask() const { return m_mask; }

    std::string shapeType;
    cocos2d::Vec3 shapePosition;
    cocos2d::Quaternion shapeRotation;
    cocos2d::Vec3 shapeScale{1.0f, 1.0f, 1.0f};
    std::shared_ptr<ZQModelMesh> mesh;

private:
    btCollisionShape* buildShape() const;
    // The entity's model name, for log lines.
    std::string ownerName() const;
    // The mask for the affected asset; 0 keeps the sensor out of the world.
    int maskForAffectedAsset() const;
    void placeGhost();
    void dropAllContacts();
    void onEntityRemoved(ZQEntityCc* entity);
    void emitCollide(bool value);
    bool fixedRotation() const;

    std::set<ZQEntityCc*> m_contacts;
    std::set<ZQEntityCc*> m_contactsThisStep;
    ZQEntityCc* m_lastContact = nullptr;
    bool m_contactLost = false;
    int m_affectedAsset = zqaffected::kNone;
    btPairCachingGhostObject* m_ghost = nullptr;
    ZQBodyOwner m_owner;
    int m_mask = 0;
};
