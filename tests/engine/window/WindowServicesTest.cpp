#include "WindowTestSupport.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "platform/ZQBoxTextLog.h"
#include "platform/ZQErrorBox.h"
#include "platform/ZQQuestion.h"
#include "platform/ZQWindow.h"
#include "platform/ZQWindowMessages.h"

using namespace cocos2d;
using namespace zqtest;

namespace {

class WindowServicesTest : public WindowTest {
protected:
    // A box's whole text is logged once in a run: each case's boxes log theirs as the first
    // boxes of a run do, whatever the cases before it, or a repeat, showed.
    void SetUp() override {
        WindowTest::SetUp();
        zqForgetLoggedBoxTextsForTests();
    }
};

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

// A window made hidden until placed appears when it is placed, at the place it was given; an
// error box about the game shows it too, if it comes first.
TEST_F(WindowServicesTest, AWindowHiddenUntilPlacedAppearsWhereItIsPlaced) {
    auto shown = [](GLViewImpl* hidden) { return !(SDL_GetWindowFlags(hidden->getWin32Window()) & SDL_WINDOW_HIDDEN); };
    const struct {
        const char* name;
        std::function<void(GLViewImpl*)> place;
        Size frame;
    } cases[] = {
        {"windowed", [](GLViewImpl* hidden) { hidden->setWindowed(640, 360); }, Size(640, 360)},
        {"full screen", [](GLViewImpl* hidden) { hidden->setFullscreen(); }, Size(1280, 1024)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        director->purgeDirector();
        view = GLViewImpl::createWithRect("hidden test", Rect(0, 0, 320, 240), 1.0f, false, true);
        ASSERT_NE(view, nullptr);
        director->setOpenGLView(view);
        EXPECT_FALSE(shown(view));
        c.place(view);
        EXPECT_TRUE(shown(view));
        int w = 0, h = 0;
        SDL_GetWindowSize(view->getWin32Window(), &w, &h);
        EXPECT_EQ(Size(static_cast<float>(w), static_cast<float>(h)), c.frame);
        EXPECT_EQ(view->getFrameSize(), c.frame);
        // Its first frame is drawn at the placed size: the far corner is in the drawing.
        Renderer* renderer = director->getRenderer();
        renderer->beginFrame(view->getViewPortRect(), Color4F(1, 0, 0, 1));
        renderer->endFrame();
        glFinish();
        const int right = static_cast<int>(c.frame.width) - 1, top = static_cast<int>(c.frame.height) - 1;
        EXPECT_EQ(pixelAt(right, top), kRedPixel);
    }

    director->purgeDirector();
    view = GLViewImpl::createWithRect("hidden test", Rect(0, 0, 320, 240), 1.0f, false, true);
    ASSERT_NE(view, nullptr);
    director->setOpenGLView(view);
    bool shownUnderTheBox = false;
    zqSetErrorBoxHook([&](const std::string&, const std::string&) { shownUnderTheBox = shown(view); });
    zqShowErrorBox(view->getWin32Window(), "title", "text");
    zqSetErrorBoxHook(nullptr);
    EXPECT_TRUE(shownUnderTheBox);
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

namespace {

// The player, as a process of its own: waits for the box named `title`, however long a busy
// machine takes to show it, marks that it saw it by creating `seenFile` (and writes the box's
// place, as xwininfo tells it, to `seenFile`.geometry), and presses `key` in it until it is
// gone. It looks only while the test runs: a box that takes no key keeps the test waiting
// until CTest's timeout ends it, and then the player closes the box and ends too. (A thread
// of the test could not do this: the box's own process, forked while the thread read a pipe,
// would hold that pipe open.)
pid_t startPlayer(const std::string& title, const std::string& key, const std::string& seenFile) {
    static const char* const script =
        "parent=$PPID; seen=; while kill -0 \"$parent\" 2>/dev/null; do"
        "  box=$(xwininfo -root -children 2>/dev/null | grep \"\\\"$1\\\"\" | awk '{print $1}');"
        "  if [ -n \"$box\" ]; then seen=$box; touch \"$3\";"
        "    xwininfo -id \"$box\" >\"$3.part\" 2>/dev/null && mv \"$3.part\" \"$3.geometry\";"
        "    xdotool key --window \"$box\" \"$2\";"
        "  elif [ -n \"$seen\" ]; then exit 0; fi;"
        "  sleep 0.2;"
        "done;"
        "[ -n \"$seen\" ] && xdotool windowkill \"$seen\"";
    const char* argv[] = {"sh", "-c", script, "player", title.c_str(), key.c_str(), seenFile.c_str(), nullptr};
    pid_t pid = -1;
    if (::posix_spawnp(&pid, "sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return -1;
    return pid;
}

}  // namespace

// A question over the game window is a real message box that waits for the player; Enter
// and Escape both answer its default, No.
TEST_F(WindowServicesTest, AYesNoQuestionWaitsForThePlayerAndDefaultsToNo) {
    for (const char* key : {"Return", "Escape"}) {
        SCOPED_TRACE(key);
        const std::string title = std::string("Question ") + key;
        const std::string seen = asset(std::string("seen-") + key);
        const pid_t player = startPlayer(title, key, seen);
        ASSERT_GT(player, 0);
        const ZQQuestionAnswer answer = zqAskYesNo(title, "Wipe all progress?");
        // The box is gone: a player that never saw one looks for it no longer.
        if (!std::ifstream(seen).good()) ::kill(player, SIGTERM);
        int status = 0;
        ::waitpid(player, &status, 0);
        EXPECT_TRUE(std::ifstream(seen).good()) << "no box came up";
        ASSERT_EQ(answer.end, ZQBoxEnd::kAnswered) << "no message box could be shown";
        EXPECT_FALSE(answer.yes);
    }
}

namespace {

// Where a box stood on the screen, as the player's xwininfo wrote it; all zero when unknown.
struct BoxPlace {
    int x = 0, y = 0, width = 0, height = 0;
};

BoxPlace boxPlaceIn(const std::string& geometryFile) {
    BoxPlace place;
    std::ifstream in(geometryFile);
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(line.find_first_not_of(' '), colon - line.find_first_not_of(' '));
        const int value = std::atoi(line.c_str() + colon + 1);
        if (key == "Absolute upper-left X") place.x = value;
        if (key == "Absolute upper-left Y") place.y = value;
        if (key == "Width") place.width = value;
        if (key == "Height") place.height = value;
    }
    return place;
}

// Tells the player `text` in a box, or asks it, that the player (startPlayer) closes with
// Return, and gives where the box stood; `seen` is the player's mark for this box.
BoxPlace showAndReadPlace(const std::string& text, bool question, const std::string& seen) {
    const pid_t player = startPlayer("Message", "Return", seen);
    EXPECT_GT(player, 0);
    if (player <= 0) return {};
    const ZQBoxEnd end = question ? zqAskYesNo("Message", text).end : zqTellPlayer("Message", text);
    if (!std::ifstream(seen).good()) ::kill(player, SIGTERM);
    int status = 0;
    ::waitpid(player, &status, 0);
    EXPECT_EQ(end, ZQBoxEnd::kAnswered) << "no message box could be shown";
    const BoxPlace box = boxPlaceIn(seen + ".geometry");
    EXPECT_GT(box.width, 0) << "the box's place was not read";
    return box;
}

}  // namespace

// A message many times wider than the screen, a long path in it, shows within the screen's
// width (its box is as wide as its widest line, so the screen then shows every line whole)
// in more lines than a short message takes.
TEST_F(WindowServicesTest, AMessageBoxBreaksALongTextIntoLinesWithinTheScreen) {
    std::string path = "/home/player";
    for (int i = 0; i < 30; ++i) path += "/a-rather-long-folder-name";
    const std::string longText = "Your progress cannot be saved: the file " + path +
                                 "/UserDefault.xml cannot be written. The game tries again at its next save.";
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    BoxPlace shortBox;
    for (const std::string& text : {std::string("Not enough coins"), longText}) {
        const bool isLong = text == longText;
        SCOPED_TRACE(isLong ? "long" : "short");
        const BoxPlace box = showAndReadPlace(text, false, asset(isLong ? "seen-long" : "seen-short"));
        EXPECT_GE(box.x, screen.x) << "the box begins left of the screen";
        EXPECT_LE(box.x + box.width, screen.x + screen.w) << "the box runs off the screen's right edge";
        if (isLong) {
            EXPECT_GT(box.height, shortBox.height) << "the text was not broken into lines";
        } else {
            shortBox = box;
        }
    }
}

// However many lines a message or a question makes, its box, and with it its buttons, stands
// within the screen, over a small window as over one that fills the screen: it shows the
// first lines that fit, and the log takes the whole text. A message that fits is shown whole.
TEST_F(WindowServicesTest, AMessageBoxTallerThanTheScreenShowsItsFirstLinesWithinIt) {
    std::string fortyLines, manyLines;
    for (int i = 1; i <= 5000; ++i) {
        const std::string line = (i > 1 ? "\nline " : "line ") + std::to_string(i);
        if (i <= 40) fortyLines += line;
        manyLines += line;
    }
    std::string longLine;
    for (int word = 0; longLine.size() < 100000; ++word) longLine += " word" + std::to_string(word);
    const struct {
        const char* name;
        const std::string& text;
        bool question;
    } texts[] = {{"a message of 40 lines", fortyLines, false},
                 {"a message of 5,000 lines", manyLines, false},
                 {"a message of 100,000 characters", longLine, false},
                 {"a question of 5,000 lines", manyLines, true}};
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    std::vector<std::string> log;
    zqSetLogSink([&log](const std::string& line) { log.push_back(line); });
    int box = 0;
    for (const bool fullScreen : {false, true}) {
        if (fullScreen) view->setFullscreen();
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(t.name) + (fullScreen ? " over a window filling the screen" : " over a small window"));
            const size_t logBefore = log.size();
            const BoxPlace place = showAndReadPlace(t.text, t.question, asset("seen-tall-" + std::to_string(box++)));
            EXPECT_GE(place.x, screen.x) << "the box begins left of the screen";
            EXPECT_LE(place.x + place.width, screen.x + screen.w) << "the box runs off the screen's right edge";
            EXPECT_GE(place.y, screen.y) << "the box begins above the screen";
            EXPECT_LE(place.y + place.height, screen.y + screen.h)
                << "the box, its button with it, runs off the screen's bottom";
            const bool toldOfThisBox = std::any_of(log.begin() + static_cast<std::ptrdiff_t>(logBefore), log.end(),
                                                   [](const std::string& line) { return line.rfind("[ZQMessageBox]", 0) == 0; });
            if (fullScreen && &t.text == &fortyLines) {
                EXPECT_FALSE(toldOfThisBox) << "a text shown whole was logged as left out";
                continue;
            }
            EXPECT_TRUE(toldOfThisBox) << "the box did not tell the log that it shows only part of its text";
            // The log holds the text to its end (written once, for the first box that showed it).
            const bool endLogged = std::any_of(log.begin(), log.end(), [&t](const std::string& line) {
                const bool piece = line.rfind("[ZQMessageBox] | ", 0) == 0 || line.rfind("[ZQMessageBox] + ", 0) == 0;
                const size_t length = line.size() - 17;
                return piece && length > 0 && t.text.compare(t.text.size() - length, length, line, 17, length) == 0;
            });
            EXPECT_TRUE(endLogged) << "the whole text was not logged";
        }
    }
    zqSetLogSink(nullptr);
}
