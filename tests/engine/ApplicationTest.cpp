#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/Application.h"

using namespace cocos2d;

namespace {

// Launches headless, counts its frames and ends the loop after three.
class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->setOpenGLView(GLView::createHeadless("app", Rect(0, 0, 200, 100)));
        director->setAnimationInterval(0.001);
        Scene* scene = Scene::create();
        scene->schedule([this, director](float) {
            if (++frames == 3) director->end();
        }, "count");
        director->runWithScene(scene);
        return launches++ == 0;
    }
    void applicationDidEnterBackground() override { log.push_back("background"); }
    void applicationWillEnterForeground() override { log.push_back("foreground"); }

    int launches = 0;
    int frames = 0;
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
