/*
 * Builds screens from models made in the tests, then presses their buttons or calls them directly
 * and checks the phases, music, ads, rewards and nodes that follow. The usual path is a model with
 * its buttons or objects, open() to get the screen, some frames at 1/60 s, then the checks.
 * Scores, settings, the current music, the log sink and the question answerer are shared by the
 * whole process, so tests that loop over rows put back what a row changed before the next one
 * starts.
 */
#include "screens/ZQPScreenUi.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "engine/2d/Scene.h"
#include "engine/base/UserDefault.h"
#include "game2d/ZQPObjectButton.h"
#include "screens/ZQPScreenScene.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "platform/ZQQuestion.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelObjectAccelerometer.h"
#include "schema/ZQModelObjectCharacterSelector.h"
#include "schema/ZQModelObjectEntityProxy.h"
#include "schema/ZQModelObjectEventObserver.h"
#include "schema/ZQModelObjectManipulator.h"
#include "schema/ZQModelObjectSwipeControl.h"
#include "schema/ZQModelScreenStart.h"
#include "schema/ZQModelSound.h"
#include "services/ZQPObjectAccelerometer.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"
#include "services/ZQSound.h"
#include "tests/engine/TempFolder.h"
#include "tests/shell/ZQScreenTestBase.h"

namespace {

class ZQPScreenUiTest : public zqtest::ZQUiScreenTestBase {};

// A press on a link either opens the target inside activate(), when the screen has no closing
// frames, or starts the closing phase and opens the target when that has run out.
TEST_F(ZQPScreenUiTest, ALinkButtonOpensItsTargetAfterTheClosingAnimationAndIgnoresPressesMeanwhile) {
    struct Row {
        int closeFrames;
        // Animation frames last 1/30 s, two engine frames each: 15 closing frames are 0.5 s, or 30
        // engine frames.
        int framesBeforeOpen;  // at 1/60 s
    };
    for (const Row& row : {Row{0, 0}, Row{15, 30}}) {
        SCOPED_TRACE(row.closeFrames);
        auto target = screenModel("Target");
        auto menu = screenModel("Menu", row.closeFrames);
        buttonOn(*menu, "", cocos2d::Vec2(100, 100), target);
        ZQPScreenUi* screen = open(menu);
        ZQPObjectButton* button = screen->buttons().front();
        const int phaseBefore = screen->phase();
        button->activate();
        if (row.framesBeforeOpen == 0) {
            EXPECT_EQ(runner->uiScreen()->screenModel(), target);
            // The replaced screen can still be read here because the runner lets go of it at a
            // later frame, and none has run since the press.
            EXPECT_EQ(screen->phase(), phaseBefore);
        } else {
            EXPECT_EQ(runner->uiScreen(), screen);
            EXPECT_EQ(screen->phase(), ZQPScreen::kPhaseClosing);
            button->activate();  // ignored while closing
            // Stops at frame 28 of 30, where the old screen must still be up; the 3 frames after
            // that reach 31, just past the end.
            runFrames(row.framesBeforeOpen - 2);
            EXPECT_EQ(runner->uiScreen(), screen);
            runFrames(3);
            EXPECT_EQ(runner->uiScreen()->screenModel(), target);
            EXPECT_EQ(runner->modelStack().size(), 2u);  // opened once
        }
        // The rows use the same model names, so each starts with an empty stack and an empty
        // controller.
        runner->reset();
        ZQModelController::getInstance()->clear();
    }
}

TEST_F(ZQPScreenUiTest, BackButtonReturnsToThePreviousScreen) {
    auto menu = screenModel("Menu");
    auto second = screenModel("Second");
    buttonOn(*menu, "", cocos2d::Vec2(0, 0), second);
    buttonOn(*second, "kBackButton");
    // No frame is run between the press and the check: the test counts on a screen without closing
    // frames opening its target at once.
    open(menu)->buttons().front()->activate();
    ASSERT_EQ(runner->uiScreen()->screenModel(), second);
    runner->uiScreen()->findButtonByAction("kBackButton")->activate();
    EXPECT_EQ(runner->uiScreen()->screenModel(), menu);
}

TEST_F(ZQPScreenUiTest, OpeningPhaseEndsAfterItsFrames) {
    ZQPScreenUi* screen = open(screenModel("Menu"));  // 40 opening frames: 4/3 s
    EXPECT_EQ(screen->phase(), ZQPScreen::kPhaseOpening);
    // 40 frames at 30 per second are 80 engine frames, so after 79 the screen is still opening.
    // The 4 that follow make 83, which leaves room for the first frame, in which no opening time
    // passes.
    runFrames(79);
    EXPECT_EQ(screen->phase(), ZQPScreen::kPhaseOpening) << screen->phaseTime();
    runFrames(4);  // the screen's first frame is the one that puts it on screen
    EXPECT_EQ(screen->phase(), ZQPScreen::kPhaseShown) << screen->phaseTime();
}

TEST_F(ZQPScreenUiTest, WindowModeButtonsShowTheOtherModeAndKeepTheChoice) {
    ZQPSettingsController::getInstance()->setFullscreen(true);
    auto menu = screenModel("Menu");
    buttonOn(*menu, "kFullscreen");
    buttonOn(*menu, "kWindowed");
    ZQPScreenUi* screen = open(menu);
    runFrames(1);
    ZQPObjectButton* full = screen->findButtonByAction("kFullscreen");
    ZQPObjectButton* windowed = screen->findButtonByAction("kWindowed");
    // The button of the mode in force is hidden, so the pair works as one switch: in fullscreen
    // the button for the window shows, and after its press the other one.
    EXPECT_FALSE(full->isVisible());
    EXPECT_TRUE(windowed->isVisible());
    windowed->activate();
    runFrames(1);
    EXPECT_TRUE(full->isVisible());
    EXPECT_FALSE(windowed->isVisible());
    EXPECT_FALSE(ZQPSettingsController::getInstance()->isFullscreen());
}

// One row of the music rule. For the two optional screens an empty string and null differ: empty
// makes the screen without music, null makes no such screen, and the rule has to cope with both.
struct MusicCase {
    const char* description;
    bool startScreen;          // the screen is the start screen (key "ZQPScreenStart")
    const char* ownMusic;      // "" for none
    const char* ordinaryStart; // music of an ordinary screen keyed "ZQPScreenStart"; null: no such screen
    bool overField;            // laid over a 2D game field
    // Given to the field's model in every row, but the field becomes the screen's parent only with
    // overField; "" for none.
    const char* fieldMusic;
    const char* mainMenuMusic; // of the screen keyed "ZQPScreenMainMenu"; null: no such screen
    const char* plays;         // "" for nothing
};

// Away from a field an ordinary screen has just its own music: the second row plays nothing
// although the main menu has "Menu". Over a field the search goes on from the screen to the field
// and then to the main menu, so the same "Menu" plays once the first two are empty. The start
// screen skips its own music and takes that of the ordinary screen sharing its key.
const MusicCase kMusicCases[] = {
    {"a screen plays its own music", false, "Own", nullptr, false, "", nullptr, "Own"},
    {"a screen without music plays nothing", false, "", nullptr, false, "", "Menu", ""},
    {"the start screen plays the music of the ordinary screen of its key", true, "Own", "Ordinary", false, "",
     nullptr, "Ordinary"},
    {"the start screen plays nothing when that screen has no music", true, "Own", "", false, "", nullptr, ""},
    {"the start screen plays nothing when there is no such screen", true, "Own", nullptr, false, "", nullptr, ""},
    {"over a game field a screen's own music comes first", false, "Own", nullptr, true, "Field", "Menu", "Own"},
    {"over a game field a screen without music plays the field's", false, "", nullptr, true, "Field", "Menu",
     "Field"},
    {"then the main menu's", false, "", nullptr, true, "", "Menu", "Menu"},
    {"and nothing when no screen has music", false, "", nullptr, true, "", "", ""},
};

// The reset button asks the player first; only a yes wipes the progress.
TEST_F(ZQPScreenUiTest, TheResetButtonWipesTheProgressOnlyAfterAYes) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        ZQScoreStore& scores = ZQScoreStore::getInstance();
        scores.entry("Forest").points.best = 90;
        ZQPSettingsController::getInstance()->setSelectedCharacter(2);
        std::vector<std::string> asked;
        // Answers in place of the player. It holds references to this row's variables, so it is
        // taken out again before they go out of scope.
        zqSetQuestionAnswerer([&](const std::string& question) {
            asked.push_back(question);
            return std::optional<bool>(yes);
        });
        ZQModelGeneralSettings::getInstance()->stringAttribute("Reset text")->setValue("Start over?");
        auto menu = screenModel("Options");
        buttonOn(*menu, "kResetButton");
        open(menu)->findButtonByAction("kResetButton")->activate();
        zqSetQuestionAnswerer(nullptr);

