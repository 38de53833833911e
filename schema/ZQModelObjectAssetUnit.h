#pragma once

#include <memory>
#include <string>

#include "engine/math/Vec2.h"
#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectAsset.h"

class ZQAttributeFloat;
class ZQAttributePoint;
class ZQAttributeStringList;
class ZQModelAnimation;
class ZQModelAssetObstacle;
class ZQModelComponentSpawner;
class ZQModelComponentWakeup;
class ZQModelSound;

// An obstacle, enemy, platform, physics object, wheel or bullet placed in a 2D world: how
// it moves, what it collides with and when it is destroyed. Choosing an "Object Type"
// fills in the matching movement, collision and destroy types. A wake-up component and a
// spawner component among its children say when it wakes and sleeps and what it spawns;
// the unit keeps a link to each.
class ZQBaseModelObjectAssetUnit : public ZQModelObjectAsset {
public:
    explicit ZQBaseModelObjectAssetUnit(const std::string& name);
    // The copy finds its components again as its children are attached.
    ZQBaseModelObjectAssetUnit(const ZQBaseModelObjectAssetUnit& source);

    // The linked asset when its class is exactly the obstacle asset's, and what that
    // obstacle holds (empty without one).
    std::shared_ptr<ZQModelAssetObstacle> obstacleAsset() const;
    std::shared_ptr<ZQModelAnimation> idleAnimation() const;
    std::shared_ptr<ZQModelAnimation> defeatedAnimation() const;
    std::shared_ptr<ZQModelSound> deathSound() const;
    std::shared_ptr<ZQModelSound> wakeUpSound() const;
    std::shared_ptr<ZQModelSound> idleSound() const override;

    const std::string& objectType() const;
    const std::string& movementType() const;
    const std::string& collisionType() const;
    const std::string& destroyType() const;
    const cocos2d::Vec2& linearVelocity() const;
    const cocos2d::Vec2& linearVelocityVariance() const;
    float angularVelocity() const;
    float angularVelocityVariance() const;

    // Each through the attribute's setter: clamped, reported only when changed.
    void setMovementType(const std::string& type);
    void setCollisionType(const std::string& type);
    void setDestroyType(const std::string& type);
    void setLinearVelocity(const cocos2d::Vec2& velocity);
    void setLinearVelocity(float x, float y, bool silent);

    // The wake-up component's values; "kNoWakeup" and 0 without one.
    std::string wakeUpMode() const;
    float wakeupDistance() const;
    std::string sleepMode() const;
    float sleepDistance() const;

    bool hasSpawner() const override { return m_spawner != nullptr; }
    // One draw of the spawner's "Spawn Rate" with its spread; 1 without a spawner.
    float spawnerValue() const override;
    // The spawner's "Spawn Action"; empty without a spawner.
    std::string spawnAction() const;
    // These change the spawner when there is one, else nothing.
    void setSpawnAction(const std::string& action);
    void setSpawnRate(float rate);
    // Adds a registered spawner child when there is none, or removes the spawner.
    void setSpawnerEnabled(bool enabled);

    void notifyAttributeChanged(ZQBaseAttribute* attribute, int kind) override;
    void notifyChildAdded(const std::shared_ptr<ZQModel>& child) override;
    void notifyChildRemoved(const std::shared_ptr<ZQModel>& child) override;
    void notifyChildChanged(int value) override;

private:
    static const ZQAttributeTable& attributeTable();
    // The movement, collision and destroy types (and a bullet's velocities) of the
    // current "Object Type", when it is one of the known types.
    void applyObjectTypePreset();
    float wakeupValue(const char* name) const;
    std::string wakeupText(const char* name) const;

    ZQAttributeStringList* m_objectType = nullptr;
    ZQAttributeStringList* m_movementType = nullptr;
    ZQAttributePoint* m_linearVelocity = nullptr;
    ZQAttributeFloat* m_angularVelocity = nullptr;
    ZQAttributeStringList* m_collisionType = nullptr;
    ZQAttributeStringList* m_destroyType = nullptr;
    std::shared_ptr<ZQModelComponentWakeup> m_wakeup;
    std::shared_ptr<ZQModelComponentSpawner> m_spawner;
};

class ZQModelObjectAssetUnit : public ZQBaseModelObjectAssetUnit {
    ZQ_MODEL_IDENTITY(ZQModelObjectAssetUnit, ZQBaseModelObjectAssetUnit)

public:
    explicit ZQModelObjectAssetUnit(const std::string& name) : ZQBaseModelObjectAssetUnit(name) {}
    ZQModelObjectAssetUnit(const ZQModelObjectAssetUnit& source) = default;
    static std::shared_ptr<ZQModelObjectAssetUnit> create(const std::string& name = "") {
        return zqMakeModel<ZQModelObjectAssetUnit>(name);
    }
};
