/*
 * Keeps a collision outline as corner points in design units and turns it into a Box2D shape on
 * request. createFixtureDef and hasValidShape take the same path: scaledPoints converts to metres,
 * then the virtual isUsableOutline judges the result, and makeShape runs only for outlines that
 * passed. The stored points are never scaled themselves, so one polygon can serve owners of
 * different scales. Packing stores these unscaled points together with the one-way vector.
 */
#include "schema/ZQModelPolygon.h"

#include <box2d/b2_polygon_shape.h>

#include <algorithm>

#include "model/ZQPackContext.h"
#include "model/ZQPackValue.h"

namespace {

// More than this many points are never copied into a physics outline.
constexpr size_t kMaxCopiedPoints = 64;
// Two corners closer than 0.05 m make an outline unusable.
constexpr float kNearPointDistanceSquared = 0.0025f;
// A hull with less area than this is a line or a point to Box2D, which would assert on
// it (or fall back to a 2 m box); such outlines get no shape.
constexpr float kMinimumHullArea = b2_linearSlop * b2_linearSlop;

// Compares each pair among the first `count` points once. Squared distances spare the square root:
// 0.05 m squared is 0.0025, and at scale 1 that distance is one design unit.
bool hasNearPoints(const std::vector<b2Vec2>& points, size_t count) {
    for (size_t i = 1; i < count; ++i)
        for (size_t j = 0; j < i; ++j)
            if (b2DistanceSquared(points[i], points[j]) < kNearPointDistanceSquared) return true;
    return false;
}

float cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) { return b2Cross(a - o, b - o); }