        // Comparing the whole list checks the text, taken from the general settings, and also that
        // the question was put exactly once.
        EXPECT_EQ(asked, std::vector<std::string>{"Start over?"});
        // A wipe removes the entry itself instead of setting it to zero, and takes the selected
        // character back to 0.
        EXPECT_EQ(scores.scores().count("Forest"), yes ? 0u : 1u);
        EXPECT_EQ(ZQPSettingsController::getInstance()->getSelectedCharacter(), yes ? 0 : 2);
        // After a no, "Forest" is still in the store, and the changed question text is still in
        // the general settings; both would reach the next row.
        scores.clearAll();
        runner->reset();
        ZQModelController::getInstance()->clear();
        ZQModelGeneralSettings::destroyInstance();
    }
}

TEST_F(ZQPScreenUiTest, TheMusicRuleChoosesTheScreensTheStartScreensOrTheGameFieldsMusic) {
    ZQModelController* controller = ZQModelController::getInstance();
    // An empty name leaves the model without music but still sets its loop flag.
    const auto withMusic = [](ZQModelScreen& screen, const char* name, bool loop) {
        if (*name) screen.setMusic(ZQModelSound::create(name));
        static_cast<ZQAttributeBool*>(screen.attribute("Loop Music"))->setValue(loop, true);
    };
    for (const MusicCase& row : kMusicCases) {
        SCOPED_TRACE(row.description);
        std::shared_ptr<ZQModelScreen> model;
        if (row.startScreen) {
            model = ZQModelScreenStart::create();
            // In the rows with ordinaryStart two models carry this key, the start screen and an
            // ordinary screen; the rule must find the ordinary one.
            static_cast<ZQAttributeString*>(model->attribute("Key"))->setValue("ZQPScreenStart", true);
            controller->addModel(model);
        } else {
            model = screenModel("Shop");
        }
        // The screen under test loops and the others do not, so the loop flag of the music playing
        // later tells whose setting was used.
        withMusic(*model, row.ownMusic, true);
        if (row.ordinaryStart) withMusic(*screenModel("ZQPScreenStart"), row.ordinaryStart, false);
        if (row.mainMenuMusic) withMusic(*screenModel("ZQPScreenMainMenu"), row.mainMenuMusic, false);
        auto fieldModel = screenModel("Field");
        withMusic(*fieldModel, row.fieldMusic, false);
        auto* field = zqtest::FieldForTest::create(fieldModel);
        // Neither the field nor the screen is put in a running scene, so the test holds both
        // itself until the end of the row.
        field->retain();
        ZQPScreenUi* screen = ZQPScreenUi::create(model);
        if (row.overField) field->addChild(screen);
        screen->retain();
        // Counted once the row's models are all made, so that a lookup creating a model for a
        // missing key would show as a difference.
        const size_t models = controller->modelCount();

        EXPECT_EQ(screen->playBackgroundMusic(), *row.plays != 0);
        ZQSound* music = ZQSound::currentMusic();
        // No current music reads as an empty name, which matches the rows that play nothing.
        EXPECT_EQ(music ? music->getModel()->name() : std::string(), row.plays);
        // The screen's own "Loop Music" holds for the start screen's borrowed music.
        if (music && row.startScreen) {
            EXPECT_TRUE(music->isLoop());
        }
        EXPECT_EQ(controller->modelCount(), models);  // the lookups made no model
        // Borrowing another screen's music must not write it into this screen's model.
        if (*row.ownMusic) {
            EXPECT_EQ(model->music()->name(), row.ownMusic);
        }

        // The current music outlives the screen; left playing, it would be found by a following
        // row that expects silence.
        ZQSound::stopAll(0, true);
        screen->release();
        field->release();
        controller->clear();
    }
}

}  // namespace

