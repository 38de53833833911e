/*
 * Checks polygon and circle outlines from editing to physics and packing. Points are edited in the
 * model's own units, reported to consumers unless silent, and turned by createFixtureDef into a
 * Box2D shape at 20 units to the metre. A circle shares the polygon's interface but reads its two
 * points as centre and rim, so the same calls behave differently on it. Packed outlines go through
 * bytes and back, where a long one is cut and a malformed one throws.
 */
#include <gtest/gtest.h>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "ZQResourceTestBase.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "schema/ZQModelCircle.h"

namespace {

using cocos2d::Size;
using cocos2d::Vec2;

// Adds the points silently and without judging them, so a test can start from a degenerate outline
// or one with more points than Box2D takes.
std::shared_ptr<ZQModelPolygon> polygonOf(const std::vector<Vec2>& points) {
    auto polygon = ZQModelPolygon::create();
    for (const Vec2& point : points) polygon->addPoint(point, true);
    return polygon;
}

// The shape of a fixture definition, owned here.
struct FixtureShape {
    // Box2D's definition holds a const pointer and does not free it, so the cast lets this wrapper
    // delete the shape. Wrap a definition only once, or the shape is deleted twice; a null shape
    // is fine.
    explicit FixtureShape(const b2FixtureDef& definition) : shape(const_cast<b2Shape*>(definition.shape)) {}
    std::unique_ptr<b2Shape> shape;
};

class ZQPolygonTest : public ZQResourceTestBase {
protected:
    // Counts the model-changed notifications of a model.
    struct ChangeCounter {
        // The model is given the address of this object's own consumer, so a counter must not be
        // copied and must end before its model does. Declaring it after the model ensures that.
        // Only changes made after this point are counted.
        explicit ChangeCounter(ZQModel& model) : model(model) { model.addConsumer(&consumer); }
        ~ChangeCounter() { model.removeConsumer(&consumer); }
        size_t count() const { return consumer.events.size(); }
        ZQModel& model;
        ZQRecordingConsumer consumer;
    };
};

TEST_F(ZQPolygonTest, BoxPointsGoCounterClockwiseAroundTheOffset) {
    // The offset is subtracted: a 40 by 20 box reaches 20 and 10 from its middle, and with offset
    // (5, 5) its first corner is (-20 - 5, -10 - 5) = (-25, -15). A width of zero discards the
    // height of 20 too and gives the default box of 120 by 80.
    const struct {
        Size size;
        Vec2 offset;
        std::vector<Vec2> corners;
    } rows[] = {
        {Size(40, 20), Vec2(0, 0), {{-20, -10}, {20, -10}, {20, 10}, {-20, 10}}},
        {Size(0, 20), Vec2(0, 0), {{-60, -40}, {60, -40}, {60, 40}, {-60, 40}}},
        {Size(40, 20), Vec2(5, 5), {{-25, -15}, {15, -15}, {15, 5}, {-25, 5}}},
    };
    for (const auto& row : rows) {
        auto polygon = ZQModelPolygon::create();
        ChangeCounter changes(*polygon);
        polygon->addBoxPoints(row.size, row.offset, false);
        EXPECT_EQ(polygon->points(), row.corners);
        EXPECT_EQ(changes.count(), 1u) << "one report for the four corners";
    }
}

TEST_F(ZQPolygonTest, PointEditingReportsOnlyRealChanges) {
    auto polygon = polygonOf({{0, 0}, {10, 0}});
    ChangeCounter changes(*polygon);
    // The rows form one story on a single polygon: each starts from the points the row before it
    // left, and `reports` is the running total. Adding or moving a row therefore changes the
    // expectations of those after it. An index out of range leaves both the points and the total
    // as they were.
    const struct {
        const char* what;
        std::function<void()> edit;
        std::vector<Vec2> points;
        size_t reports;
    } rows[] = {
        {"insert at the end: no report", [&] { polygon->insertPoint(2, {5, 5}, false); }, {{0, 0}, {10, 0}, {5, 5}}, 0},
        {"insert before", [&] { polygon->insertPoint(0, {1, 1}, false); }, {{1, 1}, {0, 0}, {10, 0}, {5, 5}}, 1},
        {"insert past the end", [&] { polygon->insertPoint(9, {2, 2}, false); }, {{1, 1}, {0, 0}, {10, 0}, {5, 5}}, 1},
        {"insert before the start", [&] { polygon->insertPoint(-1, {2, 2}, false); },
         {{1, 1}, {0, 0}, {10, 0}, {5, 5}}, 1},
        {"set", [&] { polygon->setPoint(1, {3, 3}, false); }, {{1, 1}, {3, 3}, {10, 0}, {5, 5}}, 2},
        {"set out of range", [&] { polygon->setPoint(4, {3, 3}, false); }, {{1, 1}, {3, 3}, {10, 0}, {5, 5}}, 2},
        {"remove", [&] { polygon->removePoint(0, false); }, {{3, 3}, {10, 0}, {5, 5}}, 3},
        {"remove out of range", [&] { polygon->removePoint(-1, false); }, {{3, 3}, {10, 0}, {5, 5}}, 3},
        {"silent add", [&] { polygon->addPoint({7, 7}, true); }, {{3, 3}, {10, 0}, {5, 5}, {7, 7}}, 3},
        {"clear", [&] { polygon->clearPoints(false); }, {}, 4},
        {"clear when empty", [&] { polygon->clearPoints(false); }, {}, 4},
    };
    for (const auto& row : rows) {
        row.edit();
        EXPECT_EQ(polygon->points(), row.points) << row.what;
        EXPECT_EQ(changes.count(), row.reports) << row.what;
    }
    // The polygon is empty by now, so asking for a point out of range gives the zero vector.
    EXPECT_EQ(polygon->pointAt(0), Vec2::ZERO);
}

TEST_F(ZQPolygonTest, ConvexityByTheSignsOfTheCorners) {
    // Corners must all turn the same way, whichever way that is. The arrow turns back at (3, 5):
    // its edges (3, -5) and (-3, -5) have the cross product -30 while the other three are
    // positive. A flat corner has a product of 0 and does not count against the outline. With
    // sides of 3e30 the products reach 9e60, past the range of a float, and the answer must still
    // hold.
    const struct {
        const char* what;
        std::vector<Vec2> points;
        bool convex;
    } rows[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
        {"square the other way round", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true},
        {"arrow", {{0, 0}, {10, 5}, {0, 10}, {3, 5}}, false},
        {"two points", {{0, 0}, {10, 0}}, false},
        {"first corner flat", {{0, 0}, {0.1f, 0}, {0.2f, 0}, {5, 5}}, true},
        {"huge coordinates", {{0, 0}, {3e30f, 0}, {3e30f, 3e30f}, {0, 3e30f}}, true},
    };
    for (const auto& row : rows) EXPECT_EQ(polygonOf(row.points)->isConvex(), row.convex) << row.what;
}

TEST_F(ZQPolygonTest, FixturesAreInMetresWithYDown) {
    auto box = ZQModelPolygon::create();
    // Half the width is 20 units, or 1 m, and half the height is 10 units, or 0.5 m, which gives
    // the corners expected at the end.
    box->addBoxPoints(Size(40, 20), Vec2::ZERO, true);
    b2FixtureDef definition = box->createFixtureDef(1, 1);
    FixtureShape owned(definition);
    ASSERT_NE(owned.shape, nullptr);
    ASSERT_EQ(owned.shape->GetType(), b2Shape::e_polygon);
    // Friction and filter bits equal the defaults of Box2D's own fixture definition.
    EXPECT_FLOAT_EQ(definition.friction, 0.2f);
    EXPECT_EQ(definition.filter.categoryBits, 0x0001);
    EXPECT_EQ(definition.filter.maskBits, 0xFFFF);
    auto* polygon = static_cast<b2PolygonShape*>(owned.shape.get());
    ASSERT_EQ(polygon->m_count, 4);
    std::vector<std::pair<float, float>> corners;
    for (int i = 0; i < polygon->m_count; ++i) corners.emplace_back(polygon->m_vertices[i].x, polygon->m_vertices[i].y);
    // Box2D builds a hull from the points and may start it at another corner, so the corners are
    // compared in sorted order.
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<std::pair<float, float>>{{-1, -0.5f}, {-1, 0.5f}, {1, -0.5f}, {1, 0.5f}}));
}

