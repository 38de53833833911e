// Quick presses act once, on the screen they were aimed at: a screen takes presses from its
// first drawing until it starts leaving, and only presses made once it was on the window. The menu is shown over a 3D scene, as games do, so
// the screen its HELP opens takes the menu's place at once, in the middle of the clicks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/InputFrames.h"
#include "engine/platform/GLView.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectButton.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelScene.h"
#include "screens/ZQPScreenUi.h"
#include "tests/shell/ZQScreenTestBase.h"

namespace {

// HELP and SECOND's BACK share a place, as the quick clicks found them.
const cocos2d::Vec2 kHelpPlace(300, 200);

// The window pixel (y down) where a touch lands on the middle of a node: the inverse of
// the way a menu maps touches through the camera that draws it.
cocos2d::Vec2 framePointOf(cocos2d::Node* node) {
    const cocos2d::Size size = node->getContentSize();
    const cocos2d::Vec2 world = node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2));
    cocos2d::Director* director = cocos2d::Director::getInstance();
    const cocos2d::Size window = director->getWinSize();
    cocos2d::Vec2 location = world;
    for (cocos2d::Camera* camera : node->getScene()->getCameras()) {
        if (camera->getCameraFlag() == cocos2d::CameraFlag::DEFAULT) continue;
        if (!(static_cast<unsigned short>(camera->getCameraFlag()) & node->getCameraMask())) continue;
        const cocos2d::Vec3 ndc = camera->getViewProjectionMatrix().transformPoint(cocos2d::Vec3(world.x, world.y, 0));
        location = cocos2d::Vec2((ndc.x + 1) / 2 * window.width, (ndc.y + 1) / 2 * window.height);
        break;
    }
    const cocos2d::GLView* view = director->getOpenGLView();
    const cocos2d::Rect port = view->getViewPortRect();
    return cocos2d::Vec2(location.x * view->getScaleX() + port.origin.x,
                         view->getFrameSize().height - (location.y * view->getScaleY() + port.origin.y));
}

class ZQPScreenPressesTest : public zqtest::ZQScreenTestBase {
protected:
    void SetUp() override {
        ZQScreenTestBase::SetUp();
        backdrop = sceneModel("Backdrop");
        world = sceneModel("World");
        second = screenModel("Second");
        menu = screenModel("Menu");
        help = buttonOn(*menu, "", kHelpPlace, second);
        help->setName("Help");
        auto toWorld = buttonOn(*menu, "", cocos2d::Vec2(300, 400));
        toWorld->setName("World");
        toWorld->port()->connect(world->load(), true);
        buttonOn(*second, "kBackButton", kHelpPlace)->setName("Back");
        runner->openModel(backdrop);
        runFrames(1);
        runner->openModel(menu);
        runFrames(1);
    }
    void TearDown() override {
        zqSetLogSink(nullptr);
        ZQPInputController::destroyInstance();
        ZQScreenTestBase::TearDown();
    }

    static std::shared_ptr<ZQModelScene> sceneModel(const std::string& name) {
        auto model = ZQModelScene::create(name);
        ZQModelController::getInstance()->addModel(model);
        return model;
    }
    // The button of that name on the runner's UI screen.
    ZQPObjectButton* button(const std::string& name) const {
        for (ZQPObjectButton* candidate : runner->uiScreen()->buttons())
            if (candidate->buttonModel()->name() == name) return candidate;
        return nullptr;
    }
    void touchDown(const cocos2d::Vec2& at) { director->getOpenGLView()->handleTouchBegin(0, at.x, at.y); }
    void touchUp(const cocos2d::Vec2& at) { director->getOpenGLView()->handleTouchEnd(0, at.x, at.y); }
    void click(const cocos2d::Vec2& at) {
        touchDown(at);
        touchUp(at);
    }
    void key(cocos2d::EventKeyboard::KeyCode code) {
        cocos2d::EventKeyboard press(code, true), release(code, false);
        director->getEventDispatcher()->dispatchEvent(&press);
        director->getEventDispatcher()->dispatchEvent(&release);
    }

    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
    std::shared_ptr<ZQModelScene> backdrop, world;
    std::shared_ptr<ZQModelScreen> menu, second;
    std::shared_ptr<ZQModelObjectButton> help;
    // Presses the log says were passed over.
    size_t passedOver = 0;
};

struct ClickCase {
    const char* description;
    int clicks;         // on HELP's place
    bool frameBetween;  // a frame is drawn after each click
    bool endsOnSecond;  // else on the menu
};

TEST_F(ZQPScreenPressesTest, QuickClicksActOnceOnTheScreenTheyWereAimedAt) {
    const ClickCase cases[] = {
        {"one click opens the second screen", 1, false, true},
        {"four clicks in one go open it once", 4, false, true},
        {"a click after it was drawn takes its BACK", 2, true, false},
        {"and the next one HELP again", 3, true, true},
    };
    for (const ClickCase& row : cases) {
        SCOPED_TRACE(row.description);
        ZQPScreenUi* first = runner->uiScreen();
        ASSERT_EQ(first->screenModel(), menu);
        const cocos2d::Vec2 at = framePointOf(button("Help"));
        for (int i = 0; i < row.clicks; ++i) {
            click(at);
            if (row.frameBetween) runFrames(1);
        }
        runFrames(1);
        EXPECT_EQ(runner->uiScreen()->screenModel()->name(), (row.endsOnSecond ? second : menu)->name());
        // Back to the menu for the next row, and let it be drawn.
        if (runner->uiScreen()->screenModel() != menu) runner->back();
        runFrames(1);
    }
}

