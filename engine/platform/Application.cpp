#include "engine/platform/Application.h"

#include <chrono>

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
            // A closed window (or a termination signal) ends the director as an end from the
            // game does: what runs as the loop ends, the last save, knows that the player is
            // closing, and holds it up with no message box.
            if (view->windowShouldClose()) {
                director->end();
                break;
            }
        }
        director->mainLoop();
        if (director->isEnded()) break;
        // Frame pacing: sleep to the next frame time; after a long stall start afresh
        // rather than racing to catch up.
        auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        nextFrame += interval;
        auto now = Clock::now();
        if (nextFrame < now - interval) nextFrame = now;
        // A scene asked for after this frame's drawing shows at once, not a frame later
        // (while frames are stopped it waits for them, and so does the loop).
        if (!director->hasNextScene() || director->isAnimationStopped()) waitForNextFrame(nextFrame);
    }
    applicationLoopDidEnd();
    director->purgeDirector();
    return 0;
}

void Application::requestFrame() {
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_frameRequested = true;
    }
    m_wake.notify_one();
}

void Application::waitForNextFrame(std::chrono::steady_clock::time_point until) {
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    m_wake.wait_until(lock, until, [this] { return m_frameRequested; });
    m_frameRequested = false;
}

}  // namespace cocos2d
