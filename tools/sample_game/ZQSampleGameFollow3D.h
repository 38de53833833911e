#pragma once

#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameScene3D.h"

// In the 3D world: kFollowerCopies copies of a small cyan box follow the actor along the
// track, kFollowerSpace model units apart, kFollowerSide model units to its left and
// kFollowerLift above its origin (the first rides beside the actor, the others behind);
// on its right a row of lime boxes follows the same way, sized by an animation curve linked
// to its follow component's "Curve": copy i has the half size kGrowerHalfSizes[i] (copy 0,
// which the curve leaves alone, the original's), so the row swells towards the camera;
// and a milestone placed kMilestoneDepth model units into the first section logs
// kMilestoneLog once the path has reached it. The end-to-end test reads these from here.
namespace zqsample {

constexpr int kFollowerCopies = 4;
constexpr float kFollowerSpace = 1.5f;
constexpr float kFollowerSide = -1.5f;
constexpr float kFollowerLift = 0.3f;
constexpr float kFollowerHalfSize = 0.3f;
constexpr Color kFollowerColor{40, 200, 240};
constexpr int kGrowerCopies = 4;
constexpr float kGrowerSide = 1.5f;
constexpr float kGrowerLift = 0.6f;
constexpr float kGrowerHalfSizes[kGrowerCopies] = {0.2f, 0.3f, 0.45f, 0.6f};
constexpr Color kGrowerColor{150, 220, 40};
constexpr float kMilestoneDepth = 6.0f;
constexpr const char* kMilestoneLog = "JS Log: milestone reached true";

// Adds the followers to the world's actor and the milestone to its first section.
void addFollowers(SampleWorld& world);

}  // namespace zqsample
