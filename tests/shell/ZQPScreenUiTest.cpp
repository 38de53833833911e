#include "shell/ZQPScreenUi.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/base/UserDefault.h"
#include "game2d/ZQPScreenSceneStandIn.h"
#include "game2d/ZQPObjectButton.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelObjectAccelerometer.h"
#include "shell/ZQPObjectAccelerometer.h"
#include "shell/ZQScoreStore.h"
#include "schema/ZQModelScreenStart.h"
#include "schema/ZQModelSound.h"
#include "shell/ZQPSettingsController.h"
#include "shell/ZQSound.h"
#include "tests/engine/TempFolder.h"
#include "tests/shell/ZQScreenTestBase.h"

namespace {

class ZQPScreenUiTest : public zqtest::ZQScreenTestBase {
protected:
    void SetUp() override {
        ::setenv("ZQ_USER_DATA_DIR", folder.path().c_str(), 1);
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
        ZQScreenTestBase::SetUp();
    }
    void TearDown() override {
        ZQScreenTestBase::TearDown();
        ZQPSettingsController::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        ::unsetenv("ZQ_USER_DATA_DIR");
    }
    ZQPScreenUi* open(const std::shared_ptr<ZQModelScreen>& model) {
        runner->openModel(model);
        return runner->uiScreen();
    }

    zqtest::TempFolder folder;
    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
};

TEST_F(ZQPScreenUiTest, ALinkButtonOpensItsTargetAfterTheClosingAnimationAndIgnoresPressesMeanwhile) {
    struct Row {
        int closeFrames;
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
            EXPECT_EQ(screen->phase(), phaseBefore);
        } else {
            EXPECT_EQ(runner->uiScreen(), screen);
            EXPECT_EQ(screen->phase(), ZQPScreen::kPhaseClosing);
            button->activate();  // ignored while closing
            runFrames(row.framesBeforeOpen - 2);
            EXPECT_EQ(runner->uiScreen(), screen);
            runFrames(3);
            EXPECT_EQ(runner->uiScreen()->screenModel(), target);
            EXPECT_EQ(runner->modelStack().size(), 2u);  // opened once
        }
        runner->reset();
        ZQModelController::getInstance()->clear();
    }
}

TEST_F(ZQPScreenUiTest, APauseButtonWithoutA3DSceneLeavesTheScreenUsable) {
    auto target = screenModel("Target");
    auto menu = screenModel("Menu", 15);
    buttonOn(*menu, "kPauseButton", cocos2d::Vec2(0, 0), target);
    buttonOn(*menu, "", cocos2d::Vec2(0, 200), target);
    ZQPScreenUi* screen = open(menu);
    runFrames(1);
    screen->findButtonByAction("kPauseButton")->activate();
    EXPECT_NE(screen->phase(), ZQPScreen::kPhaseClosing);
    screen->findButtonByAction("")->activate();
    runFrames(40);
    EXPECT_EQ(runner->uiScreen()->screenModel(), target);
}

TEST_F(ZQPScreenUiTest, BackButtonReturnsToThePreviousScreen) {
    auto menu = screenModel("Menu");
    auto second = screenModel("Second");
    buttonOn(*menu, "", cocos2d::Vec2(0, 0), second);
    buttonOn(*second, "kBackButton");
    open(menu)->buttons().front()->activate();
    ASSERT_EQ(runner->uiScreen()->screenModel(), second);
    runner->uiScreen()->findButtonByAction("kBackButton")->activate();
    EXPECT_EQ(runner->uiScreen()->screenModel(), menu);
}

TEST_F(ZQPScreenUiTest, OpeningPhaseEndsAfterItsFrames) {
    ZQPScreenUi* screen = open(screenModel("Menu"));  // 40 opening frames: 4/3 s
    EXPECT_EQ(screen->phase(), ZQPScreen::kPhaseOpening);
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
    EXPECT_FALSE(full->isVisible());
    EXPECT_TRUE(windowed->isVisible());
    windowed->activate();
    runFrames(1);
    EXPECT_TRUE(full->isVisible());
    EXPECT_FALSE(windowed->isVisible());
    EXPECT_FALSE(ZQPSettingsController::getInstance()->isFullscreen());
}

// A game field for screens laid over it; only its screen model matters here.
class FieldForTest : public ZQPScreenScene {
public:
    static FieldForTest* create(std::shared_ptr<ZQModelScreen> model) {
        auto* field = new FieldForTest(std::move(model));
        field->autorelease();
        return field;
    }

private:
    using ZQPScreenScene::ZQPScreenScene;
};

