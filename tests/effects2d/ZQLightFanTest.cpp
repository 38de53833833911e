// The light fan against hand-made shadow casters in a bare Box2D world: the range square
// without shadows, the dark side of a box and of a circle, a glow left whole on the open
// sides, a near circle's shadow bounded by its tangents, sensors that let light through, a
// centre inside a caster, a fan that would outgrow its arrays, and casters or a range whose
// numbers leave a ray no direction.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game2d/ZQLightFan.h"

namespace {

// Every fixture with user data blocks the light.
bool anyCaster(const b2Fixture*) { return true; }

constexpr float kRadius = 10.0f;  // metres
constexpr float kUnits = zqb2::kUnitsPerMetre;

class ZQLightFanTest : public ::testing::Test {
protected:
    b2Body* addBox(const b2Vec2& centre, float half, bool sensor = false) {
        b2PolygonShape box;
        box.SetAsBox(half, half);
        return addBody(centre, &box, sensor);
    }
    b2Body* addCircle(const b2Vec2& centre, float radius) {
        b2CircleShape circle;
        circle.m_radius = radius;
        return addBody(centre, &circle, false);
    }
    b2Body* addBody(const b2Vec2& centre, const b2Shape* shape, bool sensor) {
        b2BodyDef definition;
        definition.position = centre;
        b2Body* body = world->CreateBody(&definition);
        b2FixtureDef fixture;
        fixture.shape = shape;
        fixture.isSensor = sensor;
        fixture.userData.pointer = 1;
        body->CreateFixture(&fixture);
        return body;
    }
    // Whether a point (design units, relative to the centre) lies in a triangle of the fan.
    bool lit(const b2Vec2& point) const {
        const float* v = fan->vertices();
        for (int i = 1; i + 1 < drawn; ++i) {
            const b2Vec2 a(v[0], v[1]), b(v[2 * i], v[2 * i + 1]), c(v[2 * i + 2], v[2 * i + 3]);
            const float d1 = b2Cross(b - a, point - a), d2 = b2Cross(c - b, point - b), d3 = b2Cross(a - c, point - c);
            const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
            if (!(negative && positive)) return true;
        }
        return false;
    }
    void buildAt(const b2Vec2& centre, bool shadows = true) {
        fan->build(world.get(), centre, kRadius, shadows, &anyCaster);
        drawn = fan->close(kRadius);
    }

    std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    std::unique_ptr<ZQLightFan> fan = std::make_unique<ZQLightFan>();
    int drawn = 0;
};

// Without shadows the fan is the centre and the range's corners: a square of side 2R,
// closed by repeating its first corner; casters change nothing.
TEST_F(ZQLightFanTest, WithoutShadowsTheFanIsTheRangeSquare) {
    addBox(b2Vec2(3.0f, 0.0f), 1.0f);
    buildAt(b2Vec2(0.0f, 0.0f), false);
    ASSERT_EQ(fan->vertexCount(), 5);
    ASSERT_EQ(drawn, 6);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FLOAT_EQ(std::fabs(fan->vertex(i).x), kRadius * kUnits);
        EXPECT_FLOAT_EQ(std::fabs(fan->vertex(i).y), kRadius * kUnits);
    }
    EXPECT_EQ(fan->vertex(5), fan->vertex(1));
    EXPECT_TRUE(lit(b2Vec2(150.0f, 0.0f)));
    // The light map's edge lies at 5/6 of the range: the corner's coordinate is 0.5 + 0.6.
    EXPECT_NEAR(fan->texCoords()[2], 0.5f + (fan->vertex(1).x > 0 ? 0.6f : -0.6f), 1e-5f);
}

