#include "engine/platform/Application.h"

#include <chrono>
#include <thread>

#include "engine/base/Director.h"
#include "engine/platform/GLView.h"

namespace cocos2d {

Application* Application::s_instance = nullptr;

Application::Application() { s_instance = this; }

Application::~Application() {
    if (s_instance == this) s_instance = nullptr;
}

int Application::run() {
    Director* director = Director::getInstance();
    if (!applicationDidFinishLaunching()) return 1;

    using Clock = std::chrono::steady_clock;
    auto nextFrame = Clock::now();
    while (!director->isEnded()) {
        GLView* view = director->getOpenGLView();
        if (view) {
            view->pollEvents();
            if (view->windowShouldClose()) break;
        }
        director->mainLoop();
        // Frame pacing: sleep to the next frame time; after a long stall start afresh
        // rather than racing to catch up.
        auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        nextFrame += interval;
        auto now = Clock::now();
        if (nextFrame < now - interval) nextFrame = now;
        std::this_thread::sleep_until(nextFrame);
    }
    applicationLoopDidEnd();
    director->purgeDirector();
    return 0;
}

}  // namespace cocos2d