// An outline Box2D cannot take gives no shape, never a crash nor its 2 m fallback box.
TEST_F(ZQPolygonTest, UnusableOutlinesGiveNoShape) {
    // Half a unit is 0.5 / 20 = 0.025 m, too small at scale 1, while scale 10 makes it 0.25 m and
    // gives a shape.
    const struct {
        const char* what;
        std::vector<Vec2> points;
        float scale;
        bool shape;
    } rows[] = {
        {"no points", {}, 1, false},
        {"two points", {{0, 0}, {40, 0}}, 1, false},
        {"corners 0.025 m apart", {{0, 0}, {0.5f, 0}, {0, 0.5f}}, 1, false},
        {"the same, ten times larger", {{0, 0}, {0.5f, 0}, {0, 0.5f}}, 10, true},
        {"a line", {{0, 0}, {20, 0}, {40, 0}, {60, 0}}, 1, false},
        {"nearly a line", {{0, 0}, {20, 0.0001f}, {40, 0}}, 1, false},
        {"a triangle", {{0, 0}, {20, 0}, {0, 20}}, 1, true},
        {"ten corners of a circle", {}, 1, true},
    };
    for (const auto& row : rows) {
        std::vector<Vec2> points = row.points;
        // The circle's row leaves its points empty and is told from the "no points" row by
        // expecting a shape. Ten steps of 0.6283185 radians, 36 degrees each, go once round a
        // circle of radius 100.
        if (points.empty() && row.shape)
            for (int i = 0; i < 10; ++i)
                points.emplace_back(100 * std::cos(i * 0.6283185f), 100 * std::sin(i * 0.6283185f));
        auto polygon = polygonOf(points);
        b2FixtureDef definition = polygon->createFixtureDef(row.scale, row.scale);
        FixtureShape owned(definition);
        EXPECT_EQ(owned.shape != nullptr, row.shape) << row.what;
        // hasValidShape has to agree with what createFixtureDef really gives at the same scale.
        EXPECT_EQ(polygon->hasValidShape(row.scale, row.scale), row.shape) << row.what;
        if (owned.shape) {
            // A Box2D polygon holds at most eight vertices, so the ten corners must have been
            // reduced.
            EXPECT_LE(static_cast<b2PolygonShape*>(owned.shape.get())->m_count, 8) << row.what;
        }
    }
}

