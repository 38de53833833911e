// The player's progress from before a trouble, kept whatever the order of the starts that
// follow (the rules: tests/app/ZQProgressRows.h). Each start is the player's own: its entry
// (zqPlayerMain) in a process of its own, as a user's start is, on a view without a window
// over a small game whose start-up script is written anew for each start. The player loads
// the store before it installs the game's hooks, loads it again once the game's data is in,
// shows the first screen, goes to the background and comes back (a save, and the load of a
// return) and closes (the end's save). A kill is a save stopped at one of its steps.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/ZQPAppDelegate.h"
#include "app/ZQPlayerMain.h"
#include "common/ZQLog.h"
#include "engine/base/Director.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/GLView.h"
#include "platform/ZQQuestion.h"
#include "tests/app/ZQAppTestGame.h"
#include "tests/app/ZQProgressRows.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/ChildProcess.h"

namespace {

using namespace zqtest::progress;

// The status of a start stopped at its kill.
constexpr int kKilled = 137;
// A view without a window that a user plays: once the game's first screen is up and a frame
// has been drawn over it (the box that tells of a text the scripts could not take back opens
// in that frame), it is minimised and restored, then closed.
class PlayedView : public cocos2d::GLView {
public:
    PlayedView() {
        initWithRect("progress", cocos2d::Rect(0, 0, 1136, 640), 1.0f);
        autorelease();
    }
    void pollEvents() override {
        if (!zqIsDataLoaded()) return;
        ++m_frames;
        if (m_frames == 2) {
            handleEnterBackground();
            handleEnterForeground();
        }
        if (m_frames == 3) _shouldClose = true;
    }

private:
    int m_frames = 0;
};

cocos2d::UserDefault::SaveStep stepOf(Kill kill) {
    switch (kill) {
        case Kill::kAfterNote:
            return cocos2d::UserDefault::SaveStep::kNoteWritten;
        case Kill::kAfterCopy:
            return cocos2d::UserDefault::SaveStep::kCopyMade;
        default:
            return cocos2d::UserDefault::SaveStep::kFileWrittenNotRenamed;
    }
}

void appendLine(int fd, const std::string& line) {
    const std::string whole = line + "\n";
    if (::write(fd, whole.data(), whole.size()) < 0) ::_exit(126);
}

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The player's run of the game, in the child: never returns.
[[noreturn]] void runTheStart(const StartPlan& plan, const std::string& game, const std::string& logPath,
                              const std::string& boxesPath) {
    if (::chdir(game.c_str()) != 0) ::_exit(126);
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int boxes = ::open(boxesPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (log < 0 || boxes < 0) ::_exit(126);
    zqSetLogSink([log](const std::string& line) { appendLine(log, line); });
    zqSetQuestionAnswerer([&plan, boxes](const std::string& message) {
        const bool holds = plan.unreadText && boxNamesAFileHolding(message, plan.storePath, *plan.unreadText);
        appendLine(boxes, std::string(holds ? "1 " : "0 ") + message);
        return std::optional<bool>();
    });
    if (plan.start.kill != Kill::kNone) {
        const cocos2d::UserDefault::SaveStep stop = stepOf(plan.start.kill);
        cocos2d::UserDefault::setSaveStepWatch([stop](cocos2d::UserDefault::SaveStep step) {
            if (step == stop) ::_exit(kKilled);
        });
    }
    cocos2d::Director::getInstance()->setOpenGLView(new PlayedView());
    ZQPlayerOptions options;
    options.headless = true;
    options.endProcessAfterSave = true;
    ::_exit(zqPlayerMain(options));
}

// The work folder: in memory where the machine has it, as a start syncs every file it saves.
zqtest::TempFolder* makeWorkFolder() {
    struct stat st;
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string restore = oldTmp ? oldTmp : "";
    if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)) ::setenv("TMPDIR", "/dev/shm", 1);
    auto* folder = new zqtest::TempFolder();
    if (oldTmp)
        ::setenv("TMPDIR", restore.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    return folder;
}

class ZQPProgressThroughTroublesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(work.path().empty());
        std::filesystem::create_directories(storeFolder());
        zqtest::writeAppTestGame(gameFolder());
    }
    std::string gameFolder() const { return work.file("game"); }
    std::string storeFolder() const { return work.file("user"); }

    StartRecord runStart(const StartPlan& plan) {
        const std::string logPath = work.file("start.log"), boxesPath = work.file("start.boxes");
        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        if (child == 0) {
            zqtest::dieWithParent(parent, SIGKILL);
            ::setenv("ZQ_USER_DATA_DIR", storeFolder().c_str(), 1);
            ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
            runTheStart(plan, gameFolder(), logPath, boxesPath);
        }
        int status = 0;
        StartRecord record;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
            record.exitStatus = -1;
            return record;
        }
        record.killed = plan.start.kill != Kill::kNone && WEXITSTATUS(status) == kKilled;
        record.exitStatus = record.killed ? 0 : WEXITSTATUS(status);
        record.log = linesOf(logPath);
        for (const std::string& line : linesOf(boxesPath))
            record.boxes.push_back({line.substr(2), line[0] == '1'});
        return record;
    }

    std::unique_ptr<zqtest::TempFolder> workFolder{makeWorkFolder()};
    const zqtest::TempFolder& work = *workFolder;
    // After the folders it plays in.
    ProgressRows rows{gameFolder(), storeFolder(), [this](const StartPlan& plan) { return runStart(plan); }};
};

