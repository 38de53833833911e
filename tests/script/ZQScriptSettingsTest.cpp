// The game scripts' settings kept in the player's store: SettingsToJSON on save,
// JSONToSettings on load, ResetSettings on reset only while the host runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ZQLimits.h"
#include "engine/base/UserDefault.h"
#include "platform/ZQQuestion.h"
#include "script/ZQScriptController.h"
#include "script/ZQScriptLimits.h"
#include "script/ZQScriptSettings.h"
#include "services/ZQPSettingsController.h"
#include "tests/engine/support/WaitUntil.h"
#include "tests/script/ZQScriptTestBase.h"
#include "tests/support/ZQTestInitScript.h"

namespace {

class ZQScriptSettingsTest : public zqtest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        ::setenv("ZQ_USER_DATA_DIR", store.path().c_str(), 1);
        cocos2d::UserDefault::destroyInstance();
        ZQPSettingsController::Hooks hooks;
        hooks.isDataLoaded = [] { return true; };
        hooks.settingsToJson = zqScriptSettingsToJson;
        hooks.jsonToSettings = zqScriptJsonToSettings;
        hooks.resetSettings = zqScriptResetSettings;
        ZQPSettingsController::setHooks(hooks);
        zqScriptSettingsForgetTextsHandedBack();
    }
    void TearDown() override {
        zqSetQuestionAnswerer(nullptr);
        ZQPSettingsController::destroyInstance();
        ZQPSettingsController::setHooks({});
        cocos2d::UserDefault::destroyInstance();
        cocos2d::UserDefault::setFileSizeLimit(zq::limits::kMaxStoreBytes);
        ::unsetenv("ZQ_USER_DATA_DIR");
        ScriptTest::TearDown();
    }
    // A new run of the player: no host, no store in memory, nothing handed back yet, the same
    // store file.
    static void restart() {
        ZQScriptController::destroyInstance();
        ZQPSettingsController::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        zqScriptSettingsForgetTextsHandedBack();
    }
    static std::string storedSettings() { return cocos2d::UserDefault::getInstance()->getStringForKey("SettingsJS"); }
    // The last `count` lines logged.
    std::vector<std::string> lastLines(size_t count) const {
        const std::vector<std::string>& lines = logLines();
        return {lines.end() - static_cast<ptrdiff_t>(std::min(count, lines.size())), lines.end()};
    }
    // The paths of the store's files kept aside so far.
    std::vector<std::string> keptAside() const {
        std::vector<std::string> paths;
        for (const std::string& name : store.namesStartingWith("UserDefault.xml.damaged-"))
            paths.push_back(store.file(name));
        return paths;
    }
    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    zqtest::TempFolder store;
};

TEST_F(ZQScriptSettingsTest, TheScriptsSettingsSurviveARestart) {
    // The store is made (and reset) at launch, before the scripts change anything.
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    ASSERT_EQ(run("settings.runs = 1"), "value: 1");
    settings->save();
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey("SettingsJS"), "{\"runs\":1}");

    restart();
    ZQPSettingsController::getInstance()->load();
    EXPECT_TRUE(logged("loading JS Settings: {\"runs\":1}"));
    EXPECT_TRUE(ZQScriptController::hasInstance()) << "loading saved settings starts the host";
    EXPECT_EQ(run("settings.runs"), "value: 1");
}

