/*
 * Restricts a polygon's editing methods to a centre and a rim point, and turns the pair into a
 * Box2D circle. The radius is not stored but measured between the points, so an edit to either can
 * change it.
 */
#include "schema/ZQModelCircle.h"

#include <box2d/b2_circle_shape.h>

#include <cmath>

void ZQModelCircle::addPoint(const cocos2d::Vec2& point, bool silent) {
    if (pointCount() >= 2) return;
    ZQModelPolygon::addPoint(point, silent);
}

void ZQModelCircle::insertPoint(int /*index*/, const cocos2d::Vec2& /*point*/, bool silent) {
    if (isEmpty()) addCirclePoints(kDefaultRadius, cocos2d::Vec2::ZERO, silent);
}

void ZQModelCircle::removePoint(int /*index*/, bool silent) { clearPoints(silent); }

void ZQModelCircle::setPoint(int index, const cocos2d::Vec2& point, bool silent) {
    // Read before the base call overwrites it. Moving the centre from (0, 0) to (10, 5) shifts a
    // rim point at (30, 0) to (40, 5).
    const cocos2d::Vec2 oldCentre = pointAt(0);
    ZQModelPolygon::setPoint(index, point, true);
    if (index == 0 && pointCount() > 1) m_points[1] += pointAt(0) - oldCentre;
    reportChange(silent);
}

void ZQModelCircle::addBoxPoints(const cocos2d::Size& size, const cocos2d::Vec2& offset, bool silent) {
    const bool hasSize = size.width > 0.0f || size.height > 0.0f;
    addCirclePoints(hasSize ? (size.width + size.height) / 5.0f : kDefaultRadius, offset, silent);
}

void ZQModelCircle::addCirclePoints(float radius, const cocos2d::Vec2& offset, bool silent) {
    // Both points go in silently so that one report covers them. A circle that already has two
    // points keeps them.
    addPoint(cocos2d::Vec2(-offset.x, -offset.y), true);
    addPoint(cocos2d::Vec2(radius - offset.x, -offset.y), true);
    reportChange(silent);
}

float ZQModelCircle::radius() const {
    if (isEmpty()) return 0.0f;
    return pointAt(0).distance(pointAt(1));
}

b2Shape* ZQModelCircle::makeShape(const std::vector<b2Vec2>& scaled, float scaleX) const {
    auto* shape = new b2CircleShape();
    shape->m_p = scaled.front();
    // radius() uses the unscaled points, so unit conversion and scale are applied here; fabs keeps
    // the radius positive when scaleX mirrors.
    shape->m_radius = radius() * kMetresPerUnit * std::fabs(scaleX);
    return shape;
}
