#pragma once

// The numbers Bullet can take, and the calls that hand numbers of game data to it. Bullet
// does not assert in its release build, but a position, size or speed that is not a finite
// number spreads through its solver and broadphase into every body it touches, and sizes
// beyond the float range overflow its inertia. What fails these checks never reaches Bullet:
// at creation the object is left out of the world (or the scene's physics does not start),
// later a refused value leaves the body as it was. Each refusal writes a log line naming
// the model, once per model and kind of value.
#include <string>

#include "scene3d/physics/ZQBullet.h"

namespace zqbt {

// In physics units (one is 50 scene units): a body or a mesh corner within 10,000 km of the
// origin, a shape at most 1,000 km across and as far from its body, speeds of at most 1,000 km (or a million
// radians) a second, masses of at most a billion, gravities, frictions, restitutions,
// dampings and factors of at most a million in size, a time warp of at most 1,000.
constexpr float kMaxPosition = 1.0e7f;
constexpr float kMaxShapeSize = 1.0e6f;
constexpr float kMaxSpeed = 1.0e6f;
constexpr float kMaxMass = 1.0e9f;
constexpr float kMaxQuantity = 1.0e6f;
constexpr float kMaxTimeWarp = 1.0e3f;
// A hinge motor's impulse per step, as much as a billion mass units turned at the top speed.
constexpr float kMaxImpulse = 1.0e15f;

// A finite number (each one of a vector or transform) no larger than `limit` in size.
bool usable(float value, float limit);
bool usable(const btVector3& value, float limit);
bool usable(const btTransform& transform, float limit);

// Why Bullet cannot take a shape of that size, offset and turn (for a log line), or null.
const char* shapeRefusal(const cocos2d::Vec3& size, const cocos2d::Vec3& offset, const cocos2d::Quaternion& rotation);
// Why Bullet cannot take the scene's gravity and time warp, or null: its physics then does
// not start.
const char* worldRefusal(const cocos2d::Vec3& gravity, float timeWarp);

// Log lines of refusals, once per model and kind in the current scene's physics.
void reportLeftOut(const std::string& model, const char* why);
void forgetReportedRefusals();

// A rigid body of the construction info, or null with a log line naming `model`.
btRigidBody* createRigidBody(const btRigidBody::btRigidBodyConstructionInfo& info, const std::string& model);

// Changes of a body: a value Bullet cannot take leaves it as it was, with a log line naming
// `model`. False when refused.
bool setLinearVelocity(btRigidBody* body, const btVector3& velocity, const std::string& model);
bool setAngularVelocity(btRigidBody* body, const btVector3& velocity, const std::string& model);
bool setWorldTransform(btCollisionObject* object, const btTransform& transform, const std::string& model);
bool setMassProps(btRigidBody* body, float mass, const btVector3& inertia, const std::string& model);
bool setDamping(btRigidBody* body, float linear, float angular, const std::string& model);
bool setFriction(btRigidBody* body, float friction, const std::string& model);
bool setRestitution(btRigidBody* body, float restitution, const std::string& model);
bool setGravity(btRigidBody* body, const btVector3& gravity, const std::string& model);
bool setLinearFactor(btRigidBody* body, const btVector3& factor, const std::string& model);
bool setAngularFactor(btRigidBody* body, const btVector3& factor, const std::string& model);
bool setMotorTargetVelocity(btHingeConstraint* hinge, float velocity, const std::string& model);
bool setMaxMotorImpulse(btHingeConstraint* hinge, float impulse, const std::string& model);

// Why Bullet cannot take a joint at that point (for a log line; the joint is then left out),
// or null.
const char* jointRefusal(const btVector3& pivot);

}  // namespace zqbt