// Settings texts with characters of every width come back the same at the next start: one
// byte (as the text is read back), two bytes, and a pair of surrogates. A zero in the text
// (JSON.stringify escapes its own, a game's text may not), at which the store's file would
// end the text, is stored escaped, in a text of one-byte characters and in one of two-byte
// characters alike, and reads back as the same character.
TEST_F(ZQScriptSettingsTest, CharactersOfEveryWidthComeBackTheSame) {
    struct Case {
        const char* name;
        const char* answer;   // what SettingsToJSON answers
        const char* literal;  // the name the next start reads, as a script's string literal
        const char* stored;   // the text as the store holds it
    };
    const Case cases[] = {
        {"every width", "JSON.stringify({name: 'A\\u00e9\\u0122\\u4e2d\\ud83d\\ude00\\u0022'})",
         "'A\\u00e9\\u0122\\u4e2d\\ud83d\\ude00\\u0022'",
         "{\"name\":\"A\xe9\\u0122\\u4e2d\\ud83d\\ude00\\\"\"}"},
        {"a zero among one-byte characters", "'{\"name\":\"a\\u0000b\"}'", "'a\\u0000b'",
         "{\"name\":\"a\\u0000b\"}"},
        {"a zero among two-byte characters", "'{\"name\":\"a\\u0000b\\u4e2d\"}'", "'a\\u0000b\\u4e2d'",
         "{\"name\":\"a\\u0000b\\u4e2d\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        ZQPSettingsController* settings = ZQPSettingsController::getInstance();
        ASSERT_EQ(run("SettingsToJSON = function () { return " + std::string(c.answer) + "; }, 0"), "value: 0");
        settings->save();
        EXPECT_EQ(storedSettings(), c.stored);

        restart();
        ZQPSettingsController::getInstance()->load();
        EXPECT_EQ(run("settings.name === " + std::string(c.literal)), "value: true") << run("JSON.stringify(settings)");
    }
}

TEST_F(ZQScriptSettingsTest, NothingStoredStartsNoHost) {
    ZQPSettingsController::getInstance()->load();
    EXPECT_TRUE(logged("error Loading JS"));
    EXPECT_FALSE(ZQScriptController::hasInstance());
}

TEST_F(ZQScriptSettingsTest, AResetAsksTheScriptsOnlyWhenTheHostRuns) {
    ZQPSettingsController::getInstance()->reset(false);
    EXPECT_FALSE(ZQScriptController::hasInstance()) << "a reset never starts the engine";
    run("settings.runs = 4");
    ZQPSettingsController::getInstance()->reset(false);
    EXPECT_EQ(run("settings"), "value: {}");
}

// A SettingsToJSON that fails or answers no string gives nothing to store: the text saved
// before stays, and the save says it was made without the scripts' text, then that it is
// complete (the store was written).
TEST_F(ZQScriptSettingsTest, AnAnswerThatIsNoStringIsNotStored) {
    const char* const answers[] = {"SettingsToJSON = function () { return 5; }",
                                   "SettingsToJSON = function () { throw new Error('broken'); }"};
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        restart();
        cocos2d::UserDefault::getInstance()->setStringForKey("SettingsJS", "{\"kept\":true}");
        ASSERT_EQ(run(std::string(answer) + ", 0"), "value: 0");
        clearLog();
        ZQPSettingsController::getInstance()->save();
        EXPECT_TRUE(logged("save JS error"));
        EXPECT_EQ(lastLines(2), (std::vector<std::string>{
                                    "[ZQPSettingsController] - saved without the scripts' settings text, which "
                                    "SettingsToJSON did not give; the one saved before is kept",
                                    "[ZQPSettingsController] - save complete"}));
        EXPECT_EQ(storedSettings(), "{\"kept\":true}");
    }
}

