#pragma once

#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameScene3D.h"

class ZQModelFont;
class ZQModelScene;

namespace zqsample {

// What the physics world shows of the visual components, away from the crates, the floor
// and the arm: a crate that sweeps left and right below the floor at kTrailCrateY, between
// -kTrailSweep and kTrailSweep, with a green trail behind it, and in the top left corner a
// pink label that counts the times the crate crossed the middle. Each crossing logs
// "JS Log: laps <n>".
constexpr Color kTrailCrateColor{90, 110, 250};
constexpr Color kTrailColor{40, 255, 40};
constexpr Color kLapLabelColor{255, 80, 200};
constexpr float kTrailCrateY = -5.0f;
constexpr float kTrailSweep = 6.0f;
constexpr float kLapBoardX = -8.5f;
constexpr float kLapBoardY = 6.0f;

void addVisualComponents(ZQModelScene& scene, const Makers& makers, const ZQModelFont& font);

}  // namespace zqsample
