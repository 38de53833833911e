// The player's progress from before a trouble, kept whatever the order of the starts that
// follow. A trouble begins at a start that finds the store damaged (but still a store), or
// whose scripts cannot take the stored settings text back. What must hold after every start:
//
// 1. The store as it stood when the trouble began (the bytes of a damaged store; the settings
//    text the scripts could not take back) is on disk, in the store or in a copy kept aside,
//    until a later start reads a sound store whose text the scripts take back.
// 2. At most three of the store's own copies are kept aside, and no more copies of files of
//    which nothing reads than there may be.
// 3. Files the player did not make (a stranger's file of a copy's name) are left as they are.
// 4. Every save is written, and the box that tells of a text the scripts could not take back
//    names a file that holds that text when it opens.
//
// Each start is one of the starts a player meets, made of what became of the store before it
// and what the scripts do with its text. Through the real store and settings controller, with
// a stand-in for the scripts that gives a text of its own at every start, so that the test
// knows which text must still be on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "engine/base/UserDefault.h"
#include "platform/ZQQuestion.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TempFolder.h"

using cocos2d::UserDefault;

namespace {

// What becomes of the store's folder before a start: its letter in a row of starts.
enum class Before : char {
    kAsLeft = '.',            // the store as the start before left it
    kCut = 'C',               // the store cut short after its settings text
    kWithoutSettings = 'W',   // the store cut short just before its settings text
    kJunk = 'J',              // a file of which nothing reads in the store's place
    kNoStore = 'N',           // the store removed
    kBroughtBack = 'B',       // a copy kept aside copied over the store by hand
    kStranger = 'F',          // a stranger's file of a copy's name put beside the store
};
constexpr const char kBeforeLetters[] = ".CWJNBF";

// What the scripts do with the stored text at the start, and what the start's saves give.
// Scripts that throw and scripts that run out of memory reach the store alike: a text not
// taken back.
enum class Answer : char {
    kTakeBack = 'a',        // taken back; the saves give a text of this start
    kRefuse = 't',          // not taken back; the saves give a text of this start
    kRefuseSameText = 's',  // not taken back; the saves give the stored text again
};
constexpr const char kAnswerLetters[] = "ats";

struct Start {
    Before before;
    Answer answer;
};

// A row of starts written as words: an optional letter of what came before, then the answer;
// "a t Bt" is a start that takes the text back, one that refuses it, and one that refuses a
// copy brought back over the store.
std::vector<Start> startsOf(const std::string& row) {
    std::vector<Start> starts;
    std::istringstream words(row);
    for (std::string word; words >> word;)
        starts.push_back({word.size() > 1 ? static_cast<Before>(word[0]) : Before::kAsLeft,
                          static_cast<Answer>(word.back())});
    return starts;
}

std::string rowOf(const std::vector<Start>& starts) {
    std::string row;
    for (const Start& start : starts) {
        if (!row.empty()) row += ' ';
        if (start.before != Before::kAsLeft) row += static_cast<char>(start.before);
        row += static_cast<char>(start.answer);
    }
    return row;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kSettingsEntry = "<entry key=\"SettingsJS\" value=\"";

// The settings text a store file holds in a whole entry; none when it holds none. The texts
// of this test are the stand-in's own, whose only markup is the quote.
std::optional<std::string> settingsTextIn(const std::string& bytes) {
    const size_t at = bytes.find(kSettingsEntry);
    if (at == std::string::npos) return std::nullopt;
    const size_t from = at + kSettingsEntry.size();
    const size_t end = bytes.find("\"", from);
    const size_t close = bytes.find_first_not_of(' ', end + 1);
    if (end == std::string::npos || close == std::string::npos || bytes.compare(close, 2, "/>") != 0)
        return std::nullopt;
    std::string text = bytes.substr(from, end - from);
    for (size_t quote = text.find("&quot;"); quote != std::string::npos; quote = text.find("&quot;", quote + 1))
        text.replace(quote, 6, "\"");
    return text;
}

// What the test knows must still be on disk: the bytes of a damaged store, or a settings text.
struct Kept {
    std::optional<std::string> bytes;
    std::optional<std::string> text;
    size_t since;  // the start that began the trouble
};

class ZQPProgressThroughTroublesTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        // Many thousands of saves, each synced: in memory where the machine has it.
        struct stat st;
        const char* oldTmp = std::getenv("TMPDIR");
        const std::string restore = oldTmp ? oldTmp : "";
        if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)) ::setenv("TMPDIR", "/dev/shm", 1);
        folder.emplace();
        if (oldTmp) ::setenv("TMPDIR", restore.c_str(), 1);
        else ::unsetenv("TMPDIR");
        ASSERT_FALSE(folder->path().empty());
        ::setenv("ZQ_USER_DATA_DIR", folder->path().c_str(), 1);
        UserDefault::destroyInstance();
        zqSetLogSink([this](const std::string& line) { logLines.push_back(line); });
        zqSetQuestionAnswerer([this](const std::string& message) {
            told.push_back(message);
            boxTellsTheTruth = boxTellsTheTruth && namesAFileHoldingTheUnreadText(message);
            return std::optional<bool>();
        });
        ZQPSettingsController::Hooks hooks;
        hooks.isDataLoaded = [] { return true; };
        hooks.jsonToSettings = [this](const std::string&) { return answer == Answer::kTakeBack; };
        hooks.settingsToJson = [this](const ZQScriptSettingsRoom&) {
            return ZQScriptSettingsText{ZQScriptSettingsText::Outcome::kText, savedText};
        };
        ZQPSettingsController::setHooks(hooks);
    }
    void TearDown() override {
        ZQPSettingsController::destroyInstance();
        ZQPSettingsController::setHooks({});
        UserDefault::destroyInstance();
        zqSetQuestionAnswerer(nullptr);
        zqSetLogSink(nullptr);
        ::unsetenv("ZQ_USER_DATA_DIR");
        HeadlessEngineTest::TearDown();
    }

    std::string store() const { return folder->file("UserDefault.xml"); }
    // Every file of a copy's name beside the store.
    std::vector<std::string> filesOfCopyNames() const {
        std::vector<std::string> paths;
        for (const std::string& name : folder->namesStartingWith("UserDefault.xml.damaged-"))
            paths.push_back(folder->file(name));
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    // The store's own copies: those that are no stranger's and hold a store.
    std::vector<std::string> ownCopies() const {
        std::vector<std::string> copies;
        for (const std::string& path : filesOfCopyNames())
            if (bytesOf(path).find("<userDefaultRoot") != std::string::npos) copies.push_back(path);
        return copies;
    }
    // The store and every file of a copy's name.
    std::vector<std::string> filesThatMayHoldProgress() const {
        std::vector<std::string> paths = filesOfCopyNames();
        if (std::filesystem::exists(store())) paths.push_back(store());
        return paths;
    }
    bool onDisk(const Kept& kept) const {
        for (const std::string& path : filesThatMayHoldProgress()) {
            const std::string bytes = bytesOf(path);
            if (kept.bytes ? bytes == *kept.bytes : settingsTextIn(bytes) == kept.text) return true;
        }
        return false;
    }
    bool namesAFileHoldingTheUnreadText(const std::string& message) const {
        static const std::regex inStore("It is kept in the file (.*)\\. Should the game save other settings over "
                                        "it, that file is first kept beside it as a copy named "
                                        "UserDefault\\.xml\\.damaged-<date>-<time>\\.$");
        static const std::regex inCopy("It is kept in a copy of the file (.*) beside it: (.*)\\.$");
        std::smatch match;
        std::string file;
        if (std::regex_search(message, match, inStore) && match[1] == store())
            file = store();
        else if (std::regex_search(message, match, inCopy) && match[1] == store())
            file = match[2];
        return !file.empty() && unreadText && settingsTextIn(bytesOf(file)) == unreadText;
    }

    // One start of the player: two loads (before the game's data loads, to set the window, and
    // once it has), a frame (the box), a save while playing and the end's save.
    void playStart(size_t number, const Start& start, const std::optional<std::string>& stored) {
        ZQPSettingsController::destroyInstance();
        UserDefault::destroyInstance();
        ZQScoreStore::getInstance() = ZQScoreStore();
        answer = start.answer;
        savedText = start.answer == Answer::kRefuseSameText && stored ? *stored
                                                                      : "{\"start\":" + std::to_string(number) + "}";
        unreadText = start.answer == Answer::kTakeBack ? std::nullopt : stored;
        ZQPSettingsController* settings = ZQPSettingsController::getInstance();
        settings->load();
        settings->load();
        runFrames(1);
        settings->save();
        settings->save();
        ZQPSettingsController::destroyInstance();
        UserDefault::destroyInstance();
    }

    // What the start finds before it, as the player left it or as the row makes it. A copy
    // brought back is the one `pick` chooses among the copies there.
    void prepare(const Start& start, size_t number, size_t pick) {
        const std::string bytes = bytesOf(store());
        switch (start.before) {
            case Before::kAsLeft:
                break;
            case Before::kCut:
            case Before::kWithoutSettings: {
                const size_t at = bytes.find(kSettingsEntry);
                if (at == std::string::npos) break;
                // Cut inside the entry after the text: a reader may well doubt the last entry
                // before a cut.
                const size_t next = bytes.find("<entry", at + 1);
                const size_t cut = start.before == Before::kWithoutSettings ? at
                                   : next == std::string::npos ? bytes.find("</userDefaultRoot>")
                                                               : next + 10;
                folder->write("UserDefault.xml", bytes.substr(0, cut));
                break;
            }
            case Before::kJunk:
                folder->write("UserDefault.xml", "junk " + std::to_string(number));
                break;
            case Before::kNoStore:
                std::filesystem::remove(store());
                break;
            case Before::kBroughtBack: {
                const std::vector<std::string> copies = ownCopies();
                if (!copies.empty())
                    std::filesystem::copy_file(copies[pick % copies.size()], store(),
                                               std::filesystem::copy_options::overwrite_existing);
                break;
            }
            case Before::kStranger: {
                const std::string name = "UserDefault.xml.damaged-20200101-000000-" + std::to_string(number);
                strangers.emplace_back(folder->write(name, "a stranger's file " + std::to_string(number)),
                                       "a stranger's file " + std::to_string(number));
                break;
            }
        }
    }

    // Plays the starts over an empty folder whose store a good run left; empty when every rule
    // held, else what broke and where.
    std::string play(const std::vector<Start>& starts, uint32_t picks) {
        for (const auto& entry : std::filesystem::directory_iterator(folder->path())) std::filesystem::remove_all(entry);
        strangers.clear();
        playStart(0, {Before::kNoStore, Answer::kTakeBack}, std::nullopt);
        std::optional<Kept> kept;
        for (size_t number = 1; number <= starts.size(); ++number) {
            const Start& start = starts[number - 1];
            const std::string where = "at start " + std::to_string(number) + ": ";
            prepare(start, number, picks >> (number % 16) * 2);
            // Progress the row itself removed or wrote over is the player's own doing.
            if (kept && !onDisk(*kept)) kept.reset();
            const bool there = std::filesystem::exists(store());
            const std::string bytes = there ? bytesOf(store()) : std::string();
            const bool sound = there && bytes.find("</userDefaultRoot>") != std::string::npos;
            const bool aStore = there && bytes.find("<userDefaultRoot") != std::string::npos;
            const std::optional<std::string> text = settingsTextIn(bytes);
            if (sound && text && start.answer == Answer::kTakeBack)
                kept.reset();
            else if (!kept && aStore && !sound)
                kept = Kept{bytes, std::nullopt, number};
            else if (!kept && sound && text)
                kept = Kept{std::nullopt, text, number};

            logLines.clear();
            told.clear();
            boxTellsTheTruth = true;
            playStart(number, start, text);

            if (kept && !onDisk(*kept))
                return where + "the progress from before the trouble of start " + std::to_string(kept->since) +
                       " is on disk no more";
            if (ownCopies().size() > UserDefault::kCopiesKeptAside)
                return where + std::to_string(ownCopies().size()) + " copies of the store are kept aside";
            const size_t holdingNoStore = filesOfCopyNames().size() - ownCopies().size() - strangers.size();
            if (holdingNoStore > UserDefault::kCopiesKeptAside)
                return where + std::to_string(holdingNoStore) + " copies of files of which nothing reads are kept";
            for (const auto& [path, content] : strangers)
                if (bytesOf(path) != content) return where + "a stranger's file was touched: " + path;
            for (const std::string& line : logLines)
                if (line.find("is not saved") != std::string::npos || line.find("failed") != std::string::npos)
                    return where + "a save failed: " + line;
            const bool refused = text.has_value() && start.answer != Answer::kTakeBack;
            if (told.size() != (refused ? 1u : 0u))
                return where + std::to_string(told.size()) + " boxes told of a text the scripts could not take back" +
                       (told.empty() ? std::string() : ": " + told.front());
            if (!boxTellsTheTruth) return where + "the box names no file that holds the text: " + told.front();
        }
        return {};
    }

    std::optional<zqtest::TempFolder> folder;
    std::vector<std::string> logLines;
    std::vector<std::string> told;
    Answer answer = Answer::kTakeBack;
    std::string savedText;
    std::optional<std::string> unreadText;
    bool boxTellsTheTruth = true;
    std::vector<std::pair<std::string, std::string>> strangers;  // path, bytes
};

