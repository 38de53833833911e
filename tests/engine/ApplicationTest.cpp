#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "EngineTestSupport.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/Application.h"

using namespace cocos2d;

namespace {

// Launches headless, counts its frames and ends the loop after three (or closes its window
// then).
class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->setOpenGLView(GLView::createHeadless("app", Rect(0, 0, 200, 100)));
        director->setAnimationInterval(0.001);
        Scene* scene = Scene::create();
        scene->schedule([this, director](float) {
            if (++frames != 3) return;
            if (closeTheWindow) director->getOpenGLView()->end();
            else director->end();
        }, "count");
        director->runWithScene(scene);
        return launches++ == 0;
    }
    void applicationDidEnterBackground() override { log.push_back("background"); }
    void applicationWillEnterForeground() override { log.push_back("foreground"); }
    void applicationLoopDidEnd() override { endedAtLoopEnd = Director::getInstance()->isEnded(); }

    bool closeTheWindow = false;
    int launches = 0;
    int frames = 0;
    bool endedAtLoopEnd = false;
    std::vector<std::string> log;
};

}  // namespace

TEST(Application, RunsFramesUntilTheDirectorEnds) {
    CountingApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.frames, 3);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), nullptr);
    EXPECT_EQ(app.run(), 1);  // launching failed: no loop
}

// A closed window ends the director: what runs as the loop ends (the last save) knows that
// the player is closing, as when the game itself ends it.
TEST(Application, AClosedWindowEndsTheDirectorBeforeTheLoopEnds) {
    CountingApp app;
    app.closeTheWindow = true;
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.frames, 3);
    EXPECT_TRUE(app.endedAtLoopEnd);
}

// Minimise and restore reach the hooks once each, however often the window reports them.
TEST(Application, BackgroundAndForegroundFollowTheWindow) {
    CountingApp app;
    GLView* view = GLView::createHeadless("app", Rect(0, 0, 200, 100));
    view->handleEnterForeground();
    view->handleEnterBackground();
    view->handleEnterBackground();
    view->handleEnterForeground();
    EXPECT_EQ(app.log, (std::vector<std::string>{"background", "foreground"}));
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
}

namespace {

// Frames an hour apart after the first: a loop that waited for the frame time would never reach the second
// frame within any test run, so each case below ends only if the loop does not wait.
class HourlyApp : public Application {
public:
    explicit HourlyApp(std::function<void(Scene*)> firstFrame) : m_firstFrame(std::move(firstFrame)) {}
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->setOpenGLView(GLView::createHeadless("app", Rect(0, 0, 200, 100)));
        // Quick frames until the scene has entered and run its first update.
        director->setAnimationInterval(0.001);
        Scene* scene = Scene::create();
        scene->schedule([this, director, scene](float) {
            if (++frames == 1) {
                director->setAnimationInterval(3600.0);
                m_firstFrame(scene);
            } else if (director->getRunningScene() == scene) {
                director->end();
            }
        }, "frames");
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    int frames = 0;

private:
    std::function<void(Scene*)> m_firstFrame;
};

// Does something as it enters, after the update of the frame that shows it.
class EnteringScene : public Scene {
public:
    explicit EnteringScene(std::function<void()> onEntering) : m_onEntering(std::move(onEntering)) {}
    void onEnter() override {
        Scene::onEnter();
        m_onEntering();
    }

private:
    std::function<void()> m_onEntering;
};

Scene* enteringScene(std::function<void()> onEntering) {
    auto* scene = new EnteringScene(std::move(onEntering));
    scene->autorelease();
    return scene;
}

}  // namespace

// Work finished on another thread (the game's data loaded) is handed over by the next frame
// at once, not at the next frame time.
TEST(Application, AFrameRequestedFromAnotherThreadStartsAtOnce) {
    std::thread helper;
    HourlyApp app([&](Scene*) { helper = std::thread([&app] { app.requestFrame(); }); });
    EXPECT_EQ(app.run(), 0);
    helper.join();
    EXPECT_EQ(app.frames, 2);
}

// A scene that forwards to another as it enters (after the frame's update) is followed by the
// next one's frame at once.
TEST(Application, AScenePendingAfterAFrameShowsWithoutWaiting) {
    bool lastEntered = false;
    HourlyApp app([&](Scene*) {
        Scene* last = enteringScene([&] {
            lastEntered = true;
            Director::getInstance()->end();
        });
        last->retain();
        Director::getInstance()->replaceScene(enteringScene([last] {
            Director::getInstance()->replaceScene(last);
            last->release();
        }));
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(lastEntered);
    EXPECT_EQ(app.frames, 1);
}