// A box beside the light: the far side of the box is dark, the near side and the other
// side of the light are lit. A circle throws a shadow the same way.
TEST_F(ZQLightFanTest, CastersThrowShadowsOnTheirFarSide) {
    struct Case {
        const char* name;
        bool circle;
    };
    for (const Case& c : {Case{"box", false}, Case{"circle", true}}) {
        SCOPED_TRACE(c.name);
        world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        if (c.circle) addCircle(b2Vec2(4.0f, 0.0f), 1.0f);
        else addBox(b2Vec2(4.0f, 0.0f), 1.0f);
        buildAt(b2Vec2(0.0f, 0.0f));
        ASSERT_GT(drawn, 6);
        EXPECT_FALSE(lit(b2Vec2(7.0f * kUnits, 0.0f))) << "behind the caster";
        EXPECT_TRUE(lit(b2Vec2(2.5f * kUnits, 0.0f))) << "between the light and the caster";
        EXPECT_TRUE(lit(b2Vec2(-7.0f * kUnits, 0.0f))) << "the other side";
        EXPECT_TRUE(lit(b2Vec2(7.0f * kUnits, 5.0f * kUnits))) << "beside the shadow";
    }
}

// A light with shadows whose range holds no caster but the box beside it: wherever the light
// stands (the fractions of its position change how the corners of its range round), the
// light map's glow is whole on every open side, out to near the map's edge at 5/6 of the
// range, and only the far side of the box is dark. The ray ends on the range's diagonals
// lie inside the range square; drawn between two corners, they cut a chord through the glow.
TEST_F(ZQLightFanTest, ShadowsLeaveTheGlowWholeOnEveryOpenSide) {
    const float reach = 0.8f * kRadius * kUnits;
    struct Probe {
        const char* side;
        b2Vec2 point;
        bool lit;
    };
    const Probe probes[] = {{"left", b2Vec2(-reach, 0.0f), true},
                            {"above", b2Vec2(0.0f, reach), true},
                            {"below", b2Vec2(0.0f, -reach), true},
                            {"up left", b2Vec2(-0.7f * reach, 0.7f * reach), true},
                            {"down left", b2Vec2(-0.7f * reach, -0.7f * reach), true},
                            {"behind the box", b2Vec2(reach, 0.0f), false}};
    for (int step = 0; step < 400; ++step) {
        // Positions of a light placed in design units, as the game field hands them over.
        const b2Vec2 centre((640.0f + 0.37f * step) * zqb2::kMetresPerUnit, (400.0f - 0.23f * step) * zqb2::kMetresPerUnit);
        world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        addBox(centre + b2Vec2(4.0f, 0.0f), 1.0f);
        buildAt(centre);
        for (const Probe& probe : probes)
            EXPECT_EQ(lit(probe.point), probe.lit) << probe.side << ", light at " << centre.x << ", " << centre.y;
        if (HasFailure()) break;
    }
}

// A circle's shadow is the wedge between the light's two tangents to it, wherever the
// circle stands round the light and however near: just inside either tangent is dark, just
// outside lit.
TEST_F(ZQLightFanTest, ACircleShadowEndsAtTheTangentsOnBothSides) {
    for (float distance : {1.1f, 1.3f, 2.0f, 4.0f}) {
        for (float turn : {0.0f, 0.7f, 1.9f, 3.1f, 4.4f}) {
            world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
            addCircle(distance * b2Vec2(std::cos(turn), std::sin(turn)), 1.0f);
            buildAt(b2Vec2(0.0f, 0.0f));
            const float half = std::asin(1.0f / distance);
            for (float side : {-1.0f, 1.0f}) {
                for (float beyond : {-0.1f, 0.1f}) {
                    const float angle = turn + side * (half + beyond);
                    const b2Vec2 probe(6.0f * kUnits * std::cos(angle), 6.0f * kUnits * std::sin(angle));
                    EXPECT_EQ(lit(probe), beyond > 0.0f) << "circle at " << distance << " m, turned " << turn
                                                         << ", side " << side << (beyond > 0.0f ? ", outside" : ", inside");
                }
            }
        }
    }
}