// A settings text too large is refused before it is converted when the bytes it would take
// (counted over its characters) already say so: the 16 million characters beyond one byte
// that once took seconds at every save are not converted at all (past what a start hands
// back, and past the store's file), nor is a text past a small file. One that passes the
// count but not the file (markup the file escapes) is converted and then refused. Either way
// the text saved before stays, and the save is logged as made without it before it is
// logged as complete.
TEST_F(ZQScriptSettingsTest, ATextTooLargeForTheStoreIsRefusedBeforeItIsConverted) {
    struct Case {
        const char* name;
        const char* text;  // the expression SettingsToJSON answers
        size_t fileLimit;
        bool converted;
        std::string stored;
        const char* refusal;  // the head of the line that refuses it
    };
    const size_t realLimit = zq::limits::kMaxStoreBytes;
    const Case cases[] = {
        {"16 million characters beyond one byte", "'\\u65e5'.repeat(16e6)", realLimit, false, "{}",
         "[ZQScriptSettings] a settings text of 96000000 bytes is refused: larger than the 2097152 bytes a start is "
         "sure to hand back; the value stored before is kept"},
        {"beyond one byte, past a small file by its bytes", "'\\u65e5'.repeat(1000)", 4096, false, "{}",
         "[UserDefault] a value of at least 6000 bytes"},
        {"markup past a small file once escaped", "'<'.repeat(2000)", 4096, true, "{}",
         "[UserDefault] a value of 2000 bytes"},
        {"a text that fits", "'ok\\u65e5'", 4096, true, "ok\\u65e5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cocos2d::UserDefault::setFileSizeLimit(c.fileLimit);
        restart();
        ZQPSettingsController* settings = ZQPSettingsController::getInstance();
        run("SettingsToJSON = function () { return '{}'; }");
        settings->save();
        ASSERT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey("SettingsJS"), "{}");

        ASSERT_EQ(run("answer = " + std::string(c.text) + ", SettingsToJSON = function () { return answer; }, 0"),
                  "value: 0");
        const size_t convertedBefore = zqScriptSettingsCharactersConverted();
        clearLog();
        settings->save();
        const size_t converted = zqScriptSettingsCharactersConverted() - convertedBefore;
        EXPECT_EQ(converted > 0, c.converted) << converted << " characters converted";
        const bool fits = c.stored != "{}";
        EXPECT_EQ(lastLines(2)[0] ==
                      "[ZQPSettingsController] - saved without the scripts' settings text, which is too large for the "
                      "store; the one saved before is kept",
                  !fits);
        EXPECT_EQ(lastLines(1)[0], "[ZQPSettingsController] - save complete");
        EXPECT_EQ(logged("is refused"), !fits);
        if (c.refusal) {
            EXPECT_TRUE(logged(c.refusal));
        }
        EXPECT_EQ(storedSettings(), c.stored);
    }
}

// The kinds of settings text whose size the bound was measured with.
enum class TextKind { kOneByte, kTwoByte, kRecords };

// A settings text of the kind that takes exactly `bytes` bytes as stored: one long string of
// one-byte characters (beyond ASCII), one of two-byte characters (each stored as a six-byte
// escape), or many small records. Padded with plain characters to the byte.
std::string settingsTextOf(TextKind kind, size_t bytes) {
    if (kind == TextKind::kRecords) {
        const std::string head = "{\"levels\":[", record = "{\"a\":1,\"b\":2}", tail = "],\"pad\":\"\"}";
        const size_t records = (bytes - head.size() - tail.size() + 1) / (record.size() + 1);
        std::string text = head;
        text.reserve(bytes);
        for (size_t i = 0; i < records; ++i) text += (i ? "," : "") + record;
        text += "],\"pad\":\"";
        return text + std::string(bytes - text.size() - 2, 'x') + "\"}";
    }
    const std::string head = "{\"big\":\"", tail = "\"}";
    const std::string character = kind == TextKind::kOneByte ? "\xe9" : "\\u65e5";
    const size_t body = bytes - head.size() - tail.size();
    std::string text = head;
    text.reserve(bytes);
    for (size_t i = 0; i < body / character.size(); ++i) text += character;
    return text + std::string(body % character.size(), 'x') + tail;
}

// What a start's scripts hold of a text of the kind when they took it back whole, as a
// script expression and its value: its string's length, or its count of records.
std::pair<std::string, std::string> takenBack(TextKind kind, size_t bytes) {
    if (kind == TextKind::kRecords) {
        const std::string text = settingsTextOf(kind, bytes);
        size_t records = 0;
        for (size_t at = text.find("{\"a\""); at != std::string::npos; at = text.find("{\"a\"", at + 1)) ++records;
        return {"settings.levels.length", "value: " + std::to_string(records)};
    }
    const size_t body = bytes - 10;
    const size_t characters = kind == TextKind::kOneByte ? body : body / 6 + body % 6;
    return {"settings.big.length", "value: " + std::to_string(characters)};
}

