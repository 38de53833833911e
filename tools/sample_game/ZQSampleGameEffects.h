#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/sample_game/ZQSampleGameParts.h"

class ZQModel;
class ZQModelObjectButton;
class ZQNodeScene;

namespace zqsample {

// The effects world, reached from FX: the character starts at the entrance of a teleport,
// arrives at its exit, above a water mirror (which shows it upside down, tinted blue by the
// game's shader). Walked right, it goes through a gatekeeper into a screen jump whose port
// (one of the world node's own, written with the game data and read back) leads to the
// BONUS screen. PAUSE (or Escape) opens a pause screen: RESUME plays on, MENU leads back to
// the menu. Above:
// a light beside a box (the box's far side stays dark), a particle emitter, a waving flag,
// a unit carried round a square by a path with a trail behind it, and two background bands
// of tiles drifting left at different speeds. Space fires the character's shots to the
// right (the runner's, the character selected by default, plays every world): the first
// to reach the enemy beyond the screen jump, deadly to touch, takes it down and goes with
// it. A button placed in the world (its section's, not the display's) darkens while
// pressed, never showing its "Image Selected", and stands at every entry, although its
// "Interval" would show it at the first build only on a screen.
constexpr const char* kEffectsKey = "Effects";
constexpr Color kFxCharacterColor{255, 140, 0};
constexpr Color kFxGroundColor{120, 90, 60};
constexpr Color kFxBoxColor{90, 90, 90};
constexpr Color kFxFarColor{40, 160, 70};
constexpr Color kFxNearColor{200, 60, 60};
constexpr Color kFxRiderColor{170, 80, 220};
constexpr Color kBonusColor{230, 200, 40};
constexpr Box kFxCharacter{200.0f, 174.0f, 48.0f, 48.0f};
constexpr float kFxGroundTop = 150.0f;
constexpr float kFxExitX = 450.0f;
// The mirror lies below the ground across the field and reflects the band above it.
constexpr Box kFxMirror{kDesignWidth / 2.0f, 60.0f, kDesignWidth, 100.0f};
// Two overlapping squares of a depth-sorted group; the lower one shows where they overlap.
constexpr Box kFxGroupUpper{1050.0f, 530.0f, 40.0f, 40.0f}, kFxGroupLower{1070.0f, 510.0f, 40.0f, 40.0f};
constexpr Color kFxUpperColor{40, 200, 220}, kFxLowerColor{240, 240, 240};
constexpr float kFxWalkSpeed = 4.0f;  // metres per second, when walked
constexpr float kFxGatekeeperX = 600.0f;
constexpr float kFxScreenJumpX = 900.0f;
// The light, its reach (design units) and the box that throws a shadow to its right.
constexpr float kFxLightX = 640.0f, kFxLightY = 400.0f, kFxLightReach = 200.0f;
constexpr Box kFxBox{720.0f, 400.0f, 40.0f, 40.0f};
constexpr float kFxParticlesX = 1000.0f, kFxParticlesY = 250.0f;
// The background bands: tiles 100 wide with 99-unit gaps; "Speed" of each.
constexpr float kFxFarY = 620.0f, kFxNearY = 588.0f;
constexpr float kFxTileWidth = 100.0f, kFxTileHeight = 24.0f;
constexpr BandTile kFxTile{kFxTileWidth, kFxTileHeight};
constexpr float kFxFarSpeed = 20.0f, kFxNearSpeed = 120.0f;
constexpr Box kBonusPanel{568.0f, 320.0f, 500.0f, 300.0f};
// The enemy in the way of the character's shots, beyond where the character can walk:
// a shot takes it down.
constexpr Box kFxEnemy{1010.0f, kFxCharacter.y, 40.0f, 40.0f};
constexpr Color kFxEnemyColor{150, 30, 30};
// The button placed in the world, and the picture pressed it would show on a screen.
constexpr Box kFxSign{330.0f, 545.0f, 120.0f, 50.0f};
constexpr Color kFxSignColor{60, 190, 120};
constexpr Color kFxSignImageSelectedColor{240, 90, 40};
// The display's PAUSE, at the top left, clear of the bands and the squares at the top right.
constexpr Box kFxPauseButton{136.0f, 530.0f, 160.0f, 50.0f};
// The game's reflection shader, relative to the game folder; it mixes the tint in.
constexpr const char* kReflectionShaderPath = "data/shaders/WaterReflection.fsh";

struct EffectsWorld {
    std::shared_ptr<ZQNodeScene> node;
    std::vector<std::shared_ptr<ZQModel>> models;
    // Pictures the particle emitter reads as a texture file (not from the atlas).
    std::vector<std::shared_ptr<ZQModel>> textureSprites;
    // The pause screen's way back to the menu: its link leads out of the world.
    std::shared_ptr<ZQModelObjectButton> menuButton;
};

EffectsWorld makeEffectsWorld(Pictures& pictures, const ZQModelFont& font, const ZQModelSound& click);
// The files the effects read from the game folder: the light, trail and flag maps, the
// reflection shader and the emitter's texture.
void writeEffectsFiles(const std::string& folder, const EffectsWorld& world);

}  // namespace zqsample
