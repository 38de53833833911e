// The runtime button on its own, in a running headless scene with silent sound: press and
// release with their sounds and callbacks, the press emulated by "Touch Emulation", the
// hiding after a press with an "Interval", the "Hidden" flag, and "Autohide".
#include "game2d/ZQPObjectButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "model/ZQAnimationCurve.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelObjectButton.h"
#include "tests/shell/ZQSoundTestSupport.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Tests set a model's attributes, then put a button for it into a running headless scene; the
// callbacks record into `events`, and sounds are read from the live ZQSound objects.
class ZQPObjectButtonTest : public zqtest::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        director = cocos2d::Director::getInstance();
        director->setOpenGLView(cocos2d::GLView::createHeadless("test", cocos2d::Rect(0, 0, 480, 320)));
        director->runWithScene(cocos2d::Scene::create());
        // runWithScene only queues the scene; this first loop makes it the running one, which
        // makeButton needs as the parent.
        director->mainLoop(kFrame);
    }
    void TearDown() override {
        director->purgeDirector();
        SoundTest::TearDown();
    }

    // A button of the model in the running scene, its press, release and activation
    // written into `events`.
    ZQPObjectButton* makeButton(const std::shared_ptr<ZQModelObjectButton>& model) {
        ZQPObjectButton* button = ZQPObjectButton::create(model, nullptr);
        if (!button) return nullptr;
        // The scene keeps the button alive from here on, so the raw pointer is good until
        // removeFromParent; do not use it after that.
        director->getRunningScene()->addChild(button);
        button->setInputControllerCallbacks([this](ZQPObjectButton*) { events.push_back("press"); },
                                            [this](ZQPObjectButton*) { events.push_back("release"); });
        button->setCallback([this](cocos2d::Ref*) { events.push_back("action"); });
        return button;
    }
    // One frame of the scene (its actions) and of the button, as a screen runs it.
    void frames(ZQPObjectButton* button, int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            // Both calls are needed: mainLoop advances actions such as the fade, and update the
            // button's own timing. The same dt keeps the two in step.
            director->mainLoop(dt);
            button->update(dt);
        }
    }
    // The sound models playing now, by name, in the order they started.
    static std::vector<std::string> playing() {
        std::vector<std::string> names;
        for (const ZQSound* sound : ZQSound::liveSounds())
            if (sound->getState() == ZQSound::kPlaying) names.push_back(sound->getModel()->name());
        return names;
    }
    static void setNumber(ZQModel& model, const char* name, float value) {
        model.exactAttribute<ZQAttributeFloat>(name)->setValue(value, true);
    }

    cocos2d::Director* director = nullptr;
    // Shared by all buttons of a test, so the rows that compare it clear it first.
    std::vector<std::string> events;
};

struct PressCase {
    const char* description;
    bool clickSound;
    bool releaseSound;
    bool enabled;
    std::vector<std::string> events;
    std::vector<std::string> sounds;  // after press, release and activation
};

const PressCase kPressCases[] = {
    {"both sounds", true, true, true, {"press", "release", "action"}, {"sound 1", "sound 2"}},
    {"a click sound only", true, false, true, {"press", "release", "action"}, {"sound 1"}},
    {"no sounds", false, false, true, {"press", "release", "action"}, {}},
    {"a disabled button does nothing", true, true, false, {}, {}},
};

TEST_F(ZQPObjectButtonTest, PressAndReleasePlayTheirSoundsAndCallTheirCallbacks) {
    for (const PressCase& row : kPressCases) {
        SCOPED_TRACE(row.description);
        auto model = ZQModelObjectButton::create();
        if (row.clickSound) model->exactAttribute<ZQAttributeSound>("Click Sound")->setValue(soundModel(1));
        if (row.releaseSound) model->exactAttribute<ZQAttributeSound>("Release Sound")->setValue(soundModel(2));
        ZQPObjectButton* button = makeButton(model);
        ASSERT_NE(button, nullptr);
        button->setEnabled(row.enabled);
        events.clear();

        button->selected();
        // The count of 1 holds because every row that expects sounds has a click sound; a row with
        // a release sound alone would need 0 here.
        EXPECT_EQ(playing().size(), row.sounds.empty() ? 0u : 1u) << "the click sound plays on the press";
        button->unselected();
        button->activate();
        EXPECT_EQ(events, row.events);
        EXPECT_EQ(playing(), row.sounds);

        // Sounds still playing would otherwise turn up in the next row's list.
        ZQSound::stopAll(0, true);
        button->removeFromParent();
    }
}