struct MusicCase {
    const char* description;
    bool startScreen;          // the screen is the start screen (key "ZQPScreenStart")
    const char* ownMusic;      // "" for none
    const char* ordinaryStart; // music of an ordinary screen keyed "ZQPScreenStart"; null: no such screen
    bool overField;            // laid over a 2D game field
    const char* fieldMusic;
    const char* mainMenuMusic; // of the screen keyed "ZQPScreenMainMenu"; null: no such screen
    const char* plays;         // "" for nothing
};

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

TEST_F(ZQPScreenUiTest, TheMusicRuleChoosesTheScreensTheStartScreensOrTheGameFieldsMusic) {
    ZQModelController* controller = ZQModelController::getInstance();
    const auto withMusic = [](ZQModelScreen& screen, const char* name, bool loop) {
        if (*name) screen.setMusic(ZQModelSound::create(name));
        static_cast<ZQAttributeBool*>(screen.attribute("Loop Music"))->setValue(loop, true);
    };
    for (const MusicCase& row : kMusicCases) {
        SCOPED_TRACE(row.description);
        std::shared_ptr<ZQModelScreen> model;
        if (row.startScreen) {
            model = ZQModelScreenStart::create();
            static_cast<ZQAttributeString*>(model->attribute("Key"))->setValue("ZQPScreenStart", true);
            controller->addModel(model);
        } else {
            model = screenModel("Shop");
        }
        withMusic(*model, row.ownMusic, true);
        if (row.ordinaryStart) withMusic(*screenModel("ZQPScreenStart"), row.ordinaryStart, false);
        if (row.mainMenuMusic) withMusic(*screenModel("ZQPScreenMainMenu"), row.mainMenuMusic, false);
        auto fieldModel = screenModel("Field");
        withMusic(*fieldModel, row.fieldMusic, false);
        FieldForTest* field = FieldForTest::create(fieldModel);
        field->retain();
        ZQPScreenUi* screen = ZQPScreenUi::create(model);
        if (row.overField) field->addChild(screen);
        screen->retain();
        const size_t models = controller->modelCount();

        EXPECT_EQ(screen->playBackgroundMusic(), *row.plays != 0);
        ZQSound* music = ZQSound::currentMusic();
        EXPECT_EQ(music ? music->getModel()->name() : std::string(), row.plays);
        // The screen's own "Loop Music" holds for the start screen's borrowed music.
        if (music && row.startScreen) {
            EXPECT_TRUE(music->isLoop());
        }
        EXPECT_EQ(controller->modelCount(), models);  // the lookups made no model
        if (*row.ownMusic) {
            EXPECT_EQ(model->music()->name(), row.ownMusic);
        }

        ZQSound::stopAll(0, true);
        screen->release();
        field->release();
        controller->clear();
    }
}

}  // namespace

namespace {

class ZQPScreenAdsTest : public ZQPScreenUiTest {};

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
    EXPECT_EQ(menu->bannerCounter, 2);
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
    const ZQScoreEntry& global = scores.entry("");
    EXPECT_EQ(global.coins.current, 5);
    EXPECT_EQ(global.coins.total, 5);
    EXPECT_EQ(global.coins.best, 5);
    EXPECT_EQ(global.points.current, 7);
    static_cast<ZQAttributeString*>(powerup->attribute("Powerup Type"))->setValue("kPowerupMagnet", true);
    screen->activatePowerup(powerup, false);
    EXPECT_EQ(global.coins.total, 5);
    scores.clearAll();
}

}  // namespace

namespace {

TEST_F(ZQPScreenUiTest, AnAccelerometerModelBindsTheAccelerometerControlAndMakesNoNode) {
    auto menu = screenModel("Tilt");
    auto accelerometer = ZQModelObjectAccelerometer::create("Tilt Control");
    menu->addChild(accelerometer, true);
    ZQModelController::getInstance()->addModel(accelerometer);
    ZQPScreenUi* screen = open(menu);
    EXPECT_EQ(ZQPObjectAccelerometer::getInstance()->model(), accelerometer);
    EXPECT_TRUE(screen->objects().empty());
    // A screen without one unbinds it.
    open(screenModel("Plain"));
    EXPECT_EQ(ZQPObjectAccelerometer::getInstance()->model(), nullptr);
    ZQPObjectAccelerometer::destroyInstance();
}

}  // namespace