// Rows that once lost the progress, or broke another rule, each by a path of its own.
TEST_F(ZQPProgressThroughTroublesTest, HandWrittenRowsKeepTheProgressFromBeforeTheTrouble) {
    expectEachRowKeepsTheProgress(rows, {
        {"the game throws on its text at every start", "a t t t t t"},
        {"the copy brought back while the game still cannot read it", "a t Bt t t t t t"},
        {"a damaged store without its settings text between", "a t t Wt t t t t"},
        {"damage, a start that ends it, and a new damage", "Ca Ca a Ca Ca Ca Ca"},
        {"damage at every start", "Ct Ct Ct Ct Ct Ct"},
        {"no store between", "a t Nt t t t t"},
        {"a file of which nothing reads between", "a t Jt t t t t"},
        {"the same text saved at every start, then another", "a s s s t t t t"},
        {"the same text saved, then a game that never reads its text", "a s n n n n"},
        {"strangers' files beside", "a Ft Ft Ft Ft t t"},
        {"a copy brought back that the game reads, then a new trouble", "a t t Ba t t t t"},
        {"a damaged store kept aside that holds the text, then refused again", "a Ct t t t t"},
        {"after a trouble over, an old copy brought back that the game cannot read", "a t t a Bt t t t t"},
        {"a damaged store refused and saved as it was, then damaged again", "a Cs Ct t t t t"},
        {"the scripts run out of memory", "a m m m m m"},
        {"start-up scripts that do not compile between", "a t c c c t t t"},
        {"a game without JSONToSettings between", "a t n n n t t t"},
        {"saves that give no text, over a store without one", "a Wt g g g t t"},
        {"a sound store without a settings text between damaged ones", "a Wg g Cg Cg Cg Cg"},
        {"a game with no scripts at all ends a damaged store's trouble", "a Ce e Ct t t t"},
        {"the note removed while the trouble goes on", "a t t Rt t t t"},
        {"the note damaged while the trouble goes on", "a t t Xt Xt Xt Xt Xt t t"},
        {"a folder in the note's place while the trouble goes on", "a t t Dt Dt t t t"},
        {"killed after the note", "a t1 t t t t"},
        {"killed after the copy, then the copy brought back", "a t2 Bt t t t"},
        {"killed after the copy, the store brought back over", "a t t2 Bt t t t"},
        {"killed before the store's rename", "a t3 t3 t t t"},
        {"killed after the copy of a damaged store", "a Ct2 Ct2 t t t"},
    });
}

// Rows drawn from a fixed seed, of up to twelve starts, each start any of those above. The
// rows are played in four parts, which CTest runs side by side; the first row of a part that
// breaks a rule is printed, to be made a hand-written one.
class ZQPProgressRowsDrawnTest : public ZQPProgressThroughTroublesTest, public ::testing::WithParamInterface<int> {};

TEST_P(ZQPProgressRowsDrawnTest, KeepTheProgressFromBeforeTheTrouble) {
    expectDrawnRowsKeepTheProgress(rows, {20261218, 120, 1, 12, true, GetParam(), 4});
}

INSTANTIATE_TEST_SUITE_P(Parts, ZQPProgressRowsDrawnTest, ::testing::Range(0, 4));

}  // namespace
