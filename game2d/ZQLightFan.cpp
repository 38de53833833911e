#include "game2d/ZQLightFan.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <vector>

#include "game2d/ZQPObject.h"
#include "game2d/physics/ZQBox2DNumbers.h"

namespace {

constexpr float kFanUnits = zqb2::kUnitsPerMetre;
// Metres: the half size of the box the inside test queries, the outward push of a target
// off its vertex, and the slack before a hit counts as short of its target.
constexpr double kInsideBox = 0.05;
constexpr float kTargetPush = 0.005f;
constexpr double kShortSlack = 0.05;
constexpr double kTexScale = 0.03;

b2Vec2 fanNormalised(const b2Vec2& v) {
    const float length = v.Length();
    return length >= FLT_EPSILON ? b2Vec2(v.x / length, v.y / length) : v;
}

// Shadow casters overlapping a box, at most kMaxCasters.
class CasterQuery : public b2QueryCallback {
public:
    explicit CasterQuery(ZQLightFan::ShadowTest test) : m_test(test) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (fixtures.size() >= static_cast<size_t>(ZQLightFan::kMaxCasters)) return true;
        if (!fixture->GetUserData().pointer || !m_test(fixture)) return true;
        fixtures.push_back(fixture);
        return true;
    }
    std::vector<b2Fixture*> fixtures;

private:
    ZQLightFan::ShadowTest m_test;
};

// The nearest shadow caster along a ray; sensors let the light through.
class NearestCaster : public b2RayCastCallback {
public:
    explicit NearestCaster(ZQLightFan::ShadowTest test) : m_test(test) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float fraction) override {
        if (!fixture->GetUserData().pointer || !m_test(fixture) || fixture->IsSensor()) return -1.0f;
        hit = true;
        this->point = point;
        return fraction;
    }
    bool hit = false;
    b2Vec2 point;

private:
    ZQLightFan::ShadowTest m_test;
};

}  // namespace

bool ZQLightFan::objectCastsShadow(const b2Fixture* fixture) {
    const ZQPObject* object = zqb2::fixtureObject(fixture);
    return object && object->castsShadow();
}

void ZQLightFan::appendVertex(const b2Vec2& v) {
    if (m_vertexCount >= kCapacity - 1) return;  // the last entry closes the fan
    m_vertices[m_vertexCount++] = v;
}

void ZQLightFan::addTarget(const b2Vec2& target, const b2Vec2& offset) {
    if (m_targetCount >= kCapacity) return;
    // A target that is not a number has no direction to cast a ray in: the tangents of a
    // circle far smaller than its distance to the light (which overflow the float range) or
    // the corners of a range that is not a number. Its vertex would leave the fan's angles
    // without an order to sort by.
    if (!target.IsValid()) return;  // every target holds its offset, so this covers both
    m_targets[m_targetCount] = target;
    m_targetOffsets[m_targetCount] = offset;
    ++m_targetCount;
}

void ZQLightFan::addShapeTargets(const b2Fixture* fixture, const b2Vec2& centre) {
    const b2Transform& transform = fixture->GetBody()->GetTransform();
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() == b2Shape::e_polygon) {
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        const int n = polygon->m_count;
        for (int j = 0; j < n; ++j) {
            const b2Vec2 u = fanNormalised(polygon->m_normals[j] - polygon->m_normals[(j + 1) % n]);
            const b2Vec2 o = b2Mul(transform.q, kTargetPush * u);
            addTarget(b2Mul(transform, polygon->m_vertices[j]) + o - centre, o);
        }
    } else if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        const b2Vec2 g = b2Mul(transform, circle->m_p);
        const float r = circle->m_radius;
        const float h = (centre.y - g.y) / r;
        const float l = (centre.x - g.x) / r;
        const float m = h * h + l * l;
        if (m < 1.0f) return;  // the light is inside the circle
        const float s = std::sqrt(m - 1.0f);
        const float t = (l - s * h) / m;
        const float o = (l + s * h) / m;
        float u, v;
        if (h == 0.0f) {
            u = std::sqrt(1.0f - t * t) * r;
            v = g.y - u;
        } else {
            u = (1.0f - l * t) * r / h;
            v = (1.0f - l * o) * r / h + g.y;
        }
        const b2Vec2 p1(g.x + t * r, g.y + u);
        const b2Vec2 p2(g.x + o * r, v);
        // Each target stands off its tangent point along the circle's outward normal there,
        // which is square to the tangent ray, so the ray just passes the circle. (The first
        // point's normal turned round does not do for the second: close to the circle it
        // leans into the circle's side of the tangent, the ray hits, and the fan loses the
        // lit ray beside the shadow.)
        const b2Vec2 d1 = kTargetPush * fanNormalised(p1 - g);
        const b2Vec2 d2 = kTargetPush * fanNormalised(p2 - g);
        addTarget(p1 + d1 - centre, d1);
        addTarget(p2 + d2 - centre, d2);
    }
}