TEST_F(ZQPolygonTest, CirclesKeepACentreAndARimPoint) {
    auto circle = ZQModelCircle::create();
    // The radius is half of 40, not of 60, so the centre is (0, 0) and the rim point (20, 0).
    circle->addBoxPoints(Size(40, 60), Vec2::ZERO, true);
    EXPECT_FLOAT_EQ(circle->radius(), 20);
    circle->addPoint(Vec2(1, 1), false);
    EXPECT_EQ(circle->pointCount(), 2) << "a circle holds two points";
    // Two points make a circle convex, though a polygon with two points is not.
    EXPECT_TRUE(circle->isConvex());

    b2FixtureDef definition = circle->createFixtureDef(2, 3);
    FixtureShape owned(definition);
    ASSERT_NE(owned.shape, nullptr);
    ASSERT_EQ(owned.shape->GetType(), b2Shape::e_circle);
    // The radius follows the scale of 2 and not the 3: 20 units times 2 is 40 units, or 2 m.
    EXPECT_FLOAT_EQ(owned.shape->m_radius, 2);
    EXPECT_EQ(static_cast<b2CircleShape*>(owned.shape.get())->m_p, b2Vec2(0, 0));

    // Moving the centre by 10 takes the rim from (20, 0) to (30, 0), so the radius stays 20.
    // Moving the rim alone, as next, changes the radius: (10, 5) is 5 away from (10, 0).
    circle->setPoint(0, Vec2(10, 0), true);
    EXPECT_EQ(circle->points(), (std::vector<Vec2>{{10, 0}, {30, 0}})) << "the rim moves with the centre";
    circle->setPoint(1, Vec2(10, 5), true);
    EXPECT_FLOAT_EQ(circle->radius(), 5);

    ChangeCounter changes(*circle);
    circle->setPoint(7, Vec2(1, 1), false);
    EXPECT_EQ(changes.count(), 1u) << "reported even out of range";
    // Removing either point would leave no circle, so index 1 empties the whole outline and the
    // radius falls to 0.
    circle->removePoint(1, false);
    EXPECT_TRUE(circle->isEmpty());
    EXPECT_FLOAT_EQ(circle->radius(), 0);
    // On an empty circle the given index and point are not used: it gets its centre at (0, 0) and
    // a radius of 30. On a full one, as next, an insertion adds nothing.
    circle->insertPoint(5, Vec2(9, 9), false);
    EXPECT_EQ(circle->points(), (std::vector<Vec2>{{0, 0}, {30, 0}})) << "the default circle";
    circle->insertPoint(0, Vec2(9, 9), false);
    EXPECT_EQ(circle->pointCount(), 2);

    auto empty = ZQModelCircle::create();
    // An empty size falls back to the radius of 30 but keeps the offset, which is subtracted: the
    // centre is (-5, -5) and the rim x is -5 + 30 = 25.
    empty->addBoxPoints(Size(0, 0), Vec2(5, 5), true);
    EXPECT_EQ(empty->points(), (std::vector<Vec2>{{-5, -5}, {25, -5}}));
}

