#include "WindowTestSupport.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // A pipe would block, /dev/zero would never end: refused at once.
    ASSERT_EQ(::mkfifo(asset("pipe.ico").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", asset("zero.ico").c_str()), 0);
    EXPECT_FALSE(view->setIcon(asset("pipe.ico")));
    EXPECT_FALSE(view->setIcon(asset("zero.ico")));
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
