/*
 * Packs typed pointers into Box2D's integer user data and back, and turns a frequency and damping
 * ratio into the stiffness and damping a mouse joint holds. The stored pointers own nothing, so an
 * object must outlive its use through the body or fixture.
 */
#include "game2d/physics/ZQBox2D.h"
#include "game2d/physics/ZQBox2DNumbers.h"

#include <cstdint>


namespace zqb2 {

void setBodyOwner(b2BodyDef& definition, cocos2d::Node* owner) {
    // Stored as a Node address because bodyOwner casts back to exactly that type; a derived
    // object's address could differ.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(owner);
}

void setBodyOwner(b2Body* body, cocos2d::Node* owner) {
    if (body) body->GetUserData().pointer = reinterpret_cast<uintptr_t>(owner);
}

cocos2d::Node* bodyOwner(const b2Body* body) {
    if (!body) return nullptr;
    return reinterpret_cast<cocos2d::Node*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

void setFixtureObject(b2FixtureDef& definition, ZQPObject* object) {
    definition.userData.pointer = reinterpret_cast<uintptr_t>(object);
}

ZQPObject* fixtureObject(const b2Fixture* fixture) {
    if (!fixture) return nullptr;
    return reinterpret_cast<ZQPObject*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

b2MouseJoint* createMouseJoint(b2World* world, b2Body* anchor, b2Body* body, const b2Vec2& target, float maxForce,
                               float frequencyHz, float dampingRatio) {
    if (!world || !anchor || !body) return nullptr;
    // A target or force Box2D cannot take gives no joint.
    if (!usable(target, kMaxPosition) || !usable(maxForce, kMaxDrive) || maxForce < 0.0f) return nullptr;
    b2MouseJointDef definition;
    definition.bodyA = anchor;
    definition.bodyB = body;
    definition.collideConnected = false;
    definition.target = target;
    definition.maxForce = maxForce;
    // Stiffness is m x w^2 and damping 2 x m x ratio x w, with w = 2 pi x frequency. A static
    // anchor has no mass, so m is then the body's own: 2 kg at 5 Hz gives about 1974 N/m.
    b2LinearStiffness(definition.stiffness, definition.damping, frequencyHz, dampingRatio, anchor, body);
    return static_cast<b2MouseJoint*>(world->CreateJoint(&definition));
}

void refreshMouseJointSpring(b2MouseJoint* joint, float frequencyHz, float dampingRatio) {
    if (!joint) return;
    float stiffness = 0.0f, damping = 0.0f;
    b2LinearStiffness(stiffness, damping, frequencyHz, dampingRatio, joint->GetBodyA(), joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
}

}  // namespace zqb2
