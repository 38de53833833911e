/*
 * Holds the settings of a placed unit and keeps them consistent as its object type and children
 * change. Its own attributes are declared in one table and reached through bound member pointers,
 * while pictures and sounds are read from the linked obstacle asset. A change of "Object Type"
 * arrives in notifyAttributeChanged(), which applies the matching row of kUnitPresets through the
 * ordinary setters. The child hooks alone set the links to the wake-up and spawner components, and
 * the component getters fall back to fixed values while a link is empty.
 */
#include "schema/ZQModelObjectAssetUnit.h"

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelComponentSpawner.h"
#include "schema/ZQModelComponentWakeup.h"

namespace {

// Stands in for both the "Wake Up" and the "Sleep" text, so sleepMode() also answers "kNoWakeup"
// without a component.
constexpr const char* kUnitNoWakeup = "kNoWakeup";
constexpr float kUnitSpawnerValueWithoutSpawner = 1.0f;

// What choosing an object type sets, in the order it is set.
struct UnitPresetStep {
    // The attribute's declared name, used as a lookup key: it must match the text in
    // attributeTable() exactly, or the step is skipped silently.
    const char* attribute;
    const char* text;
};
// Every row must fill all three steps. A shorter row would still compile but leave null names and
// texts, which the loop in applyObjectTypePreset() would pass on.
struct UnitPreset {
    const char* objectType;
    UnitPresetStep steps[3];
    // Bullets also get a horizontal velocity and stop turning.
    bool bullet;
    // Read only when the bullet flag is true; the other rows carry 0 as filler and leave the
    // velocities alone.
    float bulletVelocityX;
};

// Rows are found by comparing objectType with the attribute's value, so each type needs just one
// row. The steps run in the order written: "kPhysicsObjectType" sets its movement type first, the
// other rows their collision type.
const UnitPreset kUnitPresets[] = {
    {"kDecorationObjectType",
     {{"Collision Type", "kNoCollision"}, {"Destroy Type", "kDestroyNo"}, {"Movement Type", "kMovementLinear"}},
     false, 0.0f},
    {"kPlatformObjectType",
     {{"Collision Type", "kCharacterCollision"}, {"Destroy Type", "kDestroyNo"}, {"Movement Type", "kMovementLinear"}},
     false, 0.0f},
    {"kPhysicsObjectType",
     {{"Movement Type", "kMovementPhysics"}, {"Collision Type", "kCharacterCollision"}, {"Destroy Type", "kDestroyNo"}},
     false, 0.0f},
    {"kEnemyObjectType",
     {{"Collision Type", "kCharacterCollision"},
      {"Destroy Type", "kDestroyCollision"},
      {"Movement Type", "kMovementLinear"}},
     false, 0.0f},
    {"kBulletObjectType",
     {{"Collision Type", "kNoCollision"}, {"Destroy Type", "kDestroyCollision"}, {"Movement Type", "kMovementLinear"}},
     true, -20.0f},
    {"kBulletCharacterObjectType",
     {{"Collision Type", "kNoCollision"},
      {"Destroy Type", "kDestroyEnemyCollision"},
      {"Movement Type", "kMovementLinear"}},
     true, 20.0f},
    {"kWheelObjectType",
     {{"Collision Type", "kCharacterCollision"}, {"Destroy Type", "kDestroyNo"}, {"Movement Type", "kMovementPhysics"}},
     false, 0.0f},
};

}  // namespace

const ZQAttributeTable& ZQBaseModelObjectAssetUnit::attributeTable() {
    using C = ZQBaseModelObjectAssetUnit;
    // Built on the first call and shared by all units; it stores member pointers, not addresses
    // inside one object, so both constructors can use it.
    static const ZQAttributeTable table = {
        zqattr::option("Object Type").bind(&C::m_objectType),
        zqattr::option("Movement Type").bind(&C::m_movementType),
        zqattr::point("Linear Velocity").withFlags(1).bind(&C::m_linearVelocity),
        zqattr::real("Angular Velocity").withFlags(1).bind(&C::m_angularVelocity),
        zqattr::option("Collision Type").bind(&C::m_collisionType),
        zqattr::option("Destroy Type").bind(&C::m_destroyType),
    };
    return table;
}

ZQBaseModelObjectAssetUnit::ZQBaseModelObjectAssetUnit(const std::string& name) : ZQModelObjectAsset(name) {
    declareAttributes(this, attributeTable());
    // The two types lead the unit's attribute list, before "Name": they are listed and
    // packed first.
    removeAttribute(m_objectType);
    // The order of these calls matters: the object type has to be at index 0 before the movement
    // type goes in at index 1.
    addAttribute(m_objectType, 0);
    removeAttribute(m_movementType);
    addAttribute(m_movementType, 1);
}

