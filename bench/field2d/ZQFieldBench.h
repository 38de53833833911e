#pragma once

#include <memory>
#include <string>

#include "engine/math/Vec2.h"
#include "tests/support/ZQWorldBuilder.h"

class ZQModelLevelSection;
class ZQModelScreenScene;
class ZQPScreenScene;
class b2World;

// A headless 2D game field for the benchmarks and the soak program: a 1136 x 640 window,
// the player's store in a fresh folder and silent sound, worlds made in code and played
// through the navigator as the player does.
namespace zqbench {

constexpr float kStep = 1.0f / 60.0f;
// The field's own solver iterations, for a bare world stepped the same way.
constexpr int kVelocityIterations = 6;
constexpr int kPositionIterations = 6;
constexpr float kWindowWidth = 1136.0f;
constexpr float kGroundTop = 100.0f;
// How far above the ground a character moved directly runs.
constexpr float kDirectRunnerHover = 10.0f;

// The mix of objects a section carries: a third falling physics boxes, a third still
// kinematic platforms, a third coins (sensors).
struct Mix {
    int count = 0;
    float left = 50.0f, right = 1100.0f;  // within the section
    float bottom = 160.0f, top = 600.0f;
    bool spawners = false;                // every tenth platform fires bullets
    bool moving = false;                  // the platforms fly left
    bool cratesBlock = true;              // the boxes stand in the character's way
};

// A world of that game speed whose initial section (of that width) holds the ground and
// the character, and the objects of `mix`.
class FieldWorld {
public:
    FieldWorld(float gameSpeed, float initialWidth, const Mix& initialMix,
               const zqtest::world::CharacterMovement& movement = zqtest::world::CharacterMovement());
    // Another section, eligible from the start, with its own ground and objects.
    std::shared_ptr<ZQModelLevelSection> addSection(const std::string& name, float width, const Mix& mix);
    // The friction of every fixture the field makes (the world's own is 0), before play().
    void setFriction(float friction);
    // Enters the world and runs its first frame; null when it could not start.
    ZQPScreenScene* play();
    // One frame of the whole engine (the field's update among it).
    void frame();

    ZQPScreenScene* field() const { return m_field; }
    // The section the world starts with, for objects of a benchmark's own.
    ZQModelLevelSection& initialSection() const { return *m_initial; }

private:
    void addMix(ZQModelLevelSection& section, const Mix& mix);

    std::shared_ptr<ZQModelScreenScene> m_world;
    std::shared_ptr<ZQModelLevelSection> m_initial;
    ZQPScreenScene* m_field = nullptr;
};

// Sets up the engine, once for the process.
void startEngine();
// Ends the running field and forgets every model.
void endWorld();
// A bare Box2D world holding copies of the bodies and fixtures of `source`, in the same
// order, with its gravity; stepped by the caller.
std::unique_ptr<b2World> copyWorld(const b2World& source);
// How many bodies of the world are awake.
int awakeBodies(const b2World& world);
// The resident memory of the process, in MiB.
double residentMiB();

}  // namespace zqbench
