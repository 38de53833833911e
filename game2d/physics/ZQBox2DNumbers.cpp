#include "game2d/physics/ZQBox2DNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/ZQLog.h"
#include "common/ZQEngineRefusals.h"
#include "game2d/ZQPObject.h"
#include "game2d/physics/ZQBox2D.h"
#include "schema/ZQModelCircle.h"
#include "schema/ZQModelPolygon.h"

namespace zqb2 {
namespace {

// Box2D computes a polygon's area and inertia in single precision from its corners, and
// asserts that both come out above zero. Its rounding grows with the square of the
// shape's size: a shape thinner than this share of its width squared, or whose centre of
// mass lies further from its body's origin than this many times its radius of gyration,
// might come out at zero or below.
constexpr double kMinAreaShare = 1e-5;
constexpr double kMaxOffsetToGyration = 300.0;

// Refusals already reported in the current world.
ZQEngineRefusals& reported() {
    static ZQEngineRefusals refusals("Box2D");
    return refusals;
}

void report(const std::string& model, const char* what, const char* action) { reported().report(model, what, action); }

void reportRefused(const std::string& model, const char* what) { report(model, what, "left as it was"); }
void reportLeftOut(const std::string& model, const char* what) { report(model, what, "left out of the world"); }

// The model name of a body's owner, for log lines.
std::string ownerName(const b2Body* body) {
    auto* object = dynamic_cast<ZQPObject*>(bodyOwner(body));
    return object ? object->modelName() : "the game field";
}

struct Geometry {
    double area = 0.0;
    double diameter = 0.0;
    double inertia = 0.0;  // about the centroid, per unit of density
    double cx = 0.0, cy = 0.0;
};

// The convex hull of the points (monotone chain, in double), then its area, centroid and
// polar inertia about the centroid.
Geometry hullGeometry(std::vector<b2Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
        return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
               (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
    };
    std::vector<b2Vec2> hull(points.size() * 2);
    size_t k = 0;
    for (const b2Vec2& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0) --k;
        hull[k++] = p;
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0) --k;
        hull[k++] = points[i];
    }
    Geometry g;
    if (k < 4) return g;  // fewer than three corners (the last repeats the first)
    const double ox = hull[0].x, oy = hull[0].y;
    double sx = 0.0, sy = 0.0, originInertia = 0.0;
    for (size_t i = 1; i + 2 < k; ++i) {
        // Triangles fanned from the first corner, relative to it.
        const double ax = hull[i].x - ox, ay = hull[i].y - oy;
        const double bx = hull[i + 1].x - ox, by = hull[i + 1].y - oy;
        const double d = ax * by - ay * bx;
        g.area += 0.5 * d;
        sx += d * (ax + bx) / 6.0;
        sy += d * (ay + by) / 6.0;
        originInertia += d / 12.0 * (ax * ax + ax * bx + bx * bx + ay * ay + ay * by + by * by);
    }
    for (size_t i = 0; i + 1 < k; ++i)
        for (size_t j = i + 1; j + 1 < k; ++j)
            g.diameter = std::max(g.diameter, std::hypot(static_cast<double>(hull[i].x) - hull[j].x,
                                                         static_cast<double>(hull[i].y) - hull[j].y));
    if (g.area <= 0.0) return g;
    const double rx = sx / g.area, ry = sy / g.area;
    g.cx = ox + rx;
    g.cy = oy + ry;
    g.inertia = originInertia - g.area * (rx * rx + ry * ry);
    return g;
}

// Whether a solid of that geometry keeps a positive area and inertia in Box2D's arithmetic,
// on a body whose origin is at (0, 0).
const char* massRefusal(const Geometry& g) {
    if (!(g.area >= kMinAreaShare * g.diameter * g.diameter)) return "a shape too thin for its size";
    const double offset = std::hypot(g.cx, g.cy);
    const double gyration = std::sqrt(std::max(0.0, g.inertia) / g.area);
    if (!(offset <= kMaxOffsetToGyration * gyration)) return "a shape too far from its body for its size";
    return nullptr;
}

const char* outlineRefusal(const std::vector<b2Vec2>& corners) {
    for (const b2Vec2& p : corners)
        if (!usable(p, kMaxShapeReach)) return "a shape corner that is not a number within reach";
    return massRefusal(hullGeometry(corners));
}

const char* circleRefusal(const b2Vec2& centre, float radius) {
    if (!usable(centre, kMaxShapeReach) || !usable(radius, kMaxShapeReach) || !(radius > 0.0f))
        return "a circle that is not a number within reach";
    if (!(std::hypot(static_cast<double>(centre.x), static_cast<double>(centre.y)) <= kMaxOffsetToGyration * radius))
        return "a shape too far from its body for its size";
    return nullptr;
}

}  // namespace

bool usable(float value, float limit) { return std::isfinite(value) && std::fabs(value) <= limit; }

bool usable(const b2Vec2& value, float limit) { return usable(value.x, limit) && usable(value.y, limit); }