// The component links are left out of the initialiser list, so they start empty and the copy never
// refers to the source's wake-up or spawner component.
ZQBaseModelObjectAssetUnit::ZQBaseModelObjectAssetUnit(const ZQBaseModelObjectAssetUnit& source)
    : ZQModelObjectAsset(source) {
    bindAttributes(this, attributeTable());
}

// The getters below need no check of their own for a missing obstacle, because fromAsset() covers
// that case.
std::shared_ptr<ZQModelAssetObstacle> ZQBaseModelObjectAssetUnit::obstacleAsset() const {
    return ZQModelAssetObstacle::castFrom(asset());
}

using UnitObstacle = ZQModelAssetObstacle;

std::shared_ptr<ZQModelAnimation> ZQBaseModelObjectAssetUnit::idleAnimation() const {
    return fromAsset<UnitObstacle>(&UnitObstacle::idleAnimation);
}
std::shared_ptr<ZQModelAnimation> ZQBaseModelObjectAssetUnit::defeatedAnimation() const {
    return fromAsset<UnitObstacle>(&UnitObstacle::defeatedAnimation);
}
std::shared_ptr<ZQModelSound> ZQBaseModelObjectAssetUnit::deathSound() const {
    return fromAsset<UnitObstacle>(&UnitObstacle::deathSound);
}
std::shared_ptr<ZQModelSound> ZQBaseModelObjectAssetUnit::wakeUpSound() const {
    return fromAsset<UnitObstacle>(&UnitObstacle::wakeUpSound);
}
std::shared_ptr<ZQModelSound> ZQBaseModelObjectAssetUnit::idleSound() const {
    return fromAsset<UnitObstacle>(&UnitObstacle::idleSound);
}

const std::string& ZQBaseModelObjectAssetUnit::objectType() const { return m_objectType->value(); }
const std::string& ZQBaseModelObjectAssetUnit::movementType() const { return m_movementType->value(); }
const std::string& ZQBaseModelObjectAssetUnit::collisionType() const { return m_collisionType->value(); }
const std::string& ZQBaseModelObjectAssetUnit::destroyType() const { return m_destroyType->value(); }
const cocos2d::Vec2& ZQBaseModelObjectAssetUnit::linearVelocity() const { return m_linearVelocity->value(); }
const cocos2d::Vec2& ZQBaseModelObjectAssetUnit::linearVelocityVariance() const {
    return m_linearVelocity->variableValue();
}
float ZQBaseModelObjectAssetUnit::angularVelocity() const { return m_angularVelocity->value(); }
float ZQBaseModelObjectAssetUnit::angularVelocityVariance() const { return m_angularVelocity->variableValue(); }

void ZQBaseModelObjectAssetUnit::setMovementType(const std::string& type) { m_movementType->setValue(type); }
void ZQBaseModelObjectAssetUnit::setCollisionType(const std::string& type) { m_collisionType->setValue(type); }
void ZQBaseModelObjectAssetUnit::setDestroyType(const std::string& type) { m_destroyType->setValue(type); }
void ZQBaseModelObjectAssetUnit::setLinearVelocity(const cocos2d::Vec2& velocity) {
    m_linearVelocity->setValue(velocity);
}
// Hands the silent flag to the attribute, whereas the overload above leaves it at the setter's
// default.
void ZQBaseModelObjectAssetUnit::setLinearVelocity(float x, float y, bool silent) {
    m_linearVelocity->setValue(cocos2d::Vec2(x, y), silent);
}

// Wake-up and spawner components ---------------------------------------------------------

float ZQBaseModelObjectAssetUnit::wakeupValue(const char* name) const {
    // Two things can be missing, the component and the named attribute of exactly this type; both
    // end in 0.
    auto* attribute = m_wakeup ? m_wakeup->exactAttribute<ZQAttributeFloat>(name) : nullptr;
    return attribute ? attribute->value() : 0.0f;
}

std::string ZQBaseModelObjectAssetUnit::wakeupText(const char* name) const {
    auto* attribute = m_wakeup ? m_wakeup->exactAttribute<ZQAttributeStringList>(name) : nullptr;
    return attribute ? attribute->value() : kUnitNoWakeup;
}