// The area of the convex hull of the points (monotone chain, then the shoelace formula).
float convexHullArea(std::vector<b2Vec2> points) {
    // The chain needs the points ordered by x, then by y. The vector is a copy, so the caller's
    // corner order survives the sort.
    std::sort(points.begin(), points.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Needs at least one point, or the size minus 1 below would wrap around; isUsableOutline
    // passes three or more. The two chains together hold at most twice the number of points.
    std::vector<b2Vec2> hull(points.size() * 2);
    size_t k = 0;
    // Lower chain, left to right: a corner is dropped when the step to the next point does not
    // turn left, so points on a straight edge go too.
    for (const b2Vec2& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // Upper chain, right to left from the last point but one. `lower` keeps this pass from
    // removing corners of the finished lower chain. Testing before the decrement lets the unsigned
    // index reach 0 without wrapping: of four points it visits 2, 1 and 0.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // The upper chain ends on the point where the lower one began, so neighbouring pairs already
    // close the outline. A unit square sums to 2 and gives the area 1.
    float twiceArea = 0.0f;
    for (size_t i = 0; k > 1 && i + 1 < k; ++i) twiceArea += b2Cross(hull[i], hull[i + 1]);
    return 0.5f * twiceArea;
}

// The sign of a cross product truncated toward zero: values below 1 in size count as 0.
// Tested on the float itself, so huge or NaN products never convert out of range.
int truncatedSign(float value) {
    if (value >= 1.0f) return 1;
    if (value <= -1.0f) return -1;
    return 0;
}

cocos2d::Vec2 readPoint(const msgpack_object& object) {
    const msgpack_object_array& pair = zqpack::asArray(object, 2);
    return cocos2d::Vec2(zqpack::asFloat(pair.ptr[0]), zqpack::asFloat(pair.ptr[1]));
}

msgpack_object makePoint(msgpack_zone* zone, const cocos2d::Vec2& point) {
    const float values[2] = {point.x, point.y};
    return zqpack::makeFloatArray(zone, values, 2);
}

}  // namespace

ZQModelPolygon::ZQModelPolygon(const std::string& name) : ZQModel(name) {}

void ZQModelPolygon::reportChange(bool silent) {
    if (!silent) notifyModelChanged();
}

void ZQModelPolygon::addPoint(const cocos2d::Vec2& point, bool silent) {
    m_points.push_back(point);
    reportChange(silent);
}

void ZQModelPolygon::insertPoint(int index, const cocos2d::Vec2& point, bool silent) {
    if (index < 0 || index > pointCount()) return;
    if (index == pointCount()) {
        m_points.push_back(point);
        return;
    }
    m_points.insert(m_points.begin() + index, point);
    reportChange(silent);
}

void ZQModelPolygon::removePoint(int index, bool silent) {
    if (index < 0 || index >= pointCount()) return;
    m_points.erase(m_points.begin() + index);
    reportChange(silent);
}

void ZQModelPolygon::setPoint(int index, const cocos2d::Vec2& point, bool silent) {
    if (index < 0 || index >= pointCount()) return;
    m_points[static_cast<size_t>(index)] = point;
    reportChange(silent);
}

void ZQModelPolygon::clearPoints(bool silent) {
    // Clearing an empty outline is no change and sends no notification.
    if (m_points.empty()) return;
    m_points.clear();
    reportChange(silent);
}

cocos2d::Vec2 ZQModelPolygon::pointAt(int index) const {
    return index >= 0 && index < pointCount() ? m_points[static_cast<size_t>(index)] : cocos2d::Vec2::ZERO;
}

void ZQModelPolygon::addBoxPoints(const cocos2d::Size& size, const cocos2d::Vec2& offset, bool silent) {
    // One side at 0 or below replaces both: 50 by 0 becomes 120 by 80, not 50 by 80.
    const cocos2d::Size box = size.width > 0.0f && size.height > 0.0f ? size : cocos2d::Size(120.0f, 80.0f);
    const float w = box.width / 2.0f;
    const float h = box.height / 2.0f;
    // The corners are added silently so that the whole box gives one report at the end. The offset
    // is subtracted: a 10 by 10 box with offset (2, 0) spans x from -7 to 3. Points already in the
    // outline stay in front of the new ones.
    addPoint(cocos2d::Vec2(-w - offset.x, -h - offset.y), true);
    addPoint(cocos2d::Vec2(w - offset.x, -h - offset.y), true);
    addPoint(cocos2d::Vec2(w - offset.x, h - offset.y), true);
    addPoint(cocos2d::Vec2(-w - offset.x, h - offset.y), true);
    reportChange(silent);
}

// Walks round the outline and compares the turn at each corner with the first turn. Fewer than
// three points are not convex.
bool ZQModelPolygon::isConvex() const {
    const size_t count = m_points.size();
    if (count < 3) return false;
    int reference = 0;
    for (size_t i = 0; i < count; ++i) {
        const cocos2d::Vec2& a = m_points[i];
        // The remainder wraps past the end, so in a four-point outline the last step looks at
        // points 3, 0 and 1.
        const cocos2d::Vec2& b = m_points[(i + 1) % count];
        const cocos2d::Vec2& c = m_points[(i + 2) % count];
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        // This is the cross product of the edge and the line from a to c, with its sign reversed,
        // so a counter-clockwise turn is negative. For (-5, -5), (5, -5), (5, 5) it is -100, which
        // gives -1.
        const int sign = truncatedSign(dy * c.x - dx * c.y + dx * a.y - dy * a.x);
        if (i == 0) {
            reference = sign;
            continue;
        }
        // Once the first corner has turned one way, a later corner that turns the other way or
        // counts as straight ends the test.
        if ((sign >= 0 && reference < 0) || (sign <= 0 && reference > 0)) return false;
    }
    return true;
}

// Physics ------------------------------------------------------------------------------

std::vector<b2Vec2> ZQModelPolygon::scaledPoints(float scaleX, float scaleY) const {
    const float fx = scaleX * kMetresPerUnit;
    // The minus sign flips y from up to down: at scale 1 the point (20, 10) becomes (1, -0.5). The
    // flip also reverses the winding, which does no harm because Box2D orders the hull itself.
    const float fy = scaleY * -kMetresPerUnit;
    const size_t count = std::min(m_points.size(), kMaxCopiedPoints);
    std::vector<b2Vec2> scaled;
    scaled.reserve(count);
    for (size_t i = 0; i < count; ++i) scaled.emplace_back(m_points[i].x * fx, m_points[i].y * fy);
    return scaled;
}

bool ZQModelPolygon::isUsableOutline(const std::vector<b2Vec2>& scaled) const {
    // Box2D takes the first kMaxVertices points and makes their convex hull.
    const size_t used = std::min(scaled.size(), static_cast<size_t>(kMaxVertices));
    // The count is tested first because the hull area below relies on three points. Points past
    // `used` are not judged, as makeShape does not pass them on either.
    if (used < 3 || hasNearPoints(scaled, used)) return false;
    return convexHullArea(std::vector<b2Vec2>(scaled.begin(), scaled.begin() + used)) > kMinimumHullArea;
}

b2Shape* ZQModelPolygon::makeShape(const std::vector<b2Vec2>& scaled, float /*scaleX*/) const {
    auto* shape = new b2PolygonShape();
    shape->Set(scaled.data(), std::min(static_cast<int32>(scaled.size()), static_cast<int32>(kMaxVertices)));
    return shape;
}

b2FixtureDef ZQModelPolygon::createFixtureDef(float scaleX, float scaleY) const {
    b2FixtureDef definition;
    const std::vector<b2Vec2> scaled = scaledPoints(scaleX, scaleY);
    // b2FixtureDef starts with a null shape, so leaving it alone is how an unusable outline is
    // reported.
    if (!scaled.empty() && isUsableOutline(scaled)) definition.shape = makeShape(scaled, scaleX);
    return definition;
}

bool ZQModelPolygon::hasValidShape(float scaleX, float scaleY) const {
    const std::vector<b2Vec2> scaled = scaledPoints(scaleX, scaleY);
    // Must stay the same test as in createFixtureDef, or the two would disagree; this one
    // allocates no shape.
    return !scaled.empty() && isUsableOutline(scaled);
}

// Packing ------------------------------------------------------------------------------

void ZQModelPolygon::collectKeys() {
    ZQModel::collectKeys();
    zqCollectKey("points");
    zqCollectKey("oneWayCollisionVector");
}

void ZQModelPolygon::packAttributes(ZQPackContext& context) {
    ZQModel::packAttributes(context);
    msgpack_zone* zone = context.zone();
    msgpack_object points = zqpack::makeArray(zone, static_cast<uint32_t>(m_points.size()));
    for (size_t i = 0; i < m_points.size(); ++i) points.via.array.ptr[i] = makePoint(zone, m_points[i]);
    context.putObject("points", points);
    context.putObject("oneWayCollisionVector", makePoint(zone, m_oneWayCollisionVector));
}

void ZQModelPolygon::unpackAttributes(ZQPackContext& context) {
    ZQModel::unpackAttributes(context);
    if (const msgpack_object* stored = context.find("points")) {
        const msgpack_object_array& array = zqpack::asArray(*stored);
        // Read into a local vector first, so the old outline is replaced only once every point has
        // been read. Without a stored "points" the present outline stays.
        std::vector<cocos2d::Vec2> points;
        points.reserve(array.size);
        for (uint32_t i = 0; i < array.size; ++i) points.push_back(readPoint(array.ptr[i]));
        m_points = std::move(points);
    }
    if (const msgpack_object* stored = context.find("oneWayCollisionVector"))
        m_oneWayCollisionVector = readPoint(*stored);
    // Runs after both reads, so it also cuts an outline that was kept because the data had none.
    // The first kMaxVertices points remain.
    if (m_points.size() > static_cast<size_t>(kMaxVertices)) m_points.resize(kMaxVertices);
}
