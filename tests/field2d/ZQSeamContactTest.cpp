// A body driven along the ground by its velocity, as a runner is, over the place where one
// static ground ends and the next begins. Box2D alone stops such a body dead at a few of
// these seams in a hundred, depending on where its steps fall; in the game field's world it
// passes from every starting place, and a wall or a step that really rises out of the floor
// still stops it.
#include <gtest/gtest.h>

#include "game2d/ZQPContactListener.h"
#include "game2d/ZQSeamContact.h"
#include "game2d/physics/ZQBox2D.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
// A runner's pace: 0.15 m a step.
constexpr float kSpeed = 9.0f;
// The runner: a box 2 m wide, without friction.
constexpr float kHalfSide = 1.0f;
// The first ground's top, and its right end.
constexpr float kGroundTop = 0.0f;
constexpr float kFirstEnd = 20.0f;
// Starting places: the runner's right side this far before the second ground, then on in
// small steps over one step's length, so that some start meets the seam at each point of a
// step.
constexpr float kFirstStart = 2.0f;
constexpr int kStarts = 60;
constexpr float kStartSpacing = kSpeed * kStep / kStarts;

struct Layout {
    const char* what;
    float secondLeft;  // where the second ground begins
    float secondTop;
    bool passes;
};

void addBox(b2World& world, float left, float right, float bottom, float top) {
    b2BodyDef definition;
    definition.position.Set((left + right) / 2.0f, (bottom + top) / 2.0f);
    b2Body* body = world.CreateBody(&definition);
    b2PolygonShape shape;
    shape.SetAsBox((right - left) / 2.0f, (top - bottom) / 2.0f);
    body->CreateFixture(&shape, 0.0f);
}

// Where the runner's right side is after it ran for two seconds from `start`.
float runFrom(const Layout& layout, float start) {
    ZQPContactListener listener;
    b2World world(b2Vec2(0.0f, -50.0f));
    world.SetContactListener(&listener);
    addBox(world, -20.0f, kFirstEnd, kGroundTop - 2.0f, kGroundTop);
    addBox(world, layout.secondLeft, layout.secondLeft + 40.0f, kGroundTop - 2.0f, layout.secondTop);

    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.fixedRotation = true;
    definition.position.Set(start - kHalfSide, kGroundTop + kHalfSide + 0.02f);
    b2Body* runner = world.CreateBody(&definition);
    b2PolygonShape box;
    box.SetAsBox(kHalfSide, kHalfSide);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    fixture.friction = 0.0f;
    runner->CreateFixture(&fixture);

    // Settled on the ground first, then driven.
    for (int i = 0; i < 30; ++i) world.Step(kStep, 6, 6);
    for (int i = 0; i < 120; ++i) {
        runner->SetLinearVelocity(b2Vec2(kSpeed, runner->GetLinearVelocity().y));
        world.Step(kStep, 6, 6);
    }
    return runner->GetPosition().x + kHalfSide;
}

TEST(ZQSeamContactTest, ARunnerPassesEverySeamAndStillMeetsWhatStandsInItsWay) {
    const Layout layouts[] = {
        {"grounds edge to edge", kFirstEnd, kGroundTop, true},
        {"grounds overlapping", kFirstEnd - 2.0f, kGroundTop, true},
        {"the second ground a hair higher", kFirstEnd, kGroundTop + 0.5f * ZQSeamContact::kStepTolerance, true},
        {"a step one design unit high", kFirstEnd, kGroundTop + 0.05f, false},
        {"a wall", kFirstEnd, kGroundTop + 3.0f, false},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        int held = 0, passed = 0;
        for (int i = 0; i < kStarts; ++i) {
            const float start = layout.secondLeft - kFirstStart + static_cast<float>(i) * kStartSpacing;
            const float reached = runFrom(layout, start);
            if (reached > layout.secondLeft + 10.0f) ++passed;
            else if (reached < layout.secondLeft + b2_linearSlop) ++held;
        }
        EXPECT_EQ(layout.passes ? passed : held, kStarts) << passed << " passed, " << held << " held";
    }
}

}  // namespace
