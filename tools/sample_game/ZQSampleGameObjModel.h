#pragma once

#include <memory>
#include <string>

#include "tools/sample_game/ZQSampleGameLayout.h"

class ZQModelMesh;
class ZQModelScene;

namespace zqsample {

// An OBJ model in the animation world, right of the character (model units; the camera
// looks at the origin from 12 units in front): a pedestal read from an OBJ file with its
// material library, a checkered blue base (a texture) under a moss-green top (a colour),
// standing on a ground and drawn lit by a sun from the front right, so that its front faces
// are bright, its left faces dim and its shadow falls on the ground behind it to its left,
// clear of the character. A crate (an
// OBJ model of one colour) falls onto the pedestal and rests on its top, held by a static
// body whose collision mesh is the pedestal's own file; once it has lain still for a
// second, the world's script logs kObjCrateRestLog with the height it rests at.
constexpr float kObjGroundY = -2.5f;
constexpr float kPedestalX = 5.0f;
constexpr float kPedestalBaseHalf = 1.0f, kPedestalBaseHeight = 1.5f;
constexpr float kPedestalTopHalf = 1.25f, kPedestalHeight = 2.0f;
constexpr float kObjCrateHalf = 0.5f, kObjCrateDropY = 3.0f;
// The light travels down, away from the camera and towards -x.
constexpr float kObjSunPitch = -40.0f, kObjSunYaw = 40.0f;
constexpr Color kStoneLight{90, 120, 230}, kStoneDark{70, 100, 210};
constexpr float kMossColor[3] = {0.35f, 0.75f, 0.3f};
constexpr float kObjCrateColor[3] = {0.85f, 0.2f, 0.6f};
constexpr Color kObjGroundColor{200, 200, 190};
// Where the crate comes to rest: on the pedestal's top.
constexpr const char* kObjCrateRestLog = "JS Log: obj crate rests at 0";

struct ObjShowcase {
    // Written by writeObjShowcaseFiles once the models have their ids.
    std::shared_ptr<ZQModelMesh> pedestal;
    std::shared_ptr<ZQModelMesh> crate;
};

// Adds the ground, the sun, the pedestal, the crate and the crate's watcher to the scene.
ObjShowcase addObjShowcase(ZQModelScene& scene);
// The two OBJ models, their material libraries and the stone texture under the game folder.
void writeObjShowcaseFiles(const ObjShowcase& showcase, const std::string& folder);

}  // namespace zqsample
