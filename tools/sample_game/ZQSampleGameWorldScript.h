#pragma once

class ZQModelScene;

// The 3D world's own script. Half a second into the world it finds the actor and the
// pillars through the scene, clones a pillar and moves the clone beside the path ahead of
// the actor, asks the camera where the actor shows on the screen, casts a ray along the
// right-hand row of pillars and logs one line with what it found, beginning with kWorldScriptLog; then
// it turns up the red lamp, queries the physics world and logs a second line. The
// end-to-end test reads these names from here.
namespace zqsample {

constexpr const char* kWorldScriptName = "World Script";
constexpr const char* kWorldScriptLog = "JS Log: world script";
// The second line: the red lamp made brighter, and what the physics world found.
constexpr const char* kWorldLightsLog = "JS Log: world lights";

// Adds the script to the scene's own components.
void addWorldScript(ZQModelScene& scene);

}  // namespace zqsample
