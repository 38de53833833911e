#include "game2d/ZQSeamContact.h"

#include <algorithm>

#include "game2d/physics/ZQBox2DNumbers.h"

namespace {

// How near a corner a touching point may lie: two polygon skins and the slop, the farthest
// Box2D reaches to make a contact.
constexpr float kCornerReach = 2.0f * b2_polygonRadius + b2_linearSlop;
// The half side of the box searched for fixtures around a point.
constexpr float kSearchHalfSide = 0.1f * b2_linearSlop;

bool isStaticPolygon(const b2Fixture* fixture) {
    return fixture->GetBody()->GetType() == b2_staticBody && fixture->GetType() == b2Shape::e_polygon &&
           !fixture->IsSensor();
}

// Box2D's own rule for two fixtures' filters.
bool filtersCollide(const b2Filter& a, const b2Filter& b) {
    if (a.groupIndex == b.groupIndex && a.groupIndex != 0) return a.groupIndex > 0;
    return (a.maskBits & b.categoryBits) != 0 && (a.categoryBits & b.maskBits) != 0;
}

// The point of the polygon's outline nearest to `point` (world), and whether it lies within
// kCornerReach of a corner.
b2Vec2 nearestOutlinePoint(const b2PolygonShape& polygon, const b2Transform& transform, const b2Vec2& point,
                           bool* nearCorner) {
    const b2Vec2 local = b2MulT(transform, point);
    b2Vec2 best = polygon.m_vertices[0];
    float bestDistance = b2_maxFloat;
    for (int i = 0; i < polygon.m_count; ++i) {
        const b2Vec2& from = polygon.m_vertices[i];
        const b2Vec2 edge = polygon.m_vertices[(i + 1) % polygon.m_count] - from;
        const float length = b2Dot(edge, edge);
        const float t = length > 0.0f ? std::clamp(b2Dot(local - from, edge) / length, 0.0f, 1.0f) : 0.0f;
        const b2Vec2 onEdge = from + t * edge;
        const float distance = b2DistanceSquared(local, onEdge);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = onEdge;
        }
    }
    *nearCorner = false;
    for (int i = 0; i < polygon.m_count && !*nearCorner; ++i)
        *nearCorner = b2DistanceSquared(best, polygon.m_vertices[i]) <= kCornerReach * kCornerReach;
    return b2Mul(transform, best);
}

// Finds a solid static fixture other than the ground, one that the other body would
// collide with, holding the point.
class CoverSearch : public b2QueryCallback {
public:
    CoverSearch(const b2Vec2& point, const b2Fixture* ground, const b2Fixture* other, ZQSeamContact::SolidTest isSolid)
        : m_point(point), m_ground(ground), m_other(other), m_isSolid(isSolid) {}

    bool ReportFixture(b2Fixture* fixture) override {
        if (fixture == m_ground || fixture->IsSensor() || fixture->GetBody()->GetType() != b2_staticBody) return true;
        if (!filtersCollide(fixture->GetFilterData(), m_other->GetFilterData())) return true;
        if (!fixture->TestPoint(m_point) || !m_isSolid(fixture)) return true;
        m_found = true;
        return false;
    }
    bool found() const { return m_found; }

private:
    b2Vec2 m_point;
    const b2Fixture* m_ground;
    const b2Fixture* m_other;
    ZQSeamContact::SolidTest m_isSolid;
    bool m_found = false;
};

bool covered(b2World* world, const b2Vec2& point, const b2Fixture* ground, const b2Fixture* other,
             ZQSeamContact::SolidTest isSolid) {
    CoverSearch search(point, ground, other, isSolid);
    b2AABB box;
    box.lowerBound = point - b2Vec2(kSearchHalfSide, kSearchHalfSide);
    box.upperBound = point + b2Vec2(kSearchHalfSide, kSearchHalfSide);
    zqb2::queryAABB(world, &search, box);
    return search.found();
}

}  // namespace

bool ZQSeamContact::isGhost(b2Contact& contact, SolidTest isSolid) {
    const int points = contact.GetManifold()->pointCount;
    if (points == 0) return false;
    b2Fixture* a = contact.GetFixtureA();
    b2Fixture* b = contact.GetFixtureB();
    // The world manifold's normal points from A to B; `away` points from the ground to the
    // body that touches it.
    b2Fixture* ground = nullptr;
    b2Fixture* other = nullptr;
    float towardsOther = 1.0f;
    if (isStaticPolygon(a) && b->GetBody()->GetType() != b2_staticBody) {
        ground = a;
        other = b;
    } else if (isStaticPolygon(b) && a->GetBody()->GetType() != b2_staticBody) {
        ground = b;
        other = a;
        towardsOther = -1.0f;
    } else {
        return false;
    }
    b2WorldManifold manifold;
    contact.GetWorldManifold(&manifold);
    const b2Vec2 away = towardsOther * manifold.normal;
    const b2Vec2 across(-away.y, away.x);
    const auto& polygon = *static_cast<const b2PolygonShape*>(ground->GetShape());
    const b2Transform& transform = ground->GetBody()->GetTransform();
    b2World* world = ground->GetBody()->GetWorld();
    for (int i = 0; i < points; ++i) {
        bool nearCorner = false;
        const b2Vec2 touched = nearestOutlinePoint(polygon, transform, manifold.points[i], &nearCorner);
        if (!nearCorner) return false;
        // Just outside the touched place, to either side along the ground's outline.
        const b2Vec2 outside = touched + kStepTolerance * away;
        if (!covered(world, outside + kStepTolerance * across, ground, other, isSolid) &&
            !covered(world, outside - kStepTolerance * across, ground, other, isSolid))
            return false;
    }
    return isSolid(ground);
}