// A sensor clips no ray: the rays aimed at its corners (it still adds targets) run on to
// the range's edge. A light inside a caster (a sensor too) draws nothing.
TEST_F(ZQLightFanTest, SensorsClipNoRayButALightInsideACasterDrawsNothing) {
    addBox(b2Vec2(4.0f, 0.0f), 1.0f, true);
    buildAt(b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(fan->targetCount(), 8);
    int reachingTheEdge = 0;
    for (int i = 1; i < fan->vertexCount(); ++i)
        if (std::fabs(fan->vertex(i).Length() - kRadius * kUnits) < 1.0f && fan->vertex(i).x > 0.0f) ++reachingTheEdge;
    // One ray end for each of the sensor's four corners (the range's corners stand beyond
    // the radius).
    EXPECT_EQ(reachingTheEdge, 4);

    buildAt(b2Vec2(4.2f, 0.3f));
    EXPECT_EQ(fan->vertexCount(), 1);
    EXPECT_EQ(drawn, 0);
}

// Eighty eight-sided casters aim more rays than the fan holds (sensors: each ray adds two
// vertices): it stops one short of its capacity and still closes on its first vertex.
TEST_F(ZQLightFanTest, AFanWithTooManyTargetsStopsAtItsCapacity) {
    b2Vec2 octagon[8];
    for (int k = 0; k < 8; ++k)
        octagon[k].Set(0.3f * std::cos(k * b2_pi / 4.0f), 0.3f * std::sin(k * b2_pi / 4.0f));
    b2PolygonShape shape;
    shape.Set(octagon, 8);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 9; ++j)
            if (!(i == 5 && j == 4)) addBody(b2Vec2(-9.0f + 2.0f * i, -8.0f + 2.0f * j), &shape, true);
    buildAt(b2Vec2(0.0f, 0.0f));
    EXPECT_GT(fan->targetCount(), 512);
    EXPECT_LE(fan->targetCount(), ZQLightFan::kCapacity);
    EXPECT_EQ(fan->vertexCount(), ZQLightFan::kCapacity - 1);
    EXPECT_EQ(drawn, ZQLightFan::kCapacity);
    EXPECT_EQ(fan->vertex(ZQLightFan::kCapacity - 1), fan->vertex(1));
}

// A circle far smaller than its distance to the light puts its tangents beyond the float
// range, and a range that is not a number has no corners: neither may give the fan a vertex
// that is not a number, which would leave the sort of its angles without an order (and the
// fan drawn from garbage). What has no direction is left out; the rest of the fan stands.
TEST_F(ZQLightFanTest, EveryVertexIsANumberWhateverTheCastersAndTheRange) {
    struct Case {
        const char* name;
        float circleRadius;  // metres, of twelve circles above the light
        float range;         // metres
        bool drawsAFan;
    };
    const Case cases[] = {
        {"ordinary circles", 0.2f, kRadius, true},
        {"circles of 1e-20 m", 1e-20f, kRadius, true},
        {"circles of 1e-30 m", 1e-30f, kRadius, true},
        {"circles of the smallest float", 1e-45f, kRadius, true},
        {"a range that is not a number", 0.2f, NAN, false},
        {"an infinite range", 0.2f, INFINITY, false},
    };
    for (const Case& c : cases) {
        world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        for (int i = 0; i < 12; ++i) addCircle(b2Vec2(-8.0f + 1.5f * i, 3.0f + 0.1f * i), c.circleRadius);
        for (int i = 0; i < 6; ++i) addBox(b2Vec2(-7.0f + 2.5f * i, -4.0f), 0.4f);
        fan->build(world.get(), b2Vec2(0.0f, 0.0f), c.range, true, &anyCaster);
        drawn = fan->close(c.range);
        for (int i = 0; i < drawn; ++i)
            ASSERT_TRUE(fan->vertex(i).IsValid() && std::isfinite(fan->texCoords()[2 * i]) &&
                        std::isfinite(fan->texCoords()[2 * i + 1]))
                << c.name << ": vertex " << i;
        for (int i = 2; i < drawn - 1; ++i)
            EXPECT_GE(std::atan2(fan->vertex(i - 1).y, fan->vertex(i - 1).x), std::atan2(fan->vertex(i).y, fan->vertex(i).x))
                << c.name << ": vertices " << i - 1 << " and " << i << " out of order";
        if (!c.drawsAFan) {
            EXPECT_EQ(drawn, 0) << c.name;
            continue;
        }
        // The boxes below still throw their shadows, and the open side above stays lit.
        EXPECT_GT(drawn, 30) << c.name;
        EXPECT_FALSE(lit(b2Vec2(1.0f * kUnits, -8.0f * kUnits))) << c.name;
        EXPECT_TRUE(lit(b2Vec2(0.0f, 2.0f * kUnits))) << c.name;
    }
}

}  // namespace