// Every text the store takes goes the whole way in the real host, at the budgets a start
// really gives: a text at the bound, as a save stored it, is handed back at a start, parsed
// by JSON.parse, built again by JSON.stringify of what was parsed and stored again, the same
// text, at two starts. Texts past it (stored by an earlier player, when the bound was
// larger) are still handed back and built again, also at twice the bound (the bound's
// margin) and at 3 MiB, and the same text is stored again: a start of the run handed one as
// large back. One a byte larger than the text handed back is refused for its length,
// unconverted, by a line that names both sizes, and the text stored before stays. One-byte
// texts of 10 and 12 MiB are handed back, but the scripts run out of memory building them
// again. A text that the player's own bounds keep from being saved is told to the player,
// once in each run, besides the log.
TEST_F(ZQScriptSettingsTest, EveryTextTheStoreTakesComesBackAndIsSavedAgain) {
    enum class Saved { kStored, kTooLarge, kOutOfMemory };
    struct Case {
        const char* name;
        TextKind kind;
        size_t bytes;
        Saved saved;
        size_t grown = 0;  // one-byte characters the game adds to the text it took back before it saves
    };
    const size_t bound = kZQScriptSettingsTextBytes;
    const size_t mib = 1024 * 1024;
    const Case cases[] = {
        {"one-byte, at the bound", TextKind::kOneByte, bound, Saved::kStored},
        {"two-byte, at the bound", TextKind::kTwoByte, bound, Saved::kStored},
        {"records, at the bound", TextKind::kRecords, bound, Saved::kStored},
        {"one-byte, just past it", TextKind::kOneByte, bound + 1, Saved::kStored},
        {"two-byte, just past it", TextKind::kTwoByte, bound + 1, Saved::kStored},
        {"records, just past it", TextKind::kRecords, bound + 1, Saved::kStored},
        {"one-byte, twice the bound", TextKind::kOneByte, 2 * bound, Saved::kStored},
        {"two-byte, twice the bound", TextKind::kTwoByte, 2 * bound, Saved::kStored},
        {"records, twice the bound", TextKind::kRecords, 2 * bound, Saved::kStored},
        {"one-byte, 3 MiB", TextKind::kOneByte, 3 * mib, Saved::kStored},
        {"one-byte, 3 MiB, saved a byte larger", TextKind::kOneByte, 3 * mib, Saved::kTooLarge, 1},
        {"one-byte, 10 MiB", TextKind::kOneByte, 10 * mib, Saved::kOutOfMemory},
        {"one-byte, 12 MiB", TextKind::kOneByte, 12 * mib, Saved::kOutOfMemory},
    };
    std::vector<std::string> told;
    zqSetQuestionAnswerer([&told](const std::string& message) {
        told.push_back(message);
        return std::optional<bool>();
    });
    // The budgets a start really gives.
    ZQScriptController::setCallBudget(std::chrono::milliseconds(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = settingsTextOf(c.kind, c.bytes);
        ASSERT_EQ(text.size(), c.bytes);
        restart();
        ASSERT_TRUE(cocos2d::UserDefault::getInstance()->setStringForKey("SettingsJS", text));
        ASSERT_TRUE(cocos2d::UserDefault::getInstance()->flush());
        const auto [expression, value] = takenBack(c.kind, c.bytes);
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            restart();
            told.clear();
            clearLog();
            ZQPSettingsController::getInstance()->load();
            EXPECT_FALSE(logged("out of memory")) << "not handed back";
            EXPECT_EQ(run(expression), value);
            if (c.grown > 0) {
                ASSERT_EQ(run("settings.big += 'x'.repeat(" + std::to_string(c.grown) + "), 0"), "value: 0");
            }

            const size_t convertedBefore = zqScriptSettingsCharactersConverted();
            // A second save in the run is not told again.
            const int saves = c.saved == Saved::kStored ? 1 : 2;
            for (int save = 0; save < saves; ++save) ZQPSettingsController::getInstance()->save();
            EXPECT_EQ(zqScriptSettingsCharactersConverted() > convertedBefore, c.saved == Saved::kStored)
                << "converted only when stored";
            // Written all the same: a save without the text says so, then that it is complete.
            EXPECT_EQ(lastLines(1)[0], "[ZQPSettingsController] - save complete");
            const std::string refusal = "[ZQScriptSettings] a settings text of " + std::to_string(c.bytes + c.grown) +
                                        " bytes is refused: larger than the 2097152 bytes a start is sure to hand "
                                        "back, and than the " + std::to_string(c.bytes) +
                                        " bytes this run's start handed back; the value stored before is kept";
            EXPECT_EQ(logged(refusal), c.saved == Saved::kTooLarge) << refusal;
            EXPECT_EQ(logged("is refused"), c.saved == Saved::kTooLarge);
            EXPECT_EQ(logged("[ZQPSettingsController] - the scripts ran out of memory making their settings text"),
                      c.saved == Saved::kOutOfMemory);
            EXPECT_EQ(told.size(), c.saved == Saved::kStored ? 0u : 1u);
            if (!told.empty()) {
                EXPECT_NE(told[0].find("cannot be saved"), std::string::npos) << told[0];
            }
            EXPECT_TRUE(storedSettings() == text) << "the stored text changed";
            EXPECT_TRUE(keptAside().empty());
        }
    }
    zqSetQuestionAnswerer(nullptr);
}