// Rows that once lost the progress, each by a path of its own.
TEST_F(ZQPProgressThroughTroublesTest, HandWrittenRowsKeepTheProgressFromBeforeTheTrouble) {
    struct Row {
        const char* name;
        const char* starts;
    };
    const Row rows[] = {
        {"the copy brought back while the game still cannot read it", "a t Bt t t t t t"},
        {"a damaged store without its settings text between", "a t t Wt t t t t"},
        {"damage, a start that ends it, and a new damage", "Ca Ca a Ca Ca Ca Ca"},
        {"damage at every start", "Ct Ct Ct Ct Ct Ct"},
        {"no store between", "a t Nt t t t t"},
        {"a file of which nothing reads between", "a t Jt t t t t"},
        {"the same text saved at every start, then another", "a s s s t t t t"},
        {"strangers' files beside", "a Ft Ft Ft Ft t t"},
        {"a copy brought back that the game reads, then a new trouble", "a t t Ba t t t t"},
        {"a damaged store kept aside that holds the text, then refused again", "a Ct t t t t"},
        {"after a trouble over, an old copy brought back that the game cannot read", "a t t a Bt t t t t"},
        {"a damaged store refused and saved as it was, then damaged again", "a Cs Ct t t t t"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string broken = play(startsOf(row.starts), 0);
        EXPECT_TRUE(broken.empty()) << row.starts << ": " << broken;
    }
}

// Rows drawn from a fixed seed: a few thousand of up to twelve starts, each start any of
// those above. The first row that breaks a rule is printed, to be made a hand-written one.
TEST_F(ZQPProgressThroughTroublesTest, RowsDrawnFromASeedKeepTheProgressFromBeforeTheTrouble) {
    std::mt19937 draw(20261218);
    constexpr int kRows = 3000;
    constexpr uint32_t kLongest = 12;
    for (int row = 0; row < kRows; ++row) {
        std::vector<Start> starts(1 + draw() % kLongest);
        for (Start& start : starts) {
            // Half the starts find the store as the one before left it.
            const uint32_t before = draw() % 12;
            start.before = static_cast<Before>(before < 6 ? '.' : kBeforeLetters[before - 5]);
            start.answer = static_cast<Answer>(kAnswerLetters[draw() % 3]);
        }
        const uint32_t picks = draw();
        const std::string broken = play(starts, picks);
        if (!broken.empty()) {
            ADD_FAILURE() << "row " << row << ", \"" << rowOf(starts) << "\" (copies brought back picked by "
                          << picks << "): " << broken;
            return;
        }
    }
}

}  // namespace
