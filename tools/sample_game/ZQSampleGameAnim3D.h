#pragma once

#include <memory>
#include <string>

#include "tools/sample_game/ZQSampleGameLayout.h"

class ZQModelKeyframeAnimation;
class ZQModelMesh;
class ZQModelScene;

namespace zqsample {

// The animation world, reached from ANIM, seen from the front (x right, y up, in model
// units; the camera looks at the origin from 12 units away): a skinned character (a
// sub-scene of a packed mesh with two joints, "hip" and "arm") that waves its arm up and
// down without end, played by a keyframe-animation component. The world is built in steps
// so that more entities can join it: addAnimCharacter places the character in any scene.
constexpr const char* kAnimWorldName = "Anim World";
constexpr Box kAnimButton{136.0f, 260.0f, 220.0f, 80.0f};
constexpr Color kAnimColor{60, 150, 90};
constexpr Color kAnimBackground{28, 20, 36};
constexpr Color kAnimCharacterColor{250, 170, 60};
// The arm's joint and its swing about +z, in degrees either side of level, over one cycle.
constexpr float kArmJointX = 0.8f, kArmJointY = 0.6f;
constexpr float kArmSwingDegrees = 50.0f, kArmCycleSeconds = 1.0f;
// What the world's script logs when it turns the character to its idle clip.
constexpr const char* kAnimIdleLog = "JS Log: anim idle wave false idle true";

struct AnimWorld {
    std::shared_ptr<ZQModelScene> scene;
    // Written by writeAnimFiles once the models have their ids.
    std::shared_ptr<ZQModelMesh> characterMesh;
    std::shared_ptr<ZQModelKeyframeAnimation> wave;
    // Played instead of the wave once the left mouse button is held in the world.
    std::shared_ptr<ZQModelKeyframeAnimation> idle;
};

AnimWorld makeAnimWorld();
// Places the character in `scene` with its origin at (x, y, 0), in model units.
void addAnimCharacter(AnimWorld& world, ZQModelScene& scene, float x, float y);
// The character's skinned mesh and its clip under the game folder.
void writeAnimFiles(const AnimWorld& world, const std::string& folder);

}  // namespace zqsample
