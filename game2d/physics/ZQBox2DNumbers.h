#pragma once

// The numbers Box2D can take, and the only calls that hand numbers of game data to it.
// Debian's Box2D keeps its asserts, and an assert aborts the player: a position or speed
// that is not a finite number, a shape of no area (or one whose area or inertia the
// library's single precision cannot tell from none), a ray of no length. Every body,
// fixture, joint, transform, velocity, gravity, ray, box and step goes through here: what
// Box2D cannot take is refused before it gets there. At creation the object is left out of
// the world (no body, or no fixture); later a refused value leaves the body as it was. Each
// refusal writes a log line naming the model of the object, once per model and kind of
// value, however often the value comes back.
#include <box2d/box2d.h>

#include <string>

class ZQModelPolygon;

namespace zqb2 {

// Far beyond any game, and far below where Box2D's products of coordinates leave the float
// range: a body, anchor, ray end or box corner within 10,000 km of the world's origin; a
// shape's corners within 10 km of its body; a speed of at most 1,000 km a second (or a
// million radians); densities, frictions, restitutions, dampings, gravity (m/s^2) and gravity
// scales of at most a million in size; motor torques and forces of at most 1e12; a world
// step of 0 or from a microsecond to a second.
constexpr float kMaxPosition = 1.0e7f;
constexpr float kMaxShapeReach = 1.0e4f;
constexpr float kMaxSpeed = 1.0e6f;
constexpr float kMaxQuantity = 1.0e6f;
constexpr float kMaxDrive = 1.0e12f;
constexpr float kMinTimeStep = 1.0e-6f;
constexpr float kMaxTimeStep = 1.0f;

// A finite number no larger than `limit` in size.
bool usable(float value, float limit);
bool usable(const b2Vec2& value, float limit);

// What Box2D cannot take in a definition (for a log line), or null when it can take all.
const char* refusal(const b2BodyDef& definition);
const char* refusal(const b2FixtureDef& definition);
const char* refusal(const b2Shape& shape);

// The fixture definition of a shape model at a scale (ZQModelPolygon::createFixtureDef),
// without a shape when its outline is unusable or Box2D could not take it; the second is
// logged against `model`. The shape, when made, is the caller's.
b2FixtureDef fixtureDefFor(const ZQModelPolygon& shape, float scaleX, float scaleY, const std::string& model);

// Creation, refused (null) with a log line naming `model`.
b2Body* createBody(b2World* world, const b2BodyDef& definition, const std::string& model);
b2Fixture* createFixture(b2Body* body, const b2FixtureDef& definition, const std::string& model);
b2Joint* createJoint(b2World* world, const b2RevoluteJointDef& definition, const std::string& model);

// A world's gravity and step: what Box2D cannot take of them (a world that does not start),
// or null. Later a refused gravity is not set and a refused step not made, with a log line
// naming `model`.
const char* worldRefusal(const b2Vec2& gravity, float stepSeconds);
bool setGravity(b2World* world, const b2Vec2& gravity, const std::string& model);
bool step(b2World* world, float seconds, int velocityIterations, int positionIterations, const std::string& model);

// Changes of a body: refused values leave it as it was, with a log line naming the model of
// the body's owner. False when refused.
bool setTransform(b2Body* body, const b2Vec2& position, float angle);
bool setLinearVelocity(b2Body* body, const b2Vec2& velocity);
bool setAngularVelocity(b2Body* body, float velocity);
bool setGravityScale(b2Body* body, float scale);
bool setLinearDamping(b2Body* body, float damping);
bool setFriction(b2Fixture* fixture, float friction);
bool setFriction(b2Contact* contact, float friction);
bool setMotorSpeed(b2RevoluteJoint* joint, float speed);
bool setTarget(b2MouseJoint* joint, const b2Vec2& target);
bool setMaxForce(b2MouseJoint* joint, float force);

// Each world reports a model's refusal of each kind once: a new world starts afresh.
void forgetReportedRefusals();

// Queries: a ray of no length, or one or a box reaching beyond kMaxPosition, finds nothing.
void rayCast(const b2World* world, b2RayCastCallback* callback, const b2Vec2& from, const b2Vec2& to);
void queryAABB(const b2World* world, b2QueryCallback* callback, const b2AABB& box);

}  // namespace zqb2
