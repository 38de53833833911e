#pragma once

class ZQModelScene;

// Scripts that change what the player sees of the 3D worlds, each a component of its
// world's scene. In the 3D world, "World Looks" tints the box beside the actor red for a
// second whenever the actor passes a pillar ("JS Log: world tint 255 0 0" the first
// time), and from its second second on fades the first section's left-hand pillar out
// within a second ("JS Log: world fade done"). In the physics world, "Crate Keeper" puts
// the crate the arrow keys push back at its start by its position once it has fallen off
// the floor, at rest ("JS Log: crate back" and the count). The end-to-end tests read these
// names from here.
namespace zqsample {

constexpr const char* kWorldLooksName = "World Looks";
constexpr const char* kWorldTintLog = "JS Log: world tint 255 0 0";
constexpr const char* kWorldFadeLog = "JS Log: world fade done";
constexpr const char* kCrateKeeperName = "Crate Keeper";
constexpr const char* kCrateBackLog = "JS Log: crate back";

void addWorldLooks(ZQModelScene& world);
void addCrateKeeper(ZQModelScene& physicsWorld);

}  // namespace zqsample
