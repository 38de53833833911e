/*
 * Checks numbers of game data before Bullet gets them. The refusal functions for shapes, worlds
 * and joints only return a reason text, or null, and leave the logging to their caller;
 * createRigidBody logs by itself and returns null. The setters all run through one template that
 * tests the target, then the value, and only then makes the Bullet call. Reports share one record,
 * which suppresses repeats until forgetReportedRefusals clears it.
 */
#include "scene3d/physics/ZQBulletNumbers.h"

#include <cmath>

#include "common/ZQLog.h"
#include "common/ZQEngineRefusals.h"

namespace zqbt {
namespace {

// A mass of a billion on a shape 1,000 km across stays below this.
constexpr float kMaxInertia = 1.0e24f;

// Refusals already reported in the current scene's physics.
ZQEngineRefusals& reported() {
    // Built on first use and kept until the program ends, so it outlives any one scene and has to
    // be cleared between them.
    static ZQEngineRefusals refusals("Bullet");
    return refusals;
}

void report(const std::string& model, const char* what, const char* action) { reported().report(model, what, action); }

// Returns false so that a caller can report and fail in a single return statement.
bool refuse(const std::string& model, const char* what) {
    report(model, what, "left as it was");
    return false;
}

bool usableVec3(const cocos2d::Vec3& v, float limit) { return zqbt::usable(v.x, limit) && zqbt::usable(v.y, limit) && zqbt::usable(v.z, limit); }

}  // namespace

// NaN and both infinities fail, and a value exactly at the limit passes. Only the size counts: -5
// passes a limit of 10, so callers that need a value from 0 up test the sign themselves.
bool usable(float value, float limit) { return std::isfinite(value) && std::fabs(value) <= limit; }

// The limit holds for each component, not for the length: (1e6, 1e6, 0) passes a limit of 1e6
// although it is about 1.41e6 long.
bool usable(const btVector3& v, float limit) { return usable(v.x(), limit) && usable(v.y(), limit) && usable(v.z(), limit); }

bool usable(const btTransform& t, float limit) {
    const btMatrix3x3& basis = t.getBasis();
    // The caller's limit is a distance and applies to the origin only. Entries of a pure rotation
    // lie between -1 and 1, so the fixed bound here is ample for them.
    for (int row = 0; row < 3; ++row)
        if (!usable(basis[row], kMaxQuantity)) return false;
    return usable(t.getOrigin(), limit);
}

// The first failing check gives the reason. The texts are string literals, so the returned pointer
// stays valid for as long as the caller keeps it.
const char* shapeRefusal(const cocos2d::Vec3& size, const cocos2d::Vec3& offset, const cocos2d::Quaternion& rotation) {
    if (!usableVec3(size, kMaxShapeSize)) return "a shape size that is not a number within reach";
    if (!usableVec3(offset, kMaxShapeSize)) return "a shape offset that is not a number within reach";
    if (!usable(rotation.x, kMaxQuantity) || !usable(rotation.y, kMaxQuantity) || !usable(rotation.z, kMaxQuantity) ||
        !usable(rotation.w, kMaxQuantity))
        return "a shape turn that is not a number";
    return nullptr;
}

const char* worldRefusal(const cocos2d::Vec3& gravity, float timeWarp) {
    if (!usableVec3(gravity, kMaxQuantity)) return "a gravity that is not a number within reach";
    // Written as a negated range so that NaN, which fails both comparisons, is refused; testing
    // for below 0 or above the maximum would let it through. Both 0 and 1000 pass.
    if (!(timeWarp >= 0.0f && timeWarp <= kMaxTimeWarp)) return "a time warp that is not a number from 0 to 1000";
    return nullptr;
}

void reportLeftOut(const std::string& model, const char* why) { report(model, why, "left out of the world"); }

// Belongs between scenes: without it, a model already reported in one scene would be refused
// silently in the next.
void forgetReportedRefusals() { reported().forget(); }

btRigidBody* createRigidBody(const btRigidBody::btRigidBodyConstructionInfo& info, const std::string& model) {
    const char* why = nullptr;
    btTransform start = info.m_startWorldTransform;
    // Bullet's constructor takes the transform from the motion state when there is one and ignores
    // the start transform in the info. Reading it the same way checks the transform the body will
    // really get.
    if (info.m_motionState) info.m_motionState->getWorldTransform(start);
    // Zero mass is allowed and makes a static body. Inertia has a far higher limit because it
    // grows with mass times size squared: 1e9 times (1e6)² is 1e21, still below 1e24. Only the
    // first reason found is reported.
    if (!usable(info.m_mass, kMaxMass) || info.m_mass < 0.0f || !usable(info.m_localInertia, kMaxInertia))
        why = "a mass that is not a number from 0 up";
    else if (!usable(start, kMaxPosition))
        why = "a position or turn that is not a number within reach";
    else if (!usable(info.m_linearDamping, kMaxQuantity) || !usable(info.m_angularDamping, kMaxQuantity))
        why = "a damping that is not a number within reach";
    else if (!usable(info.m_friction, kMaxQuantity) || !usable(info.m_restitution, kMaxQuantity))
        why = "a friction or restitution that is not a number within reach";
    if (why) {
        reportLeftOut(model, why);
        // Nothing in the info is freed, so the shape and motion state remain the caller's to
        // release.
        return nullptr;
    }
    // The caller owns the body and still has to add it to a world.
    return new btRigidBody(info);
}

namespace {

// A change of a body: made when its value is usable, else reported and refused.
template <class Body, class Change>
bool change(Body* body, bool usableValue, const std::string& model, const char* what, Change apply) {
    // A missing target returns false without a log line; only a refused value is reported. The
    // lambda delays the use of the pointer until after this test.
    if (!body) return false;
    if (!usableValue) return refuse(model, what);
    apply();
    return true;
}

}  // namespace

bool setLinearVelocity(btRigidBody* body, const btVector3& velocity, const std::string& model) {
    // Capturing by reference works because the change runs, if at all, before this call returns.
    return change(body, usable(velocity, kMaxSpeed), model, "a velocity that is not a number within reach",
                  [&] { body->setLinearVelocity(velocity); });
}

bool setAngularVelocity(btRigidBody* body, const btVector3& velocity, const std::string& model) {
    return change(body, usable(velocity, kMaxSpeed), model, "a spin that is not a number within reach",
                  [&] { body->setAngularVelocity(velocity); });
}

// Takes any collision object, so it serves ghost objects as well as rigid bodies. It sets the
// object's transform only and does not write to a motion state.
bool setWorldTransform(btCollisionObject* object, const btTransform& transform, const std::string& model) {
    return change(object, usable(transform, kMaxPosition), model, "a position or turn that is not a number within reach",
                  [&] { object->setWorldTransform(transform); });
}

// Bullet does not derive the inertia here, so the caller passes one that fits the new mass and the
// shape. A mass of 0 turns the body static.
bool setMassProps(btRigidBody* body, float mass, const btVector3& inertia, const std::string& model) {
    return change(body, usable(mass, kMaxMass) && mass >= 0.0f && usable(inertia, kMaxInertia), model,
                  "a mass that is not a number from 0 up", [&] { body->setMassProps(mass, inertia); });
}

// Both values must pass or neither is set. Bullet clamps dampings to the range from 0 to 1, but
// NaN would slip through that clamp.
bool setDamping(btRigidBody* body, float linear, float angular, const std::string& model) {
    return change(body, usable(linear, kMaxQuantity) && usable(angular, kMaxQuantity), model,
                  "a damping that is not a number within reach", [&] { body->setDamping(linear, angular); });
}

bool setFriction(btRigidBody* body, float friction, const std::string& model) {
    return change(body, usable(friction, kMaxQuantity), model, "a friction that is not a number within reach",
                  [&] { body->setFriction(friction); });
}

bool setRestitution(btRigidBody* body, float restitution, const std::string& model) {
    return change(body, usable(restitution, kMaxQuantity), model, "a restitution that is not a number within reach",
                  [&] { body->setRestitution(restitution); });
}

// Adding a dynamic body to a world normally gives it the world's gravity, so a gravity of its own
// has to be set after that.
bool setGravity(btRigidBody* body, const btVector3& gravity, const std::string& model) {
    return change(body, usable(gravity, kMaxQuantity), model, "a gravity that is not a number within reach",
                  [&] { body->setGravity(gravity); });
}

// Scales movement per axis: (1, 1, 0) keeps a body from being pushed along z.
bool setLinearFactor(btRigidBody* body, const btVector3& factor, const std::string& model) {
    return change(body, usable(factor, kMaxQuantity), model, "a position factor that is not a number within reach",
                  [&] { body->setLinearFactor(factor); });
}

// Scales turning per axis: (0, 0, 1) lets torques turn the body about z only.
bool setAngularFactor(btRigidBody* body, const btVector3& factor, const std::string& model) {
    return change(body, usable(factor, kMaxQuantity), model, "a rotation factor that is not a number within reach",
                  [&] { body->setAngularFactor(factor); });
}

bool setMotorTargetVelocity(btHingeConstraint* hinge, float velocity, const std::string& model) {
    return change(hinge, usable(velocity, kMaxSpeed), model, "a motor speed that is not a number within reach",
                  [&] { hinge->setMotorTargetVelocity(velocity); });
}

// Sets only the motor's strength: zero is accepted and leaves it nothing to push with, and a motor
// that is off stays off.
bool setMaxMotorImpulse(btHingeConstraint* hinge, float impulse, const std::string& model) {
    return change(hinge, usable(impulse, kMaxImpulse) && impulse >= 0.0f, model,
                  "a motor impulse that is not a number from 0 up", [&] { hinge->setMaxMotorImpulse(impulse); });
}

const char* jointRefusal(const btVector3& pivot) {
    return usable(pivot, kMaxPosition) ? nullptr : "a joint position that is not a number within reach";
}

}  // namespace zqbt