// Only a text the scripts took back raises the bound of what a save stores: a stored 3 MiB
// text that JSONToSettings throws on is handed over, but a save of another text as large is
// refused for its length, unconverted, and the stored one stays.
TEST_F(ZQScriptSettingsTest, ATextTheScriptsDidNotTakeBackRaisesNoBound) {
    const size_t bytes = 3 * 1024 * 1024;
    const std::string stored = settingsTextOf(TextKind::kOneByte, bytes);
    ASSERT_TRUE(cocos2d::UserDefault::getInstance()->setStringForKey("SettingsJS", stored));
    ASSERT_TRUE(cocos2d::UserDefault::getInstance()->flush());
    restart();
    writeGameFile("scripts/init.js", "var settings = {};\n"
                                     "function JSONToSettings(text) { throw new Error('cannot be read'); }\n"
                                     "function SettingsToJSON() { return JSON.stringify(settings); }\n");
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    settings->load();
    ASSERT_TRUE(logged("[ZQPSettingsController] - the scripts could not take back the stored settings text: the "
                       "store's file is kept aside before a save writes another"));
    ASSERT_EQ(run("settings = {big: 'y'.repeat(" + std::to_string(bytes - 10) + ")}, 0"), "value: 0");
    const size_t convertedBefore = zqScriptSettingsCharactersConverted();
    clearLog();
    settings->save();
    EXPECT_TRUE(logged("[ZQScriptSettings] a settings text of " + std::to_string(bytes) +
                       " bytes is refused: larger than the 2097152 bytes a start is sure to hand back; the value "
                       "stored before is kept"));
    EXPECT_EQ(zqScriptSettingsCharactersConverted(), convertedBefore) << "refused unconverted";
    EXPECT_TRUE(storedSettings() == stored) << "the stored text changed";
}

