#pragma once

class ZQBodyContactListener;
class ZQEntityCc;
class ZQSensorContactListener;

namespace cocos2d {
class Node;
}

// Broadphase group and mask bits of the 3D physics world.
enum ZQCollisionGroup : int {
    kDynamicBody = 1,   // bodies of type "kDynamic"
    kStaticBody = 2,    // every other body type; "kGround" in script filters
    kSensor = 4,        // collision components' ghost objects
    kPhysicsBody = 8,   // every rigid body of a physics component; in a mask: filter by affected asset
    kEnemy = 16,        // collision group -1
    kPlatform = 32,     // -2
    kCoin = 64,         // -3
    kCharacter = 128,   // -4
};

// Affected-asset codes of the 3D physics and collision components; positive values are
// asset model ids.
namespace zqaffected {
constexpr int kAll = 0;
constexpr int kEnemy = -1;
constexpr int kPlatform = -2;
constexpr int kCoin = -3;
constexpr int kCharacter = -4;
constexpr int kPath = -5;
constexpr int kNone = -2147483647 - 1;
}  // namespace zqaffected

// What every collision object of the 3D world points to as its user pointer: who made it.
// Exactly one of the first four fields is set. The record is a field of its maker, so it
// lives as long as the object. A level-path piece names its node, the ground its entity.
struct ZQBodyOwner {
    // A collision component's sensor.
    ZQSensorContactListener* collision = nullptr;
    // A physics component's rigid body.
    ZQBodyContactListener* physics = nullptr;
    cocos2d::Node* node = nullptr;
    ZQEntityCc* entity = nullptr;
    // With `physics`: the entity whose compound holds that component (null for none), set
    // as the component joins it. Every step hands each manifold over to both of its sides,
    // and a receiver keys its contacts by the other side's entity: read here, from the
    // record the hand-over holds already, it costs no walk through the other component and
    // its compound, each a cache miss in a scene of many bodies.
    ZQEntityCc* physicsEntity = nullptr;
};

namespace zqbt {
inline const ZQBodyOwner* ownerOf(const void* userPointer) { return static_cast<const ZQBodyOwner*>(userPointer); }
}  // namespace zqbt
