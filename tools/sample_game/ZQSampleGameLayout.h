#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

// Where the sample game puts things and how they look, in design units (1136 x 640,
// origin at the bottom left). The sample-game writer builds the game from these values
// and the end-to-end test checks the screen against them.
namespace zqsample {

struct Color {
    uint8_t r, g, b;
};

struct Box {
    float x, y;  // centre
    float width, height;
};

constexpr float kDesignWidth = 1136.0f;
constexpr float kDesignHeight = 640.0f;
constexpr const char* kApplicationName = "ZQ Sample Game";

constexpr Color kSplashColor{32, 32, 40};
constexpr Color kMenuBackground{30, 42, 74};
constexpr Color kSecondBackground{30, 74, 42};
constexpr Color kPlayColor{46, 173, 75};
constexpr Color kExitColor{192, 57, 43};
constexpr Color kBackColor{46, 111, 173};
constexpr Color kFullScreenColor{110, 110, 120};
constexpr Color kWindowColor{140, 90, 160};
constexpr Color kSoundColor{210, 160, 40};
// A pressed or selected button shows its picture at half brightness (a mute button
// while the sound is muted).
constexpr Color selectedColor(Color color) {
    return Color{static_cast<uint8_t>(color.r * 128 / 255), static_cast<uint8_t>(color.g * 128 / 255),
                 static_cast<uint8_t>(color.b * 128 / 255)};
}
constexpr Color kTextColor{250, 250, 250};

constexpr Box kPlayButton{568.0f, 400.0f, 320.0f, 90.0f};
constexpr Box kHelpButton{568.0f, 290.0f, 320.0f, 90.0f};
constexpr Box kExitButton{568.0f, 180.0f, 320.0f, 90.0f};
constexpr Box kWorldButton{1000.0f, 460.0f, 220.0f, 80.0f};
constexpr Box kEffectsButton{1000.0f, 360.0f, 220.0f, 80.0f};
constexpr Color kEffectsColor{150, 60, 200};
constexpr Box kShopButton{136.0f, 460.0f, 220.0f, 80.0f};
constexpr Color kShopColor{170, 60, 140};
constexpr Box kPhysicsButton{136.0f, 360.0f, 220.0f, 80.0f};
constexpr Color kPhysicsColor{170, 90, 40};

// The 3D world, reached from WORLD: its background, the actor running along the level
// path (a square that stays where the camera looks, the middle of the window), the pillars
// beside the path in the world's three level sections (the first section's in a colour of
// their own). Its pause screen is made like the runner world's, with a MENU button more.
constexpr const char* kWorldName = "Sample World";
constexpr Color kWorldColor{40, 120, 200};
constexpr Color kWorldBackground{20, 40, 60};
constexpr Color kActorColor{230, 200, 40};
constexpr Color kFirstPillarColor{200, 60, 160};
constexpr Color kPillarColor{60, 200, 120};
constexpr Color kMenuColor{192, 57, 43};
constexpr int kWorldSections = 3;
constexpr Box kBackButton{568.0f, 300.0f, 320.0f, 90.0f};
constexpr Color kHelpColor{200, 120, 40};
// The full-screen and windowed buttons share a place; one of them shows at a time.
constexpr Box kModeButton{1000.0f, 60.0f, 220.0f, 64.0f};
constexpr Box kSoundButton{136.0f, 60.0f, 220.0f, 64.0f};
constexpr float kTitleY = 540.0f;
// The menu shows the runner world's coin total here, the second run included.
constexpr Box kMenuCoins{640.0f, 60.0f, 120.0f, 40.0f};

// The runner world, reached from PLAY: a character running on platforms to the right at
// game speed 3 (180 design units a second), coins on its way, a checkpoint, an enemy, a
// spawner firing bullets, and a gap: the first fall into it costs a life and the run goes on
// from the checkpoint, the second ends it. World units are design units; the
// field's window shows x from the camera's place, y from the bottom.
constexpr const char* kWorldKey = "Runner";
constexpr float kGameSpeed = 3.0f;
constexpr float kScrollPerSecond = kGameSpeed * 60.0f;
constexpr float kGroundTop = 150.0f;
constexpr float kPlatformHeight = 40.0f;
constexpr float kSectionWidth = 1200.0f;
constexpr Box kCharacter{300.0f, kGroundTop + 24.0f, 48.0f, 48.0f};
constexpr float kCoinSide = 24.0f;
constexpr float kCoinXs[] = {300.0f, 420.0f, 540.0f};  // in the coins section
constexpr float kCoinY = kGroundTop + 30.0f;
// Two sections of coins come after the start; then the sections with a gap.
constexpr float kGapSectionDistance = 3.0f * kSectionWidth;
// The gap section's gap, from its own start.
constexpr float kGapStart = 620.0f;
constexpr float kGapEnd = 920.0f;
// The object frame, fractions of the window: the bottom edge kills, the left and top ones
// block.
constexpr float kFrameX = 0.15f, kFrameY = 0.2f, kFrameWidth = 0.5f, kFrameHeight = 0.65f;
// The jump key lifts the runner for as long as it is held (up to the frame's top), at most
// for so many seconds: a lift lasts until it is let go.
constexpr float kJumpHoldSeconds = 600.0f;

constexpr Color kCharacterColor{255, 140, 0};
constexpr Color kPlatformColor{120, 90, 60};
constexpr Color kCoinColor{250, 210, 40};
constexpr Color kEnemyColor{200, 40, 40};
constexpr Color kBulletColor{170, 80, 220};
constexpr Color kCheckpointColor{60, 200, 90};
// Space fires the runner's shots to the right, 24 by 12 units, from its middle; the runner
// plays every 2D world unless the shop's selection says otherwise.
constexpr Color kShotColor{90, 230, 250};
constexpr float kShotWidth = 24.0f, kShotHeight = 12.0f;
// The runner has two lives: the first fall takes the run back to the last checkpoint. A
// band of hills, tiles 100 wide, runs across the sky behind the world.
constexpr int kRunnerLives = 2;
constexpr float kHillsY = 470.0f;
constexpr float kHillsTileWidth = 100.0f, kHillsTileHeight = 24.0f;
constexpr Color kHillsColor{150, 200, 240};

// The heads-up display over the world, and the pause screen its PAUSE button opens.
constexpr Box kHudCoins{250.0f, 590.0f, 120.0f, 40.0f};
constexpr Box kPauseButton{1030.0f, 590.0f, 160.0f, 60.0f};
// The PAUSE button's own key: P, in the editor's key numbering.
constexpr int kPauseKey = 0x50;
constexpr Color kPauseColor{90, 90, 200};
constexpr Box kPausePanel{568.0f, 320.0f, 600.0f, 400.0f};
constexpr Color kPausePanelColor{20, 30, 60};
constexpr Box kResumeButton{568.0f, 380.0f, 320.0f, 90.0f};
constexpr Color kResumeColor{40, 160, 160};
constexpr Box kMenuButton{568.0f, 250.0f, 320.0f, 90.0f};
constexpr float kLoadingBarY = 120.0f;
constexpr float kLoadingTextY = 170.0f;

// A window of the player on the screen, and where a design point shows in it: the whole
// design area, centred, as large as fits.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;

    float scale() const { return std::min(width / kDesignWidth, height / kDesignHeight); }
    // Screen pixel (from the top left of the screen) of a design point.
    std::pair<int, int> toScreen(float designX, float designY) const {
        const float s = scale();
        const float left = (width - kDesignWidth * s) / 2, bottom = (height - kDesignHeight * s) / 2;
        return {x + static_cast<int>(left + designX * s), y + height - static_cast<int>(bottom + designY * s)};
    }
    // Screen pixel of a point of a 2D game field, which keeps the design width across the
    // window and its y = 0 at the window's bottom (UI screens are centred instead).
    std::pair<int, int> fieldToScreen(float fieldX, float fieldY) const {
        const float s = scale();
        return {x + static_cast<int>((width - kDesignWidth * s) / 2 + fieldX * s), y + height - static_cast<int>(fieldY * s)};
    }
};

}  // namespace zqsample
