#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "tools/sample_game/ZQSampleGameLayout.h"

class ZQModelAnimation;
class ZQModelAsset;
class ZQModelMesh;
class ZQModelObjectButton;
class ZQModelObjectImage;
class ZQModelObjectLabel;
class ZQModelScene;
class ZQModelScreen;
class ZQModelSpriteContainer;

namespace zqsample {

// How the sample game makes its pictures: a solid image placed in a box, and a button of
// one colour with its text (none for an empty text) on a screen.
struct Makers {
    std::function<std::shared_ptr<ZQModelObjectImage>(const std::string& name, Color color, const Box& box, int zDepth)>
        image;
    std::function<std::shared_ptr<ZQModelObjectButton>(ZQModelScreen& screen, const std::string& name,
                                                       const std::string& text, const std::string& action,
                                                       const Box& box, Color color)>
        button;
    // A picture of one colour for a model of any kind, and a text in the game's font.
    std::function<std::shared_ptr<ZQModelSpriteContainer>(const std::string& name, Color color)> picture;
    std::function<std::shared_ptr<ZQModelObjectLabel>(const std::string& text, float x, float y)> text;
};

// An animation of one solid frame in the box.
std::shared_ptr<ZQModelAnimation> look(const Makers& makers, const std::string& name, Color color, const Box& box);
// Shows the animation on the asset in the 3D world: a billboard facing the camera, or an
// upright picture; placed at `offset` (model units) from the entity's origin.
void showLook(ZQModelAsset& asset, const std::shared_ptr<ZQModelAnimation>& animation, bool billboard,
              const cocos2d::Vec3& offset);

struct SampleWorld {
    std::shared_ptr<ZQModelScene> scene;
    // Shown over the world while it plays, with the PAUSE button.
    std::shared_ptr<ZQModelScreen> hud;
    // The pause screen: its panel, RESUME (back to the world) and MENU.
    std::shared_ptr<ZQModelScreen> paused;
    std::shared_ptr<ZQModelObjectButton> menuButton;
    // Packed meshes the world shows: each written as a box of half size 1 by
    // writeSampleMeshes once the models have their ids.
    std::vector<std::shared_ptr<ZQModelMesh>> meshes;
    // Assets the world makes only while it runs (spawned): the game writer is given them apart.
    std::vector<std::shared_ptr<ZQModelAsset>> unplaced;
};

// The lit part of the world, carried along by the actor so that it stays in view: under a
// sun that throws shadows, a white box (a packed mesh) stands beside the path on a long
// ground strip that lies along the first four minutes of the run (the scene's floor stays
// where it is placed), with a red point light low over its near edge; the level path of every section is drawn
// as a lit strip below the actor. Positions in model units, relative to the actor (the
// camera sees the actor from kWorldCameraOffset, pitched kWorldCameraPitch); the ground's x
// is the same in the world.
constexpr float kLitGroundX = 6.0f;
// 300 is the longest the ground model takes (its "Length" and "Width" run from 0 to 300).
constexpr float kLitGroundHalfWidth = 3.0f, kLitGroundHalfLength = 300.0f;
constexpr float kLitBoxX = 5.0f, kLitBoxZ = -3.0f;  // half size 1, standing on the ground
constexpr float kLitLampX = 6.5f, kLitLampZ = -0.5f, kLitLampHeight = 0.5f, kLitLampRange = 1.5f;
constexpr float kTrackDepth = -1.5f;
constexpr Color kLitGroundColor{170, 190, 170};
// The sun's light travels down and towards -x: the box's +x face and top are lit, its +z
// face is not, and its shadow falls on the ground at -x of it.
constexpr float kSunPitch = -45.0f, kSunYaw = 90.0f;
// The sun is keyed along the actor's run, so it travels with the actor, and carries the
// sun disc: an entity hung under the sun model, a pale square (a billboard kSunDiscSize
// scene units wide) high above the track ahead, at kSunDisc* model units from the sun
// (and so from the actor) in the world's axes. The keys turn the sun's node by its
// "Rotation" too, so the disc's place under the sun is turned back by as much.
constexpr float kSunDiscX = 0.0f, kSunDiscY = 5.0f, kSunDiscZ = -30.0f;
constexpr float kSunDiscSize = 200.0f;
constexpr Color kSunDiscColor{255, 240, 190};

// Writes the world's packed meshes under the game folder.
void writeSampleMeshes(const SampleWorld& world, const std::string& folder);

// The 3D world, kWorldName: a camera following the level path, which follows the actor
// (a square shown by a 2D animation component as a billboard, moved along the path by
// its keyframe animation); kWorldSections level sections laid one after the other, each
// joined to the next by its entry and exit borders, with pillars beside the path. The
// first section's pillars stand far ahead with their origins below the view, so they
// vanish as soon as the first section is dropped (after the first "Sector Advanced"),
// long before the camera would pass them (after the second).
SampleWorld makeSampleWorld(const Makers& makers);

}  // namespace zqsample