TEST_F(ZQPolygonTest, PackedOutlinesAreReadBackWithAtMostEightPoints) {
    auto fresh = ZQModelPolygon::create();
    zqtest::throughBytes([&](ZQPackContext& c) { fresh->packAttributes(c); },
                         [&](ZQPackContext& c) {
                             ASSERT_NE(c.find("points"), nullptr);
                             EXPECT_EQ(zqpack::asArray(*c.find("points")).size, 0u);
                             // Preset to 9 so that the zeros checked below must come from the
                             // packed data.
                             float vector[2] = {9, 9};
                             EXPECT_TRUE(c.getFloats("oneWayCollisionVector", vector, 2));
                             EXPECT_EQ(vector[0], 0);
                             EXPECT_EQ(vector[1], 0);
                         });

    std::vector<Vec2> ten;
    // The points differ from one another, so the comparison shows which ones survive: reading
    // keeps the first eight, (0, 0) to (7, -7).
    for (int i = 0; i < 10; ++i) ten.emplace_back(static_cast<float>(i), static_cast<float>(-i));
    auto tenPoints = polygonOf(ten);
    auto read = ZQModelPolygon::create();
    zqtest::roundTripAttributes(*tenPoints, *read);
    EXPECT_EQ(read->points(), std::vector<Vec2>(ten.begin(), ten.begin() + 8));

    // Copying does not go through packing, so the limit of eight does not apply and all ten points
    // stay.
    auto copy = std::static_pointer_cast<ZQModelPolygon>(tenPoints->clone(false, false));
    EXPECT_EQ(copy->points(), ten);
}

TEST_F(ZQPolygonTest, MalformedOutlinesAreTypeErrors) {
    auto polygon = ZQModelPolygon::create();
    const struct {
        const char* what;
        // Each builder makes its value in the zone of the context being packed, so the value lasts
        // until it has been written.
        std::function<msgpack_object(msgpack_zone*)> points;
    } rows[] = {
        {"not an array", [](msgpack_zone*) { return zqpack::makeUInt(3); }},
        {"a point of three numbers",
         [](msgpack_zone* zone) {
             msgpack_object array = zqpack::makeArray(zone, 1);
             const float xyz[3] = {1, 2, 3};
             array.via.array.ptr[0] = zqpack::makeFloatArray(zone, xyz, 3);
             return array;
         }},
        {"a point of texts",
         [](msgpack_zone* zone) {
             // The point has the right length of two, so only the type of its elements can cause
             // the error.
             msgpack_object array = zqpack::makeArray(zone, 1);
             array.via.array.ptr[0] = zqpack::makeArray(zone, 2);
             array.via.array.ptr[0].via.array.ptr[0] = zqpack::makeString(zone, "1");
             array.via.array.ptr[0].via.array.ptr[1] = zqpack::makeString(zone, "2");
             return array;
         }},
    };
    for (const auto& row : rows) {
        EXPECT_THROW(zqtest::throughBytes([&](ZQPackContext& c) { c.putObject("points", row.points(c.zone())); },
                                          [&](ZQPackContext& c) { polygon->unpackAttributes(c); }),
                     msgpack::type_error)
            << row.what;
    }
}

}  // namespace