// A press handled once the second screen is drawn, but made while the window still showed
// the menu (its input carries the count of frames shown then), was aimed at the menu: it
// does not act on the second screen. Made once the second screen was shown, it does.
TEST_F(ZQPScreenPressesTest, APressMadeBeforeTheScreenWasShownDoesNotActOnIt) {
    struct Case {
        const char* description;
        bool enter;  // else a click on HELP's place
        bool madeBeforeShown;
        bool endsOnSecond;  // else on the menu
    };
    const Case cases[] = {
        {"a click made before", false, true, true},
        {"a click made after", false, false, false},
        {"Enter made before", true, true, true},
        {"Enter made after", true, false, false},
    };
    // A press passed over is said so in the log, once.
    zqSetLogSink([this](const std::string& line) {
        if (line.rfind(cocos2d::InputFrames::kPassedOverLog, 0) == 0) ++passedOver;
    });
    ZQPInputController::getInstance();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.description);
        ASSERT_EQ(runner->uiScreen()->screenModel(), menu);
        const cocos2d::Vec2 at = framePointOf(button("Help"));
        click(at);
        runFrames(1);
        ASSERT_EQ(runner->uiScreen()->screenModel(), second);
        // The frame that drew the second screen reaches the window.
        const uint64_t menuShown = cocos2d::InputFrames::framesShown();
        cocos2d::InputFrames::frameShown();
        if (row.enter) {
            runner->uiScreen()->moveHighlight(ZQPScreen::kInputUp);
            ASSERT_TRUE(button("Back")->isSelected());
        }
        const size_t passedOverBefore = passedOver;
        {
            const cocos2d::InputFrames::Dispatch made(row.madeBeforeShown ? menuShown : menuShown + 1);
            if (row.enter) key(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
            else click(at);
        }
        runFrames(1);
        EXPECT_EQ(runner->uiScreen()->screenModel()->name(), (row.endsOnSecond ? second : menu)->name());
        EXPECT_EQ(passedOver - passedOverBefore, row.madeBeforeShown ? 1u : 0u);
        if (runner->uiScreen()->screenModel() != menu) runner->back();
        runFrames(1);
    }
}

// The window waits for the window system only after a frame that shows a screen first
// (that screen then takes only presses made once the frame was on the screen); after every
// other frame it goes on at once.
TEST_F(ZQPScreenPressesTest, OnlyAFrameThatDrawsAScreenFirstIsOneTheWindowWaitsFor) {
    // The frame SetUp drew the menu in reaches the window.
    cocos2d::InputFrames::frameShown();
    struct Case {
        const char* description;
        std::shared_ptr<ZQModelScreen> opened;  // before the frame; none: a plain frame
        bool waitedFor;
    };
    const Case cases[] = {
        {"a frame that draws the menu again", nullptr, false},
        {"the frame that draws the second screen first", second, true},
        {"the second screen's next frame", nullptr, false},
        {"the frame that draws the menu first again", menu, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.description);
        if (row.opened) runner->openModel(row.opened);
        runFrames(1);
        EXPECT_EQ(cocos2d::InputFrames::frameShown(), row.waitedFor);
    }
}

// The second click of a quick pair on a button that opens a 3D scene must not build a
// second scene in the same frame: the first would be released within the frame it was made.
TEST_F(ZQPScreenPressesTest, TwoClicksOnAButtonThatOpensASceneBuildOneScene) {
    ZQScreenScene3D* before = runner->scene3D();
    const cocos2d::Vec2 at = framePointOf(button("World"));
    click(at);
    ZQScreenScene3D* built = runner->scene3D();
    ASSERT_NE(built, before);
    ASSERT_EQ(runner->pendingReleases(), 2u) << "the menu and its backdrop scene";
    click(at);
    EXPECT_EQ(runner->scene3D(), built);
    EXPECT_EQ(runner->pendingReleases(), 2u);
    runFrames(2);
    EXPECT_EQ(runner->scene3D(), built);
}

// A touch held on a button when its screen starts leaving is let go of without acting.
TEST_F(ZQPScreenPressesTest, ATouchHeldWhenItsScreenLeavesDoesNotAct) {
    ZQPObjectButton* held = button("Help");
    const cocos2d::Vec2 at = framePointOf(held);
    touchDown(at);
    ASSERT_TRUE(held->isSelected());
    auto other = screenModel("Other");
    runner->openModel(other);
    EXPECT_FALSE(held->isSelected());
    touchUp(at);
    runFrames(1);
    EXPECT_EQ(runner->uiScreen()->screenModel()->name(), other->name());
    EXPECT_EQ(runner->modelStack().size(), 2u) << "HELP did not open the second screen";
}

// Enter presses the highlighted button by the same rule: twice in one go opens the second
// screen once, and presses nothing there.
TEST_F(ZQPScreenPressesTest, EnterTwiceInOneGoPressesOnce) {
    ZQPInputController::getInstance();
    runner->uiScreen()->moveHighlight(ZQPScreen::kInputUp);
    ASSERT_TRUE(button("Help")->isSelected());
    key(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
    ASSERT_EQ(runner->uiScreen()->screenModel(), second);
    runner->uiScreen()->moveHighlight(ZQPScreen::kInputUp);
    ASSERT_TRUE(button("Back")->isSelected());
    key(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
    runFrames(1);
    EXPECT_EQ(runner->uiScreen()->screenModel()->name(), second->name());
}

}  // namespace
