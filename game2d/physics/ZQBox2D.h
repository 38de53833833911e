#pragma once

// The one door of the 2D runtime to Box2D. The game field was designed against an older
// Box2D; the calls that changed in 2.4 are made here, once: user data is a pointer-sized
// integer (set through the definitions or the body's user-data reference, never through
// b2Body::SetUserData, which the library does not export), "active" bodies are "enabled"
// ones, and a mouse joint's spring is a stiffness and damping worked out from a frequency
// and damping ratio and the bodies' masses (so it must be worked out again when a fixture
// change alters a mass). Callbacks take float where the old API had float32.
#include <box2d/box2d.h>

namespace cocos2d {
class Node;
}
class ZQPObject;

namespace zqb2 {

// Design units per metre, and back: a body sits at its node's position x 0.05, its angle
// is minus the node's rotation in radians.
constexpr float kMetresPerUnit = 0.05f;
constexpr float kUnitsPerMetre = 20.0f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;

// The node a body belongs to: the runtime object it moves, or the game-field camera for the
// screen-edge walls.
void setBodyOwner(b2BodyDef& definition, cocos2d::Node* owner);
void setBodyOwner(b2Body* body, cocos2d::Node* owner);
cocos2d::Node* bodyOwner(const b2Body* body);

// The runtime object a fixture belongs to, or null.
void setFixtureObject(b2FixtureDef& definition, ZQPObject* object);
ZQPObject* fixtureObject(const b2Fixture* fixture);

// A body takes part in the simulation (Box2D 2.4 calls it enabled).
inline bool isActive(const b2Body* body) { return body && body->IsEnabled(); }

// A mouse joint pulling `body` towards `target` (metres), anchored on `anchor`, with the
// spring of `frequencyHz` and `dampingRatio`.
b2MouseJoint* createMouseJoint(b2World* world, b2Body* anchor, b2Body* body, const b2Vec2& target, float maxForce,
                               float frequencyHz, float dampingRatio);
// Works the spring out again for the bodies' masses now.
void refreshMouseJointSpring(b2MouseJoint* joint, float frequencyHz, float dampingRatio);

}  // namespace zqb2
