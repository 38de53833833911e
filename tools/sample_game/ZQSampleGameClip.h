#pragma once

#include <memory>
#include <string>
#include <vector>

class ZQModel;
class ZQModelKeyframeAnimation;
class ZQModelScene;

// A figure in the 3D world that plays a keyframe clip when the world's script asks: the
// entity kDancerName (nothing to see: a skeleton of one bone, "arm", and an empty body)
// with the sub-scene component kDancerFigureName and the keyframe-animation component
// kDancerClipName, which names the clip kWaveClipName but does not play it itself.
namespace zqsample {

constexpr const char* kDancerName = "Dancer";
constexpr const char* kDancerFigureName = "Dancer Figure";
constexpr const char* kDancerClipName = "Dancer Clip";
constexpr const char* kWaveClipName = "Wave";
// The world's script plays the clip half a second into the world and logs lines that
// begin with this; a second later it logs how far the clip has got.
constexpr const char* kWorldClipLog = "JS Log: world clip";
// The clip's length in seconds (long enough to play on through the end-to-end test); it
// moves the arm along x.
constexpr float kWaveClipSeconds = 60.0f;

struct SampleClip {
    // What the game writer must be given besides the scene: the sub-scene and the clip.
    std::vector<std::shared_ptr<ZQModel>> models;
    std::shared_ptr<ZQModelKeyframeAnimation> clip;
};

// Places the dancer in the scene itself (below the path, out of the way).
SampleClip addDancer(ZQModelScene& scene);
// Writes the clip's file under the game folder, once the models have their ids.
void writeSampleClip(const SampleClip& dancer, const std::string& folder);

}  // namespace zqsample
