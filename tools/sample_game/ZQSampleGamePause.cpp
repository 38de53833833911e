/*
 * Builds a scene's play display and pause screen and joins them by port connections. The scene's
 * UI port leads to the display, the display's button to the pause screen, and RESUME back to the
 * display. The MENU button is handed back with its port unconnected.
 */
#include "tools/sample_game/ZQSampleGamePause.h"

#include "model/ZQAttributeString.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreen.h"
#include "tools/sample_game/ZQSampleGameLayout.h"
#include "tools/sample_game/ZQSampleGameModels.h"

namespace zqsample {

namespace {

// A screen key made from a name: its words run together.
std::string keyOf(const std::string& name) {
    std::string key;
    // Only the space character is dropped, so "World Paused" gives "WorldPaused"; names that
    // differ only in spaces end up with the same key.
    for (char c : name)
        if (c != ' ') key += c;
    return key;
}

}  // namespace

ScenePause addScenePause(ZQModelScene& scene, const Makers& makers, const std::string& hudName,
                         const std::string& pausedName, const std::string& pauseText) {
    ScenePause pause;
    pause.hud = ZQModelScreen::create(hudName);
    set<ZQAttributeString>(*pause.hud, "Key", keyOf(hudName));
    pause.paused = ZQModelScreen::create(pausedName);
    set<ZQAttributeString>(*pause.paused, "Key", keyOf(pausedName));
    pause.paused->addChild(makers.image(pausedName + " Panel", kPausePanelColor, kPausePanel, 0), true);
    auto button = makers.button(*pause.hud, "Pause", pauseText, "kPauseButton", kPauseButton, kPauseColor);
    // The bar centres sit 12 units either side of the button's centre and each bar is 12 wide,
    // covering -18 to -6 and 6 to 18, which leaves a 12 unit gap.
    if (pauseText.empty())
        for (float side : {-1.0f, 1.0f})
            pause.hud->addChild(makers.image(hudName + (side < 0 ? " Left Bar" : " Right Bar"), kPausePanelColor,
                                             Box{kPauseButton.x + side * 12.0f, kPauseButton.y, 12.0f, 36.0f}, 20),
                                true);
    auto resume = makers.button(*pause.paused, "Resume", "RESUME", "", kResumeButton, kResumeColor);
    pause.menuButton = makers.button(*pause.paused, "Menu", "MENU", "", kMenuButton, kMenuColor);
    scene.uiPort()->connect(pause.hud->load(), true);
    button->port()->connect(pause.paused->load(), true);
    // Leads to the same display model that the scene starts with, not a second one.
    resume->port()->connect(pause.hud->load(), true);
    return pause;
}

}  // namespace zqsample