const char* refusal(const b2BodyDef& d) {
    if (!usable(d.position, kMaxPosition)) return "a position that is not a number within reach";
    if (!std::isfinite(d.angle)) return "an angle that is not a number";
    if (!usable(d.linearVelocity, kMaxSpeed) || !usable(d.angularVelocity, kMaxSpeed))
        return "a speed that is not a number within reach";
    if (!usable(d.linearDamping, kMaxQuantity) || !usable(d.angularDamping, kMaxQuantity) || d.linearDamping < 0.0f ||
        d.angularDamping < 0.0f)
        return "a damping that is not a number from 0 up";
    if (!usable(d.gravityScale, kMaxQuantity)) return "a gravity scale that is not a number within reach";
    return nullptr;
}

const char* refusal(const b2Shape& shape) {
    switch (shape.GetType()) {
        case b2Shape::e_circle: {
            const auto& circle = static_cast<const b2CircleShape&>(shape);
            return circleRefusal(circle.m_p, circle.m_radius);
        }
        case b2Shape::e_polygon: {
            const auto& polygon = static_cast<const b2PolygonShape&>(shape);
            return outlineRefusal(std::vector<b2Vec2>(polygon.m_vertices, polygon.m_vertices + polygon.m_count));
        }
        case b2Shape::e_edge: {
            const auto& edge = static_cast<const b2EdgeShape&>(shape);
            for (const b2Vec2& p : {edge.m_vertex0, edge.m_vertex1, edge.m_vertex2, edge.m_vertex3})
                if (!usable(p, kMaxPosition)) return "an edge that is not a number within reach";
            return nullptr;
        }
        default: return "a kind of shape the game field never makes";
    }
}

const char* refusal(const b2FixtureDef& d) {
    if (!d.shape) return "a fixture without a shape";
    if (!usable(d.density, kMaxQuantity) || d.density < 0.0f) return "a density that is not a number from 0 up";
    if (!usable(d.friction, kMaxQuantity) || !usable(d.restitution, kMaxQuantity))
        return "a friction or restitution that is not a number within reach";
    return refusal(*d.shape);
}

b2FixtureDef fixtureDefFor(const ZQModelPolygon& shape, float scaleX, float scaleY, const std::string& model) {
    const std::vector<b2Vec2> scaled = shape.scaledPoints(scaleX, scaleY);
    const char* why = nullptr;
    if (auto* circle = dynamic_cast<const ZQModelCircle*>(&shape)) {
        // The centre and radius the circle's shape is made of.
        if (!scaled.empty())
            why = circleRefusal(scaled.front(), circle->radius() * ZQModelPolygon::kMetresPerUnit * std::fabs(scaleX));
    } else if (scaled.size() >= 3) {
        // Box2D's shape is made of the first corners only; fewer than three give none.
        const size_t used = std::min(scaled.size(), static_cast<size_t>(ZQModelPolygon::kMaxVertices));
        why = outlineRefusal(std::vector<b2Vec2>(scaled.begin(), scaled.begin() + static_cast<std::ptrdiff_t>(used)));
    }
    if (why) {
        reportLeftOut(model, why);
        return b2FixtureDef();
    }
    return shape.createFixtureDef(scaleX, scaleY);
}

b2Body* createBody(b2World* world, const b2BodyDef& definition, const std::string& model) {
    if (!world) return nullptr;
    if (const char* why = refusal(definition)) {
        reportLeftOut(model, why);
        return nullptr;
    }
    return world->CreateBody(&definition);
}

b2Fixture* createFixture(b2Body* body, const b2FixtureDef& definition, const std::string& model) {
    if (!body) return nullptr;
    if (const char* why = refusal(definition)) {
        reportLeftOut(model, why);
        return nullptr;
    }
    return body->CreateFixture(&definition);
}

b2Joint* createJoint(b2World* world, const b2RevoluteJointDef& d, const std::string& model) {
    if (!world || !d.bodyA || !d.bodyB) return nullptr;
    const char* why = nullptr;
    if (!usable(d.localAnchorA, kMaxPosition) || !usable(d.localAnchorB, kMaxPosition) || !std::isfinite(d.referenceAngle))
        why = "a joint anchor that is not a number within reach";
    else if (!usable(d.motorSpeed, kMaxSpeed) || !usable(d.maxMotorTorque, kMaxDrive))
        why = "a motor speed or torque that is not a number within reach";
    else if (!std::isfinite(d.lowerAngle) || !std::isfinite(d.upperAngle))
        why = "a joint limit that is not a number";
    if (why) {
        reportLeftOut(model, why);
        return nullptr;
    }
    return world->CreateJoint(&d);
}

namespace {

const char* const kGravityRefusal = "a gravity that is not a number within reach";
const char* const kStepRefusal = "a time step other than 0 or a number from a microsecond to a second";

// Box2D divides by the step: one shorter than a microsecond (but not 0) gives rates that
// overflow its solver.
bool usableStep(float seconds) { return seconds == 0.0f || (seconds >= kMinTimeStep && seconds <= kMaxTimeStep); }

}  // namespace