// A text of tinier parts than the bound was measured with: 1 MiB of empty arrays is within
// it and stored, but takes more than the scripts' heap once parsed, so the next start runs
// out of memory in JSONToSettings. The player is told then, once in the run and not inside
// the load (which the loading hand-over runs) but at the next frame, where the progress is
// kept; the log says the box was shown. The save keeps the store aside before it writes the
// scripts' new text over it.
TEST_F(ZQScriptSettingsTest, ATextTheNextStartRunsOutOfMemoryTakingBackIsToldToThePlayer) {
    constexpr size_t kArrays = 349'519;
    std::string arrays = "[";
    for (size_t i = 0; i < kArrays; ++i) arrays += i ? ",[]" : "[]";
    arrays += "]";
    ASSERT_LE(arrays.size(), kZQScriptSettingsTextBytes);
    std::vector<std::string> told;
    zqSetQuestionAnswerer([&told](const std::string& message) {
        told.push_back(message);
        return std::optional<bool>();
    });
    ZQScriptController::setCallBudget(std::chrono::milliseconds(0));  // the budgets a start really gives
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    ASSERT_EQ(run("SettingsToJSON = function () { return '[' + Array(" + std::to_string(kArrays) +
                  ").fill('[]').join(',') + ']'; }, 0"),
              "value: 0");
    settings->save();
    ASSERT_TRUE(storedSettings() == arrays) << "stored";

    restart();
    settings = ZQPSettingsController::getInstance();
    clearLog();
    settings->load();
    EXPECT_TRUE(logged("out of memory"));
    EXPECT_TRUE(told.empty()) << "told inside the load";
    runFrames(2);
    ASSERT_EQ(told.size(), 1u);
    const std::string path = store.file("UserDefault.xml");
    EXPECT_EQ(told[0], "Your saved progress in this game could not be read by the game. It is kept in the file " +
                           path + ". Should the game save other settings over it, that file is first kept beside it "
                                  "as a copy named UserDefault.xml.damaged-<date>-<time>.");
    EXPECT_TRUE(logged("[ZQPSettingsController] - message was shown and closed by the player: the saved progress "
                       "could not be read"));
    settings->load();  // loaded again in the run, still not the scripts' own text
    runFrames(2);
    EXPECT_EQ(told.size(), 1u) << "once in the run";

    zqtest::waitUntil([&] { return run("settings = {runs: 1}, 0") == "value: 0"; });
    settings->save();
    ASSERT_EQ(keptAside().size(), 1u);
    EXPECT_NE(bytesOf(keptAside()[0]).find(arrays), std::string::npos) << "the copy holds the text";
    EXPECT_EQ(storedSettings(), "{\"runs\":1}");
}