namespace {

class ZQPScreenAdsTest : public ZQPScreenUiTest {};

// Counters by request, banner at 3 and interstitial at 2: entry gives 1 and 1, the second 2 and 0,
// the third brings the banner to 0. At the fourth the banner reaches 1 while the skip leaves the
// interstitial at 1, where it would have come round to 0. The fifth gives 2 and 0.
TEST_F(ZQPScreenAdsTest, EachEntryCountsABannerAndAnInterstitialRequestAtTheModelsFrequencies) {
    auto menu = screenModel("Menu");
    static_cast<ZQAttributeBool*>(menu->attribute("Enable Banner Ad"))->setValue(true, true);
    static_cast<ZQAttributeFloat*>(menu->attribute("Banner Ad Freq."))->setValue(3.0f, true);
    static_cast<ZQAttributeBool*>(menu->attribute("Enable Interstitial Ad"))->setValue(true, true);
    static_cast<ZQAttributeFloat*>(menu->attribute("Interstitial Ad Freq."))->setValue(2.0f, true);
    ZQPScreenUi* screen = open(menu);
    runFrames(1);  // entering the scene is the first request
    EXPECT_EQ(menu->bannerCounter, 1);
    EXPECT_EQ(menu->interstitialCounter, 1);
    screen->updateAdsVisibility();
    EXPECT_EQ(menu->bannerCounter, 2);
    EXPECT_EQ(menu->interstitialCounter, 0);  // shown at the second
    screen->updateAdsVisibility();
    EXPECT_EQ(menu->bannerCounter, 0);  // shown at the third
    screen->skipNextInterstitialAd();
    screen->updateAdsVisibility();
    EXPECT_EQ(menu->bannerCounter, 1);
    EXPECT_EQ(menu->interstitialCounter, 1);  // skipped once
    screen->updateAdsVisibility();
    EXPECT_EQ(menu->interstitialCounter, 0);
    // With the ads removed nothing is counted.
    ZQPSettingsController::getInstance()->setAdsRemoved(true);
    screen->updateAdsVisibility();
    // Still the 2 of the fifth request: the sixth left it alone.
    EXPECT_EQ(menu->bannerCounter, 2);
}

// Leaving a screen for a scene asks the next scene's screen whether it shows a banner
// (one banner request on its model); when it shows none, the banner is hidden.
TEST_F(ZQPScreenAdsTest, LeavingForAScreenWithoutABannerHidesTheBanner) {
    struct Row {
        const char* description;
        bool nextIsScreen;
        bool nextShowsBanner;
        bool hides;
    };
    for (const Row& row : {Row{"the next screen shows a banner", true, true, false},
                           Row{"the next screen shows none", true, false, true},
                           Row{"the next scene holds no screen", false, false, false}}) {
        SCOPED_TRACE(row.description);
        std::vector<std::string> lines;
        ZQPScreenUi* screen = open(screenModel("Menu"));
        runFrames(1);
        auto next = screenModel("Next");
        static_cast<ZQAttributeBool*>(next->attribute("Enable Banner Ad"))->setValue(row.nextShowsBanner, true);
        static_cast<ZQAttributeFloat*>(next->attribute("Banner Ad Freq."))->setValue(1.0f, true);
        cocos2d::Scene* scene = cocos2d::Scene::create();
        // The screen is found in the next scene by this tag; without the child there is no model
        // to ask, and the banner is hidden.
        if (row.nextIsScreen) scene->addChild(ZQPScreenUi::create(next), 0, ZQPScreen::kScreenTag);
        // The sink is in place just for this call, so a hide logged while the screens were being
        // set up cannot count.
        zqSetLogSink([&lines](const std::string& line) { lines.push_back(line); });
        screen->replaceScene(scene);
        zqSetLogSink(nullptr);
        const bool hid = std::find(lines.begin(), lines.end(), "[Menu] hide ads") != lines.end();
        EXPECT_EQ(hid, row.hides);
        // Read before a frame brings the new scene on, since entering a screen counts a request
        // too: the 1 is the question asked on leaving.
        EXPECT_EQ(next->bannerCounter, row.nextIsScreen ? 1 : 0);
        runFrames(1);
        runner->reset();
        ZQModelController::getInstance()->clear();
    }
}

TEST_F(ZQPScreenAdsTest, ACoinPowerupOnAUiScreenRewardsTheGlobalScoresOnce) {
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    scores.clearAll();
    auto powerup = ZQModelAssetPowerup::create();
    static_cast<ZQAttributeString*>(powerup->attribute("Powerup Type"))->setValue("kPowerupCoin", true);
    static_cast<ZQAttributeFloat*>(powerup->attribute("Reward Coins"))->setValue(5.0f, true);
    static_cast<ZQAttributeFloat*>(powerup->attribute("Reward Points"))->setValue(7.0f, true);
    ZQPScreenUi* screen = open(screenModel("Shop"));
    screen->activatePowerup(powerup, false);
    // A reference into the store, so the check after the second powerup sees the entry as it is
    // then.
    const ZQScoreEntry& global = scores.entry("");
    EXPECT_EQ(global.coins.current, 5);
    EXPECT_EQ(global.coins.total, 5);
    EXPECT_EQ(global.coins.best, 5);
    EXPECT_EQ(global.points.current, 7);
    // The reward attributes stay at 5 and 7, so the total remaining 5 instead of 10 shows that the
    // type decides whether coins are paid.
    static_cast<ZQAttributeString*>(powerup->attribute("Powerup Type"))->setValue("kPowerupMagnet", true);
    screen->activatePowerup(powerup, false);
    EXPECT_EQ(global.coins.total, 5);
    scores.clearAll();
}

}  // namespace