TEST_F(ZQPObjectButtonTest, TouchEmulationPressesOnceReleasesOnceAndActivatesOnce) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        auto model = ZQModelObjectButton::create();
        // 0 until 0.2 s, 1 from 0.4 s to 0.6 s, 0 again from 0.8 s.
        auto curve = std::make_unique<ZQAnimationCurve>();
        // Entries are value first, then time. Naming std::pair in the first one fixes the list's
        // element type, so the others can be bare braces.
        for (auto [value, time] : {std::pair{0.0f, 0.0f}, {0.0f, 0.2f}, {1.0f, 0.4f}, {1.0f, 0.6f}, {0.0f, 0.8f}})
            curve->addPoint(value, time, false);
        // release() gives up the test's ownership: the attribute gets the raw pointer, and `curve`
        // is null afterwards.
        model->exactAttribute<ZQAttributeFloat>("Touch Emulation")->setAnimationCurves({curve.release()}, 0);
        ZQPObjectButton* button = makeButton(model);
        ASSERT_NE(button, nullptr);
        button->setEnabled(enabled);
        events.clear();

        // This runs well past the curve's last point at 0.8 s, so a second press or a late release
        // would show in the list.
        frames(button, 90);  // 1.5 s
        const std::vector<std::string> pressed = {"press", "release", "action"};
        EXPECT_EQ(events, enabled ? pressed : std::vector<std::string>());
        button->removeFromParent();
    }
}

TEST_F(ZQPObjectButtonTest, AButtonWithAnIntervalHidesAfterItsPress) {
    struct Row {
        float interval;
        bool visibleAfterPress;
    };
    // An interval of 0 leaves the button visible. The others are checked one frame, 1/60 s, after
    // the press, far less than 0.5 s, so the button must still be hidden.
    for (const Row& row : {Row{0.0f, true}, Row{0.5f, false}, Row{2.0f, false}}) {
        SCOPED_TRACE(row.interval);
        auto model = ZQModelObjectButton::create();
        setNumber(*model, "Interval", row.interval);
        // The countdown belongs to the model. It is reset once the interval is set and before the
        // button exists, and the first frame must then find the button visible.
        model->resetIntervalCountdown();
        ZQPObjectButton* button = makeButton(model);
        ASSERT_NE(button, nullptr);
        frames(button, 1);
        ASSERT_TRUE(button->isVisible());
        events.clear();
        button->activate();
        // activate() alone gives just the action; press and release come from selected() and
        // unselected().
        EXPECT_EQ(events, std::vector<std::string>{"action"});
        frames(button, 1);
        EXPECT_EQ(button->isVisible(), row.visibleAfterPress);
        button->removeFromParent();
    }
}

TEST_F(ZQPObjectButtonTest, TheHiddenFlagWinsOverEveryVisibilityRequest) {
    struct Row {
        bool hidden;
        bool requested;
        bool visible;
    };
    // Without the flag the request decides; with it even a request to show fails. The result is
    // read after a frame, so update() must not undo it either.
    for (const Row& row : {Row{false, true, true}, Row{false, false, false}, Row{true, true, false}}) {
        SCOPED_TRACE(std::string(row.hidden ? "hidden" : "not hidden") + (row.requested ? ", shown" : ", hidden"));
        auto model = ZQModelObjectButton::create();
        model->exactAttribute<ZQAttributeBool>("Hidden")->setValue(row.hidden, true);
        ZQPObjectButton* button = makeButton(model);
        ASSERT_NE(button, nullptr);
        button->setVisible(row.requested);
        frames(button, 1);
        EXPECT_EQ(button->isVisible(), row.visible);
        button->removeFromParent();
    }
}

TEST_F(ZQPObjectButtonTest, AutohideFadesTheButtonOutAndThenDisablesIt) {
    struct Row {
        float autohide;
        bool fades;
    };
    for (const Row& row : {Row{3.0f, true}, Row{0.0f, false}}) {
        SCOPED_TRACE(row.autohide);
        auto model = ZQModelObjectButton::create();
        setNumber(*model, "Autohide", row.autohide);
        ZQPObjectButton* button = makeButton(model);
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(button->getChildren().empty());
        // The fade runs on the button's first child, not on the button itself, so running actions
        // are counted there. The check above keeps front() off an empty list.
        cocos2d::Node* picture = button->getChildren().front();

        // Steps of 0.25 s are exact in floating point, so twelve of them make exactly 3 s and
        // rounding cannot shift the start of the fade.
        frames(button, 10, 0.25f);  // 2.5 s: nothing yet
        EXPECT_EQ(picture->getNumberOfRunningActions(), 0u);
        frames(button, 2, 0.25f);  // 3 s: the fade starts
        EXPECT_EQ(picture->getNumberOfRunningActions(), row.fades ? 1u : 0u);
        EXPECT_TRUE(button->isEnabled()) << "still pressable while it fades";
        frames(button, 10, 0.25f);  // 5.5 s: the 2 s fade is over
        EXPECT_EQ(picture->getNumberOfRunningActions(), 0u);
        // The action count is 0 again, as it was before the fade, so the enabled state is what
        // tells a finished fade from none.
        EXPECT_EQ(button->isEnabled(), !row.fades);
        events.clear();
        button->selected();
        button->unselected();
        button->activate();
        // The row with Autohide 0 must still record events, which shows that the callbacks are
        // wired and the faded button's silence is real.
        EXPECT_EQ(events.empty(), row.fades) << "a faded button no longer reacts";
        button->removeFromParent();
    }
}

}  // namespace