// Copies of the store kept aside over runs of a game, through the real store and the real
// script host. A copy is kept only when a save is about to write another text over a stored
// one that the scripts could not take back at a start (JSONToSettings throws, or they run out
// of their memory on it): never for a game without JSONToSettings (no scripts, a start-up
// script that cannot be read or that does not define it), never when the save writes the
// same text, never for a text that a copy kept before holds (also one of an earlier run),
// never at a return from the background (the scripts' own text is loaded again), and at
// most three. The first copy of a trouble (starts that fail one after the other) holds the
// progress from before it and stays while the trouble goes on, also when the copy is of a
// damaged store whose text the scripts could not take back: of the others, the oldest goes
// first. A start that takes the text back ends the trouble; the next one's first copy stays
// in its turn. Files of a copy's name that hold other text are neither counted nor removed.
// The player is told of a text the scripts could not take back, once at each start where they
// fail, in a box that opens at the next frame, after the hand-over; not of a game without
// JSONToSettings, nor at a return from the background.
//
// Each step is a start of the given scripts (its load, the game changing its settings, a
// save) or, in the run of the step before, a minimise (a save) and a restore (a load). After
// each, the copies there are named by the store file they hold, byte for byte: the one
// before the save of step <n> (the first such step when two held the same bytes).
TEST_F(ZQScriptSettingsTest, CopiesAreKeptAsideOnlyOfTextsTheScriptsCouldNotTakeBack) {
    const std::string throwing = "var settings = {};\n"
                                 "function JSONToSettings(text) { throw new Error('these settings cannot be read'); }\n"
                                 "function SettingsToJSON() { return JSON.stringify(settings); }\n";
    const std::string withoutJsonToSettings = "var settings = {};\n"
                                              "function SettingsToJSON() { return JSON.stringify(settings); }\n";
    enum class Texts { kChanging, kSame, kTwoInTurn };
    struct Row {
        const char* name;
        // 'T': a start whose JSONToSettings throws; 'A': one whose scripts take the text back;
        // 'N': one whose start-up script defines no JSONToSettings; 'X': one without scripts;
        // 'U': one whose start-up script cannot be read; 'M': a minimise and a restore; 'R':
        // the same, the scripts' JSONToSettings throwing from then on; 'B': the copy of step 1
        // copied over the store file by hand, then a start whose scripts take the text back.
        std::string steps;
        Texts texts;  // what the game's settings become at each step
        std::vector<std::vector<int>> kept;
        std::string told;  // per step, '!' when the player is told
        std::string stored = "{\"runs\":0}";  // the text an earlier run stored
        bool damaged = false;  // whether that run's store file was then cut short
        size_t foreign = 0;    // files of a copy's name beside it that hold other text
    };
    const std::string large = "{\"big\":\"" + std::string(kZQScriptStorageBytes * 5 / 8, 'x') + "\"}";
    const std::string good = "{\"level\":42,\"note\":\"GOOD PROGRESS\"}";
    const std::vector<Row> rows = {
        {"throws at six starts, with a changing text", "TTTTTT", Texts::kChanging,
         {{1}, {1, 2}, {1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 6}}, "!!!!!!"},
        {"good progress, six starts that throw with a changing text, then the copy brought back", "TTTTTTB",
         Texts::kChanging, {{1}, {1, 2}, {1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 6}, {1, 5, 6}}, "!!!!!!.", good},
        {"good progress in a damaged store, six starts that throw", "TTTTTT", Texts::kChanging,
         {{1}, {1, 2}, {1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 6}}, "!!!!!!", good, true},
        {"20 files of a copy's name holding other text", "TTT", Texts::kChanging, {{1}, {1, 2}, {1, 2, 3}}, "!!!",
         "{\"runs\":0}", false, 20},
        {"a trouble that ends, and a new one", "TTTATTTT", Texts::kChanging,
         {{1}, {1, 2}, {1, 2, 3}, {1, 2, 3}, {2, 3, 5}, {3, 5, 6}, {5, 6, 7}, {5, 7, 8}}, "!!!.!!!!"},
        {"throws at six starts, with the same text", "TTTTTT", Texts::kSame, {{1}, {1}, {1}, {1}, {1}, {1}}, "!!!!!!"},
        {"throws at six starts, with two texts in turn", "TTTTTT", Texts::kTwoInTurn,
         {{1}, {1, 2}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, "!!!!!!"},
        {"no JSONToSettings", "NNNNNN", Texts::kChanging, {{}, {}, {}, {}, {}, {}}, "......"},
        {"no scripts", "XXXXXX", Texts::kChanging, {{}, {}, {}, {}, {}, {}}, "......"},
        {"a start-up script that cannot be read", "UUUUUU", Texts::kChanging, {{}, {}, {}, {}, {}, {}}, "......"},
        {"throws once, then takes the text back", "TAAAAA", Texts::kChanging, {{1}, {1}, {1}, {1}, {1}, {1}},
         "!....."},
        {"minimise and restore", "TMMMTM", Texts::kChanging, {{1}, {1}, {1}, {1}, {1, 5}, {1, 5}}, "!...!."},
        {"takes the text back, then throws at a restore", "ARR", Texts::kChanging, {{}, {}, {}}, "..."},
        {"runs out of memory once, then takes the text back", "AA", Texts::kChanging, {{1}, {1}}, "!.", large},
    };
    std::vector<std::string> told;
    zqSetQuestionAnswerer([&told](const std::string& message) {
        told.push_back(message);
        return std::optional<bool>();
    });
    const std::string file = store.file("UserDefault.xml");
    const auto foreignName = [](size_t n) { return "UserDefault.xml.damaged-20200101-000000-" + std::to_string(n); };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        restart();
        for (const auto& entry : std::filesystem::directory_iterator(store.path())) std::filesystem::remove(entry);
        ASSERT_TRUE(cocos2d::UserDefault::getInstance()->setStringForKey("SettingsJS", row.stored));
        ASSERT_TRUE(cocos2d::UserDefault::getInstance()->flush());
        if (row.damaged) {
            const std::string whole = bytesOf(file);
            store.write("UserDefault.xml", whole.substr(0, whole.find("</userDefaultRoot>")));
        }
        for (size_t n = 1; n <= row.foreign; ++n) store.write(foreignName(n), "other text " + std::to_string(n));
        std::vector<std::string> before;  // the store file before each step's save
        for (size_t step = 0; step < row.steps.size(); ++step) {
            const char what = row.steps[step];
            SCOPED_TRACE("step " + std::to_string(step + 1) + ": " + what);
            ZQPSettingsController* settings = ZQPSettingsController::getInstance();
            told.clear();
            if (what != 'M' && what != 'R') {
                restart();
                if (what == 'B') {
                    const std::vector<std::string> copies = keptAside();
                    const auto first = std::find_if(copies.begin(), copies.end(), [&](const std::string& copy) {
                        return bytesOf(copy) == before[0];
                    });
                    EXPECT_NE(first, copies.end()) << "the copy of step 1 is gone";
                    if (first != copies.end())
                        std::filesystem::copy_file(*first, file, std::filesystem::copy_options::overwrite_existing);
                }
                std::filesystem::remove_all(folder.file("scripts"));
                if (what != 'X') std::filesystem::create_directory(folder.file("scripts"));
                if (what == 'U') std::filesystem::create_directory(folder.file("scripts/init.js"));
                if (what == 'T' || what == 'A' || what == 'N' || what == 'B')
                    writeGameFile("scripts/init.js", what == 'T'   ? throwing
                                                     : what == 'N' ? withoutJsonToSettings
                                                                   : std::string(zqtest::kTestInitScript));
                settings = ZQPSettingsController::getInstance();
                settings->load();
                EXPECT_TRUE(told.empty()) << "told inside the load";
                if (what == 'B') {
                    EXPECT_EQ(run("settings.level"), "value: 42") << "the progress brought back";
                }
            }
            const std::string text = row.texts == Texts::kChanging ? "{runs: " + std::to_string(step + 1) + "}"
                                     : row.texts == Texts::kSame   ? "{same: true}"
                                                                   : (step % 2 ? "{side: 'b'}" : "{side: 'a'}");
            // Scripts that ran out of their memory take calls again once it is looked at.
            zqtest::waitUntil([&] { return run("settings = " + text + ", 0") == "value: 0"; });
            if (what == 'R') {
                ASSERT_EQ(run("JSONToSettings = function () { throw new Error('no more'); }, 0"), "value: 0");
            }
            before.push_back(bytesOf(file));
            settings->save();
            if (what == 'M' || what == 'R') settings->load();
            runFrames(1);
            EXPECT_EQ(told.size(), row.told[step] == '!' ? 1u : 0u);
            if (!told.empty()) {
                EXPECT_NE(told[0].find("could not be read by the game"), std::string::npos) << told[0];
                EXPECT_NE(told[0].find(file), std::string::npos) << told[0];
            }

            std::vector<int> kept;
            for (const std::string& copy : keptAside()) {
                const std::string bytes = bytesOf(copy);
                if (bytes.rfind("other text ", 0) == 0) continue;
                kept.push_back(static_cast<int>(std::find(before.begin(), before.end(), bytes) - before.begin()) + 1);
            }
            std::sort(kept.begin(), kept.end());
            EXPECT_EQ(kept, row.kept[step]);
        }
        for (size_t n = 1; n <= row.foreign; ++n)
            EXPECT_EQ(bytesOf(store.file(foreignName(n))), "other text " + std::to_string(n)) << foreignName(n);
    }
}

}  // namespace
