#include "WindowTestSupport.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/ZQQuestion.h"
#include "platform/ZQWindow.h"
#include "platform/ZQWindowMessages.h"

using namespace cocos2d;
using namespace zqtest;

namespace {

class WindowServicesTest : public WindowTest {};

// One 16 x 16 PNG entry is enough for an icon file.
std::string pngIcon(const std::string& pngBytes) {
    std::string ico;
    auto put = [&ico](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) ico += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(0, 2), put(1, 2), put(1, 2);
    ico += static_cast<char>(16), ico += static_cast<char>(16);
    put(0, 2), put(1, 2), put(32, 2), put(static_cast<uint32_t>(pngBytes.size()), 4), put(22, 4);
    return ico + pngBytes;
}

}  // namespace

// Full screen covers the monitor (Xvfb's screen is 1280 x 1024); windowed is centred on it.
TEST_F(WindowServicesTest, FullScreenAndWindowedPlaceTheWindowOverTheMonitor) {
    ZQMonitorRect monitor = zqMonitorRectForWindow(view->getWin32Window());
    EXPECT_EQ(monitor.width(), 1280);
    EXPECT_EQ(monitor.height(), 1024);

    view->setFullscreen();
    EXPECT_EQ(view->getFrameSize(), Size(1280, 1024));
    view->setWindowed(640, 360);
    EXPECT_EQ(view->getFrameSize(), Size(640, 360));
    int w = 0, h = 0;
    SDL_GetWindowSize(view->getWin32Window(), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    drawFrame();  // still draws after the change
}

TEST_F(WindowServicesTest, TitleAndIconFromFiles) {
    view->setWindowTitle("Quinzelo — ü");
    EXPECT_STREQ(SDL_GetWindowTitle(view->getWin32Window()), "Quinzelo — ü");
    ASSERT_TRUE(writePng(asset("icon.png"), 16, 16, [](int, int) { return kRed; }));
    writeTextFile(asset("icon.ico"), pngIcon(folder.read("icon.png")));
    EXPECT_TRUE(view->setIcon(asset("icon.ico")));
    EXPECT_FALSE(view->setIcon(asset("missing.ico")));
    EXPECT_FALSE(view->setIcon(asset("icon.png")));
}

// The close message ends the loop; a window-mode request is taken off the queue and the
// window keeps its mode.
TEST_F(WindowServicesTest, PostedMessagesReachTheMainLoop) {
    zqPostWindowModeMessage(1);
    view->pollEvents();
    EXPECT_FALSE(view->windowShouldClose());
    EXPECT_EQ(view->getFrameSize(), Size(320, 240));
    zqPostCloseMessage();
    view->pollEvents();
    EXPECT_TRUE(view->windowShouldClose());
}

namespace {

// The first line a shell command prints, or empty.
std::string firstLineOf(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        if (std::fgets(buffer, sizeof buffer, pipe)) out = buffer;
        ::pclose(pipe);
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace

// A question over the game window is a real message box that waits for the player; Enter
// and Escape both answer its default, No.
TEST_F(WindowServicesTest, AYesNoQuestionWaitsForThePlayerAndDefaultsToNo) {
    for (const char* key : {"Return", "Escape"}) {
        SCOPED_TRACE(key);
        const std::string title = std::string("Question ") + key;
        std::atomic<bool> answered{false};
        std::atomic<bool> boxSeen{false};
        // The player: finds the box (it must come up and stay up until a key answers it),
        // then presses the key in it. A box that takes no key is closed in the end, so the
        // test fails instead of waiting for ever.
        std::thread player([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            std::string box;
            while (!answered && std::chrono::steady_clock::now() < deadline) {
                // The box is a top-level window named by the title.
                box = firstLineOf("xwininfo -root -children 2>/dev/null | grep '\"" + title + "\"' | awk '{print $1}'");
                if (!box.empty()) {
                    boxSeen = true;
                    std::system(("xdotool key --window " + box + " " + key + " >/dev/null 2>&1").c_str());
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            if (!answered && !box.empty()) std::system(("xdotool windowkill " + box + " >/dev/null 2>&1").c_str());
        });
        const std::optional<bool> answer = zqAskYesNo(title, "Wipe all progress?");
        answered = true;
        player.join();
        EXPECT_TRUE(boxSeen);
        ASSERT_TRUE(answer.has_value()) << "no message box could be shown";
        EXPECT_FALSE(*answer);
    }
}
