#pragma once

#include <memory>

#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameScene3D.h"

class ZQModelAsset;
class ZQModelScene;

namespace zqsample {

// The physics world, reached from PHYSICS, seen from the front (x right, y up, in model
// units of 50 scene units; the camera looks at the origin from 12 units away). On a wide
// floor whose top is at kPhysicsFloorTop: a crate that falls through a sensor and rests;
// a doomed crate whose landing removes it half a second later; a timer that spawns a crate
// above the middle every few seconds; a crate that the arrow keys push left and right
// (frictionless, upright); an arm hinged at a post whose motor a script switches on, so it
// turns full circles. Scripts log what the crate, the sensor, the doomed crate and the timer
// say: "JS Log: crate collide true", "JS Log: sensor collide true", "JS Log: doomed collide
// true", "JS Log: spawn true"; and "JS Log: arm motor true 3" once the motor runs.
constexpr const char* kPhysicsWorldName = "Physics World";
constexpr Color kPhysicsBackground{24, 24, 32};
constexpr Color kFloorColor{120, 120, 120};
constexpr Color kCrateColor{200, 120, 40};
constexpr Color kDoomedColor{220, 40, 40};
constexpr Color kSpawnedColor{40, 200, 200};
constexpr Color kKeyCrateColor{160, 60, 200};
constexpr Color kArmColor{240, 240, 80};
constexpr Color kPostColor{250, 250, 250};
constexpr float kPhysicsFloorTop = -2.0f;
constexpr float kCrateX = -6.0f;
constexpr float kDoomedX = -3.5f;
constexpr float kKeyCrateX = 4.5f;
constexpr float kHingeX = 6.5f;
constexpr float kHingeY = 2.5f;
constexpr float kSpawnSeconds = 4.0f;

struct PhysicsWorld {
    std::shared_ptr<ZQModelScene> scene;
    // The asset the timer spawns: placed nowhere, so the game writer is given it apart.
    std::shared_ptr<ZQModelAsset> spawned;
};

PhysicsWorld makePhysicsWorld(const Makers& makers);

}  // namespace zqsample
