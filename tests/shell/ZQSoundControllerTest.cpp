// The mute buttons of a screen on the silent backend: what they show, what pressing them
// does to the flags and the sounds, and that the flags are saved.
#include "tests/shell/ZQSoundTestSupport.h"

#include <map>
#include <vector>

#include "engine/2d/MenuItemSprite.h"
#include "engine/base/UserDefault.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelScreen.h"
#include "services/ZQSoundController.h"

using cocos2d::MenuItemSprite;

namespace {

constexpr const char* kMuteAll = "kMuteAllSound";
constexpr const char* kMuteEffects = "kMuteSoundEffects";
constexpr const char* kMuteMusic = "kMuteBackgroundMusic";

// A screen with one button of each mute kind and, when given, a music of its own.
class TestScreen : public ZQSoundController::Screen {
public:
    TestScreen() {
        for (const char* action : {kMuteAll, kMuteEffects, kMuteMusic}) {
            MenuItemSprite* button = MenuItemSprite::create(cocos2d::Node::create(), cocos2d::Node::create());
            button->retain();
            buttons[action] = button;
        }
    }
    ~TestScreen() override {
        for (auto& entry : buttons) entry.second->release();
    }

    std::vector<MenuItemSprite*> buttonsWithAction(const std::string& action) override { return {buttons[action]}; }
    bool playBackgroundMusic() override { return music && ZQSound::playAutoRelease(music, 0, true, true); }
    void stopBackgroundMusic() override {
        ++musicStops;
        CocosDenshion::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false);
    }

    // What each kind of button shows: selected or not.
    std::map<std::string, bool> shown() const {
        std::map<std::string, bool> result;
        for (const auto& entry : buttons) result[entry.first] = entry.second->isSelected();
        return result;
    }

    std::map<std::string, MenuItemSprite*> buttons;
    std::shared_ptr<ZQModelSound> music;
    int musicStops = 0;
};

class ZQSoundControllerTest : public zqtest::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        controller = new ZQSoundController(&screen);
    }
    void TearDown() override {
        controller->release();
        ZQModelController::getInstance()->clear();
        SoundTest::TearDown();
    }
    void press(const char* action) { screen.buttons[action]->activate(); }
    static std::map<std::string, bool> shows(bool all, bool effects, bool music) {
        return {{kMuteAll, all}, {kMuteEffects, effects}, {kMuteMusic, music}};
    }

    TestScreen screen;
    ZQSoundController* controller = nullptr;
};

TEST_F(ZQSoundControllerTest, ButtonsShowTheStoredFlags) {
    struct Case {
        bool muteEffects;
        bool muteMusic;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "effects " << c.muteEffects << ", music " << c.muteMusic);
        settings()->muteEffects = c.muteEffects;
        settings()->muteMusic = c.muteMusic;
        controller->setupButtons();
        EXPECT_EQ(screen.shown(), shows(c.muteEffects && c.muteMusic, c.muteEffects, c.muteMusic));
    }
}

TEST_F(ZQSoundControllerTest, PressesToggleTheFlagsAndTheButtons) {
    controller->setupButtons();
    // Each step: the button pressed, then the flags and what the three buttons show.
    struct Step {
        const char* press;
        bool muteEffects;
        bool muteMusic;
    };
    const Step steps[] = {
        {kMuteEffects, true, false},
        {kMuteEffects, false, false},
        {kMuteMusic, false, true},
        {kMuteAll, true, true},     // with only music muted, mute-all mutes effects too
        {kMuteAll, false, false},   // and again unmutes both
        {kMuteAll, true, true},
        {kMuteMusic, true, false},  // one flag cleared: mute-all no longer selected
    };
    for (const Step& step : steps) {
        press(step.press);
        SCOPED_TRACE(testing::Message() << "after " << step.press);
        EXPECT_EQ(settings()->muteEffects, step.muteEffects);
        EXPECT_EQ(settings()->muteMusic, step.muteMusic);
        EXPECT_EQ(screen.shown(), shows(step.muteEffects && step.muteMusic, step.muteEffects, step.muteMusic));
    }
}