void ZQLightFan::build(const b2World* world, const b2Vec2& centre, float radius, bool shadows, ShadowTest castsShadow) {
    m_vertexCount = 0;
    m_targetCount = 0;
    appendVertex(b2Vec2(0.0f, 0.0f));
    const b2Vec2 lower = centre - b2Vec2(radius, radius);
    const b2Vec2 upper = centre + b2Vec2(radius, radius);
    const b2Vec2 zero(0.0f, 0.0f);
    addTarget(b2Vec2(lower.x, lower.y) - centre, zero);
    addTarget(b2Vec2(lower.x, upper.y) - centre, zero);
    addTarget(b2Vec2(upper.x, upper.y) - centre, zero);
    addTarget(b2Vec2(upper.x, lower.y) - centre, zero);
    if (!shadows || !world) {
        for (int i = 0; i < m_targetCount; ++i) appendVertex(kFanUnits * m_targets[i]);
        return;
    }

    CasterQuery inside(castsShadow);
    b2AABB box;
    box.lowerBound.Set(static_cast<float>(centre.x - kInsideBox), static_cast<float>(centre.y - kInsideBox));
    box.upperBound.Set(static_cast<float>(centre.x + kInsideBox), static_cast<float>(centre.y + kInsideBox));
    zqb2::queryAABB(world, &inside, box);
    for (const b2Fixture* fixture : inside.fixtures)
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), centre)) return;

    CasterQuery casters(castsShadow);
    box.lowerBound = lower;
    box.upperBound = upper;
    zqb2::queryAABB(world, &casters, box);
    for (const b2Fixture* fixture : casters.fixtures)
        if (m_targetCount <= kMaxShapeTargets) addShapeTargets(fixture, centre);

    for (int i = 0; i < m_targetCount; ++i) {
        const b2Vec2 target = m_targets[i];
        const b2Vec2 offset = m_targetOffsets[i];
        const b2Vec2 dir = radius * fanNormalised(target);
        NearestCaster ray(castsShadow);
        zqb2::rayCast(world, &ray, centre, centre + dir);
        if (ray.hit) {
            const b2Vec2 h = ray.point - centre;
            if (static_cast<double>(h.Length()) > static_cast<double>(target.Length()) + kShortSlack)
                appendVertex(kFanUnits * (target - offset));
            appendVertex(kFanUnits * h);
        } else {
            appendVertex(kFanUnits * target);
            // A ray past a caster's vertex ends a little outward of its target (the offset), so
            // the two vertices sort into a sharp shadow edge. A corner of the range has no
            // offset: its ray's end lies on the way to the corner at the same angle, and the
            // sort may put it between two corners, cutting a chord through the glow. The
            // corner alone already lights that ray.
            if (offset.x != 0.0f || offset.y != 0.0f) appendVertex(kFanUnits * (offset + dir));
        }
    }
}

int ZQLightFan::close(float radius) {
    if (m_vertexCount < 2) return 0;
    for (int i = 1; i < m_vertexCount; ++i)
        m_angles[i] = std::atan2(static_cast<double>(m_vertices[i].y), static_cast<double>(m_vertices[i].x));
    // An index sort over the angles worked out once each (equal angles in any order).
    int order[kCapacity];
    std::iota(order + 1, order + m_vertexCount, 1);
    std::sort(order + 1, order + m_vertexCount, [this](int a, int b) { return m_angles[a] > m_angles[b]; });
    b2Vec2 sorted[kCapacity];
    for (int i = 1; i < m_vertexCount; ++i) sorted[i] = m_vertices[order[i]];
    std::copy(sorted + 1, sorted + m_vertexCount, m_vertices + 1);
    m_vertices[m_vertexCount] = m_vertices[1];

    m_texCoords[0].Set(0.5f, 0.5f);
    const double scale = kTexScale / static_cast<double>(radius);
    for (int i = 1; i <= m_vertexCount; ++i)
        m_texCoords[i].Set(static_cast<float>(m_vertices[i].x * scale + 0.5), static_cast<float>(m_vertices[i].y * scale + 0.5));
    return m_vertexCount + 1;
}