namespace {

// The controls, observers, selectors and entity proxies of a screen make their nodes (an
// entity proxy its 3D entity, even without an entity to show).
TEST_F(ZQPScreenUiTest, ControlsObserversSelectorsAndEntityProxiesMakeNodes) {
    auto menu = screenModel("Controls");
    const std::vector<std::shared_ptr<ZQModelObject>> shown = {
        ZQModelObjectManipulator::create("Stick"), ZQModelObjectEventObserver::create("Watcher"),
        ZQModelObjectCharacterSelector::create("Heroes"), ZQModelObjectSwipeControl::create("Swipe"),
        ZQModelObjectEntityProxy::create("Statue")};
    for (const auto& object : shown) {
        // Each object is made a child of the screen's model and also registered with the
        // controller. The names differ, so a lookup by name must find exactly one node.
        menu->addChild(object, true);
        ZQModelController::getInstance()->addModel(object);
    }
    ZQPScreenUi* screen = open(menu);
    EXPECT_EQ(screen->objects().size(), shown.size());
    for (const auto& object : shown) {
        ASSERT_EQ(screen->findObjects(object->name()).size(), 1u) << object->name();
        EXPECT_NE(screen->findObjects(object->name()).front(), nullptr);
    }
    EXPECT_NE(screen->characterSelector(), nullptr);
}

TEST_F(ZQPScreenUiTest, AnAccelerometerModelBindsTheAccelerometerControlAndMakesNoNode) {
    auto menu = screenModel("Tilt");
    auto accelerometer = ZQModelObjectAccelerometer::create("Tilt Control");
    menu->addChild(accelerometer, true);
    ZQModelController::getInstance()->addModel(accelerometer);
    ZQPScreenUi* screen = open(menu);
    // The model is bound to the one accelerometer control shared by the process, which is why the
    // screen's own list stays empty.
    EXPECT_EQ(ZQPObjectAccelerometer::getInstance()->model(), accelerometer);
    EXPECT_TRUE(screen->objects().empty());
    // A screen without one unbinds it.
    open(screenModel("Plain"));
    EXPECT_EQ(ZQPObjectAccelerometer::getInstance()->model(), nullptr);
    // Removes the shared control so that it does not carry over into other tests.
    ZQPObjectAccelerometer::destroyInstance();
}

}  // namespace
