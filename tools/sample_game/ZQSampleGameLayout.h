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

// The 3D world: its background, the actor running along the level path (a square that
// stays where the camera looks, the middle of the window), the pillars beside the path in
// the world's three level sections (the first section's in a colour of their own), and
// the panel of the pause screen, with its resume and menu buttons.
constexpr const char* kWorldName = "Sample World";
constexpr Color kWorldColor{40, 120, 200};
constexpr Color kWorldBackground{20, 40, 60};
constexpr Color kActorColor{230, 200, 40};
constexpr Color kFirstPillarColor{200, 60, 160};
constexpr Color kPillarColor{60, 200, 120};
constexpr Color kPauseColor{150, 150, 160};
constexpr Color kPanelColor{90, 90, 110};
constexpr Color kResumeColor{46, 173, 75};
constexpr Color kMenuColor{192, 57, 43};
constexpr int kWorldSections = 3;

constexpr Box kPlayButton{568.0f, 330.0f, 320.0f, 90.0f};
constexpr Box kWorldButton{1000.0f, 460.0f, 220.0f, 80.0f};
constexpr Box kPauseButton{1040.0f, 580.0f, 160.0f, 70.0f};
constexpr Box kPausePanel{568.0f, 320.0f, 600.0f, 400.0f};
constexpr Box kResumeButton{568.0f, 380.0f, 320.0f, 90.0f};
constexpr Box kMenuButton{568.0f, 250.0f, 320.0f, 90.0f};
constexpr Box kExitButton{568.0f, 200.0f, 320.0f, 90.0f};
constexpr Box kBackButton{568.0f, 300.0f, 320.0f, 90.0f};
// The full-screen and windowed buttons share a place; one of them shows at a time.
constexpr Box kModeButton{1000.0f, 60.0f, 220.0f, 64.0f};
constexpr Box kSoundButton{136.0f, 60.0f, 220.0f, 64.0f};
constexpr float kTitleY = 500.0f;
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
};

}  // namespace zqsample
