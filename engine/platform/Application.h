#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace cocos2d {

// The program's application object. Exactly one exists; the game derives from it and is
// called when the loop starts (launch) and when the window is minimised (background) or
// restored (foreground).
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application, or null when none exists.
    static Application* getInstance() { return s_instance; }
    static Application* sharedApplication() { return s_instance; }

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The loop has ended; the scenes and the view still stand.
    virtual void applicationLoopDidEnd() {}

    // Launches, then runs frames until the view closes or the director ends; tells the
    // application the loop has ended, then releases the scenes and the view before
    // returning. Returns 0, or 1 when launching failed.
    int run();

    // Ends the loop's wait for the next frame time at once (or the next wait, when none is
    // under way), so that the next frame starts now: for work another thread finished that
    // the next frame hands over. Frame pacing goes on from the old schedule. Any thread.
    void requestFrame();

private:
    // Until `until`, or until a frame is requested.
    void waitForNextFrame(std::chrono::steady_clock::time_point until);

    static Application* s_instance;
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_frameRequested = false;
};

}  // namespace cocos2d