TEST_F(ZQSoundControllerTest, MutingEffectsStopsEveryEffect) {
    controller->setupButtons();
    ASSERT_TRUE(ZQSound::playAutoRelease(soundModel(1), 0, true, false));
    ZQSound music(soundModel(2), 0);
    ASSERT_TRUE(music.play(true, true));

    press(kMuteEffects);
    EXPECT_EQ(ZQSound::liveSounds().size(), 1u);   // the looping effect released itself
    EXPECT_EQ(music.getState(), ZQSound::kPlaying);
}

TEST_F(ZQSoundControllerTest, UnmutingMusicBringsBackTheMusicThatPlayed) {
    controller->setupButtons();
    auto track = soundModel(1);
    ASSERT_TRUE(ZQSound::playAutoRelease(track, 0, false, true));

    press(kMuteMusic);
    EXPECT_EQ(screen.musicStops, 1);
    EXPECT_FALSE(musicTrackPlaying());

    press(kMuteMusic);
    ASSERT_NE(ZQSound::currentMusic(), nullptr);
    EXPECT_EQ(ZQSound::currentMusic()->getModel(), track);
    EXPECT_FALSE(ZQSound::currentMusic()->isLoop());
    EXPECT_TRUE(musicTrackPlaying());
    // The sound that played before muting released itself when the new one replaced it.
    EXPECT_EQ(ZQSound::liveSounds().size(), 1u);
}

TEST_F(ZQSoundControllerTest, UnmutingMusicFallsBackOnTheScreenAndThenTheFirstScreenModelWithMusic) {
    settings()->muteMusic = true;
    controller->setupButtons();

    // No music anywhere: unmuting starts nothing.
    press(kMuteMusic);
    EXPECT_EQ(ZQSound::currentMusic(), nullptr);

    // Screen models in registry order: one without music, then two with.
    auto silent = ZQModelScreen::create("silent");
    auto first = ZQModelScreen::create("first");
    auto second = ZQModelScreen::create("second");
    first->setMusic(soundModel(1));
    first->exactAttribute<ZQAttributeBool>("Loop Music")->setValue(false);
    second->setMusic(soundModel(2));
    for (const auto& model : {silent, first, second}) ZQModelController::getInstance()->addModel(model);

    press(kMuteMusic);
    press(kMuteMusic);
    ASSERT_NE(ZQSound::currentMusic(), nullptr);
    EXPECT_EQ(ZQSound::currentMusic()->getModel(), first->music());
    EXPECT_FALSE(ZQSound::currentMusic()->isLoop());

    // With no music playing when muted, the screen's own music comes before them.
    ZQSound::stopAll(0, true);
    screen.music = soundModel(3);
    press(kMuteMusic);
    press(kMuteMusic);
    ASSERT_NE(ZQSound::currentMusic(), nullptr);
    EXPECT_EQ(ZQSound::currentMusic()->getModel(), screen.music);
}

TEST_F(ZQSoundControllerTest, FlagsAreSavedWithTheSettingsAndShownAfterARestart) {
    zqtest::TempFolder store;
    ::setenv("ZQ_USER_DATA_DIR", store.path().c_str(), 1);
    cocos2d::UserDefault::destroyInstance();
    ZQPSettingsController::Hooks hooks;
    hooks.isDataLoaded = [] { return true; };
    ZQPSettingsController::setHooks(hooks);

    controller->setupButtons();
    press(kMuteMusic);
    settings()->save();

    // A new process: nothing in memory, the same store.
    ZQPSettingsController::destroyInstance();
    cocos2d::UserDefault::destroyInstance();
    settings()->load();
    EXPECT_FALSE(settings()->muteEffects);
    EXPECT_TRUE(settings()->muteMusic);
    TestScreen nextScreen;
    ZQSoundController* next = new ZQSoundController(&nextScreen);
    next->setupButtons();
    EXPECT_EQ(nextScreen.shown(), shows(false, false, true));
    next->release();

    ZQPSettingsController::setHooks({});
    cocos2d::UserDefault::destroyInstance();
    ::unsetenv("ZQ_USER_DATA_DIR");
}

}  // namespace