const char* worldRefusal(const b2Vec2& gravity, float stepSeconds) {
    if (!usable(gravity, kMaxQuantity)) return kGravityRefusal;
    if (!usableStep(stepSeconds)) return kStepRefusal;
    return nullptr;
}

bool setGravity(b2World* world, const b2Vec2& gravity, const std::string& model) {
    if (!world) return false;
    if (!usable(gravity, kMaxQuantity)) {
        reportRefused(model, kGravityRefusal);
        return false;
    }
    world->SetGravity(gravity);
    return true;
}

bool step(b2World* world, float seconds, int velocityIterations, int positionIterations, const std::string& model) {
    if (!world) return false;
    if (!usableStep(seconds)) {
        report(model, kStepRefusal, "the world waits");
        return false;
    }
    world->Step(seconds, velocityIterations, positionIterations);
    return true;
}

namespace {

// A change of a body: made when its value is usable, else reported against the model of the
// body's owner and refused.
template <class Change>
bool change(const b2Body* body, bool usableValue, const char* what, Change apply) {
    if (!body) return false;
    if (!usableValue) {
        reportRefused(ownerName(body), what);
        return false;
    }
    apply();
    return true;
}

}  // namespace

bool setTransform(b2Body* body, const b2Vec2& position, float angle) {
    return change(body, usable(position, kMaxPosition) && std::isfinite(angle),
                  "a position or angle that is not a number within reach", [&] { body->SetTransform(position, angle); });
}

bool setLinearVelocity(b2Body* body, const b2Vec2& velocity) {
    // Most bodies of a field rest, and their owners set them the same zero velocity every
    // frame: a body that holds it already, bit for bit, is left alone (Box2D would store the
    // same value, and a velocity of no speed wakes nothing).
    if (body && b2Dot(velocity, velocity) == 0.0f && std::memcmp(&velocity, &body->GetLinearVelocity(), sizeof(b2Vec2)) == 0)
        return true;
    return change(body, usable(velocity, kMaxSpeed), "a velocity that is not a number within reach",
                  [&] { body->SetLinearVelocity(velocity); });
}

bool setAngularVelocity(b2Body* body, float velocity) {
    // As above: a spin of none, held already.
    if (body && velocity * velocity == 0.0f) {
        const float held = body->GetAngularVelocity();
        if (std::memcmp(&velocity, &held, sizeof(float)) == 0) return true;
    }
    return change(body, usable(velocity, kMaxSpeed), "a spin that is not a number within reach",
                  [&] { body->SetAngularVelocity(velocity); });
}

bool setGravityScale(b2Body* body, float scale) {
    return change(body, usable(scale, kMaxQuantity), "a gravity scale that is not a number within reach",
                  [&] { body->SetGravityScale(scale); });
}

bool setLinearDamping(b2Body* body, float damping) {
    return change(body, usable(damping, kMaxQuantity) && damping >= 0.0f, "a damping that is not a number from 0 up",
                  [&] { body->SetLinearDamping(damping); });
}

bool setFriction(b2Fixture* fixture, float friction) {
    return fixture && change(fixture->GetBody(), usable(friction, kMaxQuantity),
                             "a friction that is not a number within reach", [&] { fixture->SetFriction(friction); });
}

bool setFriction(b2Contact* contact, float friction) {
    return contact && change(contact->GetFixtureA()->GetBody(), usable(friction, kMaxQuantity),
                             "a friction that is not a number within reach", [&] { contact->SetFriction(friction); });
}

bool setMotorSpeed(b2RevoluteJoint* joint, float speed) {
    return joint && change(joint->GetBodyB(), usable(speed, kMaxSpeed), "a motor speed that is not a number within reach",
                           [&] { joint->SetMotorSpeed(speed); });
}

bool setTarget(b2MouseJoint* joint, const b2Vec2& target) {
    return joint && change(joint->GetBodyB(), usable(target, kMaxPosition), "a target that is not a number within reach",
                           [&] { joint->SetTarget(target); });
}

bool setMaxForce(b2MouseJoint* joint, float force) {
    return joint && change(joint->GetBodyB(), usable(force, kMaxDrive) && force >= 0.0f,
                           "a force that is not a number from 0 up", [&] { joint->SetMaxForce(force); });
}

void rayCast(const b2World* world, b2RayCastCallback* callback, const b2Vec2& from, const b2Vec2& to) {
    if (!world || !callback || !usable(from, kMaxPosition) || !usable(to, kMaxPosition)) return;
    const b2Vec2 d = to - from;
    if (!(d.LengthSquared() > 0.0f)) return;
    world->RayCast(callback, from, to);
}

void queryAABB(const b2World* world, b2QueryCallback* callback, const b2AABB& box) {
    if (!world || !callback || !usable(box.lowerBound, kMaxPosition) || !usable(box.upperBound, kMaxPosition)) return;
    world->QueryAABB(callback, box);
}

void forgetReportedRefusals() { reported().forget(); }

}  // namespace zqb2