std::string ZQBaseModelObjectAssetUnit::wakeUpMode() const { return wakeupText("Wake Up"); }
float ZQBaseModelObjectAssetUnit::wakeupDistance() const { return wakeupValue("Wakeup Distance"); }
std::string ZQBaseModelObjectAssetUnit::sleepMode() const { return wakeupText("Sleep"); }
float ZQBaseModelObjectAssetUnit::sleepDistance() const { return wakeupValue("Sleep Distance"); }

// With a spawner, two calls in a row may give different numbers, so a caller that needs one value
// for several steps must keep it.
float ZQBaseModelObjectAssetUnit::spawnerValue() const {
    return m_spawner ? m_spawner->randomSpawnRate() : kUnitSpawnerValueWithoutSpawner;
}

std::string ZQBaseModelObjectAssetUnit::spawnAction() const { return m_spawner ? m_spawner->spawnAction() : ""; }

void ZQBaseModelObjectAssetUnit::setSpawnAction(const std::string& action) {
    if (m_spawner) m_spawner->setSpawnAction(action);
}

void ZQBaseModelObjectAssetUnit::setSpawnRate(float rate) {
    if (m_spawner) m_spawner->setSpawnRate(rate);
}

// Safe to repeat: enabling with a spawner linked adds no second one, and disabling without one
// does nothing.
void ZQBaseModelObjectAssetUnit::setSpawnerEnabled(bool enabled) {
    if (!enabled) {
        // The removal hook clears the link, which may hold the spawner's last reference.
        std::shared_ptr<ZQModel> spawner = m_spawner;
        if (spawner) removeChild(spawner, false);
        return;
    }
    // m_spawner is not set here; notifyChildAdded() links the new child once it is attached.
    if (!hasSpawner()) addChild(ZQModelController::getInstance()->createRegisteredModel<ZQModelComponentSpawner>("Spawner"), false);
}

// Notifications --------------------------------------------------------------------------

void ZQBaseModelObjectAssetUnit::notifyAttributeChanged(ZQBaseAttribute* attribute, int kind) {
    ZQModelObjectAsset::notifyAttributeChanged(attribute, kind);
    // Compares the pointer, not the name. The null check keeps a null attribute from matching
    // m_objectType while that is still unbound. The preset writes only other attributes, so their
    // notifications do not start the preset again.
    if (attribute && attribute == m_objectType) applyObjectTypePreset();
}

void ZQBaseModelObjectAssetUnit::applyObjectTypePreset() {
    // For example, "kBulletObjectType" sets "kNoCollision", "kDestroyCollision" and
    // "kMovementLinear", then the velocity (-20, 0) and angular velocity 0;
    // "kBulletCharacterObjectType" gets (20, 0). A type without a row falls out of the loop and
    // changes nothing.
    for (const UnitPreset& preset : kUnitPresets) {
        if (m_objectType->value() != preset.objectType) continue;
        for (const UnitPresetStep& step : preset.steps)
            if (auto* attribute = exactAttribute<ZQAttributeStringList>(step.attribute)) attribute->setValue(step.text);
        if (preset.bullet) {
            setLinearVelocity(cocos2d::Vec2(preset.bulletVelocityX, 0.0f));
            m_angularVelocity->setValue(0.0f);
        }
        return;
    }
}

void ZQBaseModelObjectAssetUnit::notifyChildAdded(const std::shared_ptr<ZQModel>& child) {
    ZQModelObjectAsset::notifyChildAdded(child);
    // The latest component of a kind wins: adding a second spawner moves the link to it. Other
    // children match neither cast and leave both links as they are.
    if (auto wakeup = ZQModelComponentWakeup::castFrom(child)) m_wakeup = wakeup;
    else if (auto spawner = ZQModelComponentSpawner::castFrom(child)) m_spawner = spawner;
}

void ZQBaseModelObjectAssetUnit::notifyChildRemoved(const std::shared_ptr<ZQModel>& child) {
    ZQModelObjectAsset::notifyChildRemoved(child);
    // Only the linked component clears its link. If two spawners were added, removing the first
    // leaves the link to the second.
    if (child && child == m_wakeup) m_wakeup.reset();
    else if (child && child == m_spawner) m_spawner.reset();
}

// Drops both links whatever the value is; they are filled again only when notifyChildAdded() sees
// the components, and until then the getters give their fallbacks.
void ZQBaseModelObjectAssetUnit::notifyChildChanged(int value) {
    ZQModelObjectAsset::notifyChildChanged(value);
    m_wakeup.reset();
    m_spawner.reset();
}
