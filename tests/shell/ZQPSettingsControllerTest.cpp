#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/ZQLimits.h"
#include "common/ZQLog.h"
#include "engine/base/UserDefault.h"
#include "platform/ZQQuestion.h"
#include "platform/ZQTermination.h"
#include "model/ZQAttributeString.h"
#include "schema/ZQModelGeneralSettings.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TempFolder.h"
#include "tests/support/ZQTestModel.h"

using cocos2d::UserDefault;

namespace {

// A start time past 2^31 seconds: times are 64-bit.
constexpr int64_t kLateTime = 3000000000LL;

// The store over a private store folder, a headless engine for the refill tick, a clock
// the test moves, and hooks standing in for the loaded game and its scripts.
class ZQPSettingsControllerTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        ::setenv("ZQ_USER_DATA_DIR", folder.path().c_str(), 1);
        UserDefault::destroyInstance();
        clearScoreStore();
        zqSetLogSink([this](const std::string& line) { logLines.push_back(line); });
        hooks.isDataLoaded = [this] { return dataLoaded; };
        hooks.clock = [this] { return now; };
        ZQPSettingsController::setHooks(hooks);
        ZQModelGeneralSettings::getInstance()->stringAttribute("KR Version")->setValue("3.1");
    }
    void TearDown() override {
        zqSetQuestionAnswerer(nullptr);
        ZQPSettingsController::destroyInstance();
        ZQPSettingsController::setHooks({});
        ZQModelGeneralSettings::destroyInstance();
        UserDefault::destroyInstance();
        UserDefault::setFileSizeLimit(zq::limits::kMaxStoreBytes);
        zqSetLogSink(nullptr);
        ::unsetenv("ZQ_USER_DATA_DIR");
        HeadlessEngineTest::TearDown();
    }

    // The process-wide scores as at process start.
    static void clearScoreStore() { ZQScoreStore::getInstance() = ZQScoreStore(); }
    // The store as the loading hand-over leaves it.
    static ZQPSettingsController* launch() {
        ZQPSettingsController* settings = ZQPSettingsController::getInstance();
        settings->load();
        return settings;
    }
    // A new process: nothing in memory, the same store folder.
    static ZQPSettingsController* restart() {
        ZQPSettingsController::destroyInstance();
        UserDefault::destroyInstance();
        clearScoreStore();
        return launch();
    }
    // The names of the store's files kept aside so far.
    std::vector<std::string> keptAside() const { return folder.namesStartingWith("UserDefault.xml.damaged-"); }
    static std::string stored(const char* key) { return UserDefault::getInstance()->getStringForKey(key, "<none>"); }
    // The scripts' side of a save as the script host plays it, answering `scriptsText`
    // (nothing: the call failed): a text whose length the room refuses is not handed over.
    std::function<ZQScriptSettingsText(const ZQScriptSettingsRoom&)> scriptsAnswer() {
        return [this](const ZQScriptSettingsRoom& room) {
            if (!scriptsText) return ZQScriptSettingsText{};
            if (!room(scriptsText->size())) return ZQScriptSettingsText{ZQScriptSettingsText::Outcome::kTooLong, {}};
            return ZQScriptSettingsText{ZQScriptSettingsText::Outcome::kText, *scriptsText};
        };
    }
    // The scripts' side of a start: the text handed over is recorded in `received`, and
    // taken back unless `scriptsTakeBack` says otherwise.
    std::function<ZQSettingsTakeBack(const std::string&)> scriptsTake(std::vector<std::string>& received) {
        return [this, &received](const std::string& json) {
            received.push_back(json);
            return scriptsTakeBack ? ZQSettingsTakeBack::kTakenBack : ZQSettingsTakeBack::kRefused;
        };
    }
    // The stand-ins for both sides of the scripts, installed.
    void installScripts(std::vector<std::string>& received) {
        hooks.settingsToJson = scriptsAnswer();
        hooks.jsonToSettings = scriptsTake(received);
        ZQPSettingsController::setHooks(hooks);
    }
    bool logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
    // The last `count` lines logged.
    std::vector<std::string> lastLines(size_t count) const {
        return {logLines.end() - static_cast<ptrdiff_t>(std::min(count, logLines.size())), logLines.end()};
    }
    static std::shared_ptr<ZQTestModel> modelWithId(int id) {
        auto model = ZQTestModel::create();
        model->setId(id);
        return model;
    }

    zqtest::TempFolder folder;
    ZQPSettingsController::Hooks hooks;
    bool dataLoaded = true;
    int64_t now = kLateTime;
    std::optional<std::string> scriptsText;
    bool scriptsTakeBack = true;
    std::vector<std::string> logLines;
};

}  // namespace

TEST_F(ZQPSettingsControllerTest, EveryKeyRoundTripsThroughARestart) {
    std::vector<std::string> scriptInput;
    scriptsText = "{\"volume\":3}";
    hooks.settingsToJson = scriptsAnswer();
    hooks.jsonToSettings = scriptsTake(scriptInput);
    ZQPSettingsController::setHooks(hooks);

    ZQPSettingsController* settings = launch();
    settings->startRefillTimer(7, 2, 5);
    settings->setInventoryCount(modelWithId(9), 4);
    settings->unlock(3);
    EXPECT_FALSE(settings->isUnlocked(2));
    settings->setSelectedCharacter(3);
    settings->setAdsRemoved(true);
    settings->setFullscreen(true);
    settings->muteEffects = true;
    settings->muteMusic = true;
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    scores.entry("World 1").distance.best = 42.5f;
    scores.lockFlag("Level 2") = 0;
    scores.parseCheckpoints("World 1:1 2 3 4 5 6 7");
    settings->incrementScreenPlayedCount("Main Menu");
    settings->incrementScreenPlayedCount("Main Menu");
    settings->save();

    // The stored forms.
    EXPECT_EQ(stored("KR_Version"), "3.1");
    EXPECT_EQ(stored("ZQP_Scores"), "World 1:42.5 0 0 0 0 0 0 0 0");
    EXPECT_EQ(stored("ZQP_LockStates"), "Level 2:0");
    EXPECT_EQ(stored("PZQ_Checkpoints"), "World 1:1 2 3 4 5 6 7");
    EXPECT_EQ(stored("ZQP_RefillPowerup_0"), "7:5:120:3000000000");
    EXPECT_EQ(stored("ZQP_Inventory_0"), "7:0");
    EXPECT_EQ(stored("ZQP_Inventory_1"), "9:4");
    EXPECT_EQ(stored("ZQP_Character_0"), "0:1");
    EXPECT_EQ(stored("ZQP_Character_1"), "2:0");
    EXPECT_EQ(stored("ZQP_Character_2"), "3:1");
    EXPECT_EQ(stored("SettingsJS"), "{\"volume\":3}");
    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("ZQP_RefillPowerup_count"), 1);
    EXPECT_EQ(store->getIntegerForKey("ZQP_Inventory_count"), 2);
    EXPECT_EQ(store->getIntegerForKey("ZQP_Characters_count"), 3);
    EXPECT_EQ(store->getIntegerForKey("ScreenPlayed-Main_Menu"), 2);

    now += 100;
    settings = restart();
    ASSERT_EQ(settings->refillTimers().count(7), 1u);
    const ZQRefillTimer& timer = settings->refillTimers().at(7);
    EXPECT_EQ(timer.startTime, kLateTime);
    EXPECT_EQ(timer.interval, 120);
    EXPECT_EQ(timer.limit, 5);
    EXPECT_EQ(settings->refillSecondsLeft(7), 20);
    EXPECT_TRUE(logged("REFILL 0: 7:5:120:3000000000"));
    EXPECT_EQ(settings->inventoryCount(modelWithId(9)), 4);
    EXPECT_EQ(settings->inventoryCount(modelWithId(7)), 0);
    EXPECT_TRUE(settings->isUnlocked(0));
    EXPECT_FALSE(settings->isUnlocked(2));
    EXPECT_TRUE(settings->isUnlocked(3));
    EXPECT_EQ(settings->getSelectedCharacter(), 3);
    EXPECT_TRUE(settings->isAdsRemoved());
    EXPECT_TRUE(settings->isFullscreen());
    EXPECT_TRUE(settings->muteEffects);
    EXPECT_TRUE(settings->muteMusic);
    EXPECT_EQ(scriptInput, std::vector<std::string>{"{\"volume\":3}"});
    EXPECT_FLOAT_EQ(scores.entry("World 1").distance.best, 42.5f);
    EXPECT_EQ(scores.lockFlag("Level 2"), 0);
    EXPECT_EQ(scores.checkpoints().at("World 1").sectionId, 6);
    EXPECT_EQ(settings->getScreenPlayedCount("Main Menu"), 2);
}

// The fresh store made at launch must never overwrite stored progress.
TEST_F(ZQPSettingsControllerTest, SaveBeforeTheDataIsLoadedWritesNothing) {
    UserDefault::getInstance()->setIntegerForKey("ZQP_selectedCharacter", 5);
    UserDefault::getInstance()->flush();
    dataLoaded = false;
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    settings->setSelectedCharacter(1);
    logLines.clear();
    settings->save();
    EXPECT_EQ(logLines,
              std::vector<std::string>{"[ZQPSettingsController] - save while not loaded  = reset - issue prevented"});
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("ZQP_selectedCharacter"), 5);
}

// Progress is saved by an explicit save when the main loop ends, never on destruction.
TEST_F(ZQPSettingsControllerTest, DestroyingTheStoreSavesNothing) {
    ZQPSettingsController::getInstance()->setAdsRemoved(true);
    ZQPSettingsController::destroyInstance();
    struct stat info;
    EXPECT_NE(::stat(UserDefault::getXMLFilePath().c_str(), &info), 0);
}

// A save that cannot be written (here the store's folder cannot be made: root writes in
// read-only folders) is logged without a word of completion (also when the scripts gave no
// text), the player is told once, naming what could not be written and why, and the next save
// tries again; once one goes through, a later failure is told again. The end's save, which
// shows no box, logs that the progress could not be saved and why, not that a box was closed.
TEST_F(ZQPSettingsControllerTest, AFailingSaveIsToldOnceAndTriedAgainAtTheNextSave) {
    std::vector<std::string> told;
    zqSetQuestionAnswerer([&told](const std::string& message) {
        told.push_back(message);
        return std::optional<bool>();
    });
    hooks.settingsToJson = scriptsAnswer();  // which gives no text
    ZQPSettingsController::setHooks(hooks);
    const std::string blocker = folder.write("blocked", "a file where the store's folder belongs");
    ::setenv("ZQ_USER_DATA_DIR", (blocker + "/store").c_str(), 1);
    UserDefault::destroyInstance();
    ZQPSettingsController* settings = launch();
    settings->setSelectedCharacter(2);
    const std::string cause = "the file " + blocker + "/store cannot be written (Not a directory)";
    for (int save = 0; save < 2; ++save) {
        logLines.clear();
        settings->save();
        EXPECT_FALSE(logged("[ZQPSettingsController] - save complete")) << "save " << save;
        EXPECT_TRUE(logged("[ZQPSettingsController] - save failed; it is tried again at the next save: " + cause));
    }
    settings->incrementScreenPlayedCount("Main Menu");
    ASSERT_EQ(told.size(), 1u) << "told once";
    EXPECT_EQ(told[0], "Your progress cannot be saved: " + cause + ". The game tries again at its next save.");

    std::filesystem::remove(blocker);
    logLines.clear();
    settings->save();
    EXPECT_TRUE(logged("[ZQPSettingsController] - save complete"));
    EXPECT_EQ(told.size(), 1u);

    std::filesystem::remove_all(blocker);
    folder.write("blocked", "blocked again");
    settings->save();
    EXPECT_EQ(told.size(), 2u) << "a new failure after a saved one is told";

    // The run's last save, as the player ends, after one that went through.
    std::filesystem::remove(blocker);
    settings->save();
    std::filesystem::remove_all(blocker);
    folder.write("blocked", "blocked at the end");
    cocos2d::Director::getInstance()->end();
    logLines.clear();
    settings->save();
    EXPECT_EQ(told.size(), 2u) << "no box as the player ends";
    EXPECT_EQ(logLines.back(),
              "[ZQPSettingsController] - save failed as the player ends: the progress could not be saved: " + cause);
    for (const std::string& line : logLines) EXPECT_EQ(line.find("message"), std::string::npos) << line;
    zqSetQuestionAnswerer(nullptr);
}

// Each box the store shows the player is logged by how it ended, with what it says: shown
// (the player, here the answerer, closed it), not shown (no game window), or closed as the
// player ends (a termination request; those rows run in a process of their own, where it
// holds for the rest of the process). The boxes: a save that cannot be written, a settings
// text the player's own bounds keep from a save, and a stored settings text the scripts could
// not take back at a start, which opens at the next frame rather than inside the load.
TEST_F(ZQPSettingsControllerTest, ASettingsBoxIsLoggedByHowItEnded) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Box {
        const char* what;
        std::function<void()> open;
    };
    std::vector<std::string> received;
    const Box boxes[] = {
        {"the progress cannot be saved",
         [&] {
             const std::string blocker = folder.write("blocked", "a file where the store's folder belongs");
             ::setenv("ZQ_USER_DATA_DIR", (blocker + "/store").c_str(), 1);
             UserDefault::destroyInstance();
             launch()->save();
         }},
        {"the latest progress cannot be saved",
         [&] {
             UserDefault::setFileSizeLimit(4096);
             scriptsText = std::string(10000, 'x');
             hooks.settingsToJson = scriptsAnswer();
             ZQPSettingsController::setHooks(hooks);
             launch()->save();
         }},
        {"the saved progress could not be read",
         [&] {
             UserDefault::getInstance()->setStringForKey("SettingsJS", "{\"runs\":1}");
             ASSERT_TRUE(UserDefault::getInstance()->flush());
             scriptsTakeBack = false;
             hooks.jsonToSettings = scriptsTake(received);
             ZQPSettingsController::setHooks(hooks);
             restart();
             ASSERT_FALSE(logged("[ZQPSettingsController] - message was shown and closed by the player: the saved "
                                 "progress could not be read"))
                 << "shown inside the load";
             runFrames(1);
         }},
    };
    const auto line = [](const char* how, const char* what) {
        return std::string("[ZQPSettingsController] - message ") + how + ": " + what;
    };
    // A new run over an empty store folder.
    const auto fresh = [&] {
        ZQPSettingsController::destroyInstance();
        UserDefault::destroyInstance();
        std::filesystem::remove_all(folder.file("blocked"));
        std::filesystem::remove(folder.file("UserDefault.xml"));
        ::setenv("ZQ_USER_DATA_DIR", folder.path().c_str(), 1);
        UserDefault::setFileSizeLimit(zq::limits::kMaxStoreBytes);
        hooks = {};
        hooks.isDataLoaded = [] { return true; };
        ZQPSettingsController::setHooks(hooks);
        scriptsTakeBack = true;
        logLines.clear();
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.what);
        for (const bool answerer : {true, false}) {
            fresh();
            std::vector<std::string> told;
            if (answerer)
                zqSetQuestionAnswerer([&told](const std::string& message) {
                    told.push_back(message);
                    return std::optional<bool>();
                });
            box.open();
            zqSetQuestionAnswerer(nullptr);
            EXPECT_EQ(told.size(), answerer ? 1u : 0u);
            EXPECT_EQ(logged(line("was shown and closed by the player", box.what)), answerer);
            EXPECT_EQ(logged(line("could not be shown", box.what)), !answerer);
        }
        EXPECT_EXIT(
            {
                zqInstallTerminationHandler();
                ::raise(SIGTERM);
                fresh();
                box.open();
                for (const std::string& logLine : logLines) std::fprintf(stderr, "%s\n", logLine.c_str());
                std::_Exit(logged(line("closed as the player ends", box.what)) &&
                                   !logged(line("could not be shown", box.what))
                               ? 0
                               : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// Stored scores that cannot be read (a damaged file) survive the next saves, together with
// the version that chose their form, until the player resets the scores.
TEST_F(ZQPSettingsControllerTest, UnreadableStoredScoresAreNotOverwritten) {
    UserDefault::getInstance()->setStringForKey("ZQP_Scores", "W:10 2");
    UserDefault::getInstance()->setStringForKey("KR_Version", "1.0");
    UserDefault::getInstance()->flush();
    ZQPSettingsController* settings = restart();
    ZQScoreStore::getInstance().entry("W").points.best = 3;
    settings->save();
    EXPECT_EQ(stored("ZQP_Scores"), "W:10 2");
    EXPECT_EQ(stored("KR_Version"), "1.0");
    EXPECT_TRUE(logged("[ZQPSettingsController] - the stored scores could not be read and are kept as they are"));
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("ZQP_Inventory_count", -1), 0);

    ZQScoreStore::getInstance().clearAll();
    settings->save();
    EXPECT_EQ(stored("ZQP_Scores"), "");
    EXPECT_EQ(stored("KR_Version"), "3.1");
}

TEST_F(ZQPSettingsControllerTest, NumberedEntriesReadUpToTheirCount) {
    UserDefault* store = UserDefault::getInstance();
    const std::pair<const char*, const char*> entries[] = {
        {"ZQP_Character_0", "4:1"},  {"ZQP_Character_1", "5:2"},   {"ZQP_Character_2", "6:0"},
        {"ZQP_Character_3", ""},     {"ZQP_Character_4", "7"},     {"ZQP_Character_5", "8:1:1"},
        {"ZQP_Character_6", "x:1"},  {"ZQP_Character_7", "9:1"},   {"ZQP_Character_8", "10:1"},
        {"ZQP_Inventory_0", "3:-2"}, {"ZQP_Inventory_1", "-3:1"},  {"ZQP_RefillPowerup_0", "1:2:60"},
        {"ZQP_RefillPowerup_1", "2:3:60:99999999999"},
    };
    for (const auto& [key, value] : entries) store->setStringForKey(key, value);
    store->setIntegerForKey("ZQP_Characters_count", 8);  // the entry numbered 8 is stale
    store->setIntegerForKey("ZQP_Inventory_count", 2);
    store->setIntegerForKey("ZQP_RefillPowerup_count", 2);
    store->flush();

    ZQPSettingsController* settings = restart();
    EXPECT_TRUE(settings->isUnlocked(4));
    EXPECT_FALSE(settings->isUnlocked(5)) << "only the value 1 unlocks";
    EXPECT_FALSE(settings->isUnlocked(6));
    EXPECT_TRUE(settings->isUnlocked(9));
    EXPECT_FALSE(settings->isUnlocked(8)) << "an entry with more fields than its form is skipped";
    EXPECT_FALSE(settings->isUnlocked(10)) << "beyond the count";
    EXPECT_EQ(settings->inventory(), (std::map<unsigned, int>{{3, -2}}));
    ASSERT_EQ(settings->refillTimers().size(), 1u);
    EXPECT_EQ(settings->refillTimers().at(2).startTime, 99999999999LL);
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("cannot be read, skipped") != std::string::npos; }),
              6);

    // A count of 0 or none reads nothing and leaves what the store holds.
    store = UserDefault::getInstance();
    store->setIntegerForKey("ZQP_Inventory_count", 0);
    store->setStringForKey("ZQP_Characters_count", "");
    settings->load();
    EXPECT_EQ(settings->inventory(), (std::map<unsigned, int>{{3, -2}}));
    EXPECT_TRUE(settings->isUnlocked(4));
}

// Fewer timers than before: the old higher-numbered key stays and is never read again.
TEST_F(ZQPSettingsControllerTest, StaleEntriesBeyondTheCountAreIgnored) {
    ZQPSettingsController* settings = launch();
    settings->startRefillTimer(1, 1, 5);
    settings->startRefillTimer(2, 1, 5);
    settings->save();
    settings->reset(false);
    settings->startRefillTimer(3, 1, 5);
    settings->save();
    EXPECT_EQ(stored("ZQP_RefillPowerup_1"), "2:5:60:3000000000");
    settings = restart();
    ASSERT_EQ(settings->refillTimers().size(), 1u);
    EXPECT_EQ(settings->refillTimers().count(3), 1u);
}

TEST_F(ZQPSettingsControllerTest, ResetWithTheStoreFileStartsFromAnEmptyStore) {
    bool scriptsReset = false;
    scriptsText = "{}";
    hooks.settingsToJson = scriptsAnswer();
    hooks.resetSettings = [&scriptsReset] { scriptsReset = true; };
    ZQPSettingsController::setHooks(hooks);
    ZQPSettingsController* settings = launch();
    settings->startRefillTimer(1, 1, 5);
    settings->setSelectedCharacter(2);
    settings->save();
    settings->incrementScreenPlayedCount("Menu");
    scriptsReset = false;

    settings->reset(true);
    EXPECT_TRUE(scriptsReset);
    EXPECT_EQ(settings->getSelectedCharacter(), 0);
    EXPECT_TRUE(settings->refillTimers().empty());
    struct stat info;
    EXPECT_NE(::stat(UserDefault::getXMLFilePath().c_str(), &info), 0);
    EXPECT_EQ(settings->getScreenPlayedCount("Menu"), 0);

    settings->save();
    UserDefault::destroyInstance();
    for (const char* key : {"ZQP_Scores", "KR_Version", "ZQP_LockStates", "PZQ_Checkpoints", "ZQP_RefillPowerup_count",
                            "ZQP_Inventory_count", "ZQP_Characters_count", "ZQP_Character_0", "ZQP_selectedCharacter",
                            "ZQP_removeAds", "ZQP_fullscreen", "ZQP_muteEffectsSound", "ZQP_muteBackgroundSound",
                            "SettingsJS"})
        EXPECT_NE(stored(key), "<none>") << key;
    EXPECT_EQ(stored("ZQP_RefillPowerup_0"), "<none>");
}

TEST_F(ZQPSettingsControllerTest, ScreenNamesCountWithUnderscoresForSpaces) {
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    settings->incrementScreenPlayedCount("Level 1 Intro");
    settings->incrementScreenPlayedCount("Level_1 Intro");
    EXPECT_EQ(settings->getScreenPlayedCount("Level_1_Intro"), 2);
    UserDefault::destroyInstance();  // counted straight into the file
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("ScreenPlayed-Level_1_Intro"), 2);
}

// Characters are keyed by position in the list of character models; without an entry a
// free character is unlocked. The first character, selected after a reset, is always
// unlocked.
TEST_F(ZQPSettingsControllerTest, UnlocksFollowCharacterPositions) {
    hooks.freeCharacters = [] { return std::vector<bool>{false, true, false}; };
    ZQPSettingsController::setHooks(hooks);
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    EXPECT_TRUE(settings->isUnlocked(0));
    EXPECT_TRUE(settings->isUnlocked(1));
    EXPECT_FALSE(settings->isUnlocked(2));
    EXPECT_FALSE(settings->isUnlocked(3));
    settings->unlock(2);
    EXPECT_TRUE(settings->isUnlocked(2));

    // Characters that arrive with the data after the store was made: the default rule.
    hooks.freeCharacters = [] { return std::vector<bool>{false, true, false, false, true}; };
    ZQPSettingsController::setHooks(hooks);
    EXPECT_TRUE(settings->isUnlocked(4));
    EXPECT_FALSE(settings->isUnlocked(3)) << "the first answer is kept";
}

// Loading reads only the store; filling powerup stocks from the game's models is a
// separate step for after the loader thread is done.
TEST_F(ZQPSettingsControllerTest, LoadingDoesNotWalkTheModels) {
    int walks = 0;
    hooks.powerupRefills = [&walks] {
        ++walks;
        return std::vector<ZQPSettingsController::PowerupRefill>{{9, 3}, {11, 1}};
    };
    ZQPSettingsController::setHooks(hooks);
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    EXPECT_EQ(walks, 1) << "made with a reset";
    UserDefault::getInstance()->setIntegerForKey("ZQP_Inventory_count", 1);
    UserDefault::getInstance()->setStringForKey("ZQP_Inventory_0", "9:1");

    settings->load();
    EXPECT_EQ(walks, 1);

    logLines.clear();
    settings->loadInventoryMap();
    settings->load();
    EXPECT_EQ(walks, 2);
    EXPECT_EQ(settings->inventory(), (std::map<unsigned, int>{{9, 1}, {11, 1}}));
    EXPECT_TRUE(logged("[ZQPSettingsController] - refill - 3"));
}

TEST_F(ZQPSettingsControllerTest, ScriptSettingsPassThroughTheScriptHost) {
    UserDefault::getInstance()->setStringForKey("SettingsJS", "{\"old\":1}");
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    settings->save();  // no script host: the stored text stays
    EXPECT_EQ(stored("SettingsJS"), "{\"old\":1}");

    std::vector<std::string> received;
    installScripts(received);
    logLines.clear();
    settings->save();  // the script call fails
    EXPECT_TRUE(logged("save JS error"));
    EXPECT_EQ(lastLines(2), (std::vector<std::string>{
                                "[ZQPSettingsController] - saved without the scripts' settings text, which "
                                "SettingsToJSON did not give; the one saved before is kept",
                                "[ZQPSettingsController] - save complete"}));
    EXPECT_EQ(stored("SettingsJS"), "{\"old\":1}");

    scriptsText = "{\"text\":\"100%s\"}";
    settings->save();
    EXPECT_EQ(stored("SettingsJS"), "{\"text\":\"100%s\"}");
    settings->load();
    EXPECT_EQ(received, std::vector<std::string>{"{\"text\":\"100%s\"}"});
    EXPECT_TRUE(logged("loading JS Settings: {\"text\":\"100%s\"}"));

    UserDefault::getInstance()->setStringForKey("SettingsJS", "");
    settings->load();
    EXPECT_EQ(received.size(), 1u);
    EXPECT_TRUE(logged("error Loading JS"));
}

// A store whose scripts' settings were written twice, the later copy empty (a file damaged
// elsewhere): the scripts get the earlier text rather than nothing (which reset them and then
// saved the reset over it), and the save keeps the damaged file aside.
TEST_F(ZQPSettingsControllerTest, SettingsWrittenTwiceGiveTheScriptsTheCopyThatReads) {
    folder.write("UserDefault.xml", "<?xml version=\"1.0\"?><userDefaultRoot>"
                                    "<entry key=\"SettingsJS\" value=\"{&quot;runs&quot;:3}\"/>"
                                    "<entry key=\"SettingsJS\" value=\"\"/></userDefaultRoot>");
    std::vector<std::string> received;
    hooks.jsonToSettings = scriptsTake(received);
    ZQPSettingsController::setHooks(hooks);
    ZQPSettingsController* settings = restart();
    EXPECT_EQ(received, std::vector<std::string>{"{\"runs\":3}"});
    EXPECT_FALSE(logged("error Loading JS"));
    settings->save();
    EXPECT_EQ(keptAside().size(), 1u);
    restart();
    EXPECT_EQ(received.back(), "{\"runs\":3}") << "the text read is the one saved";
}

// A stored settings text that the scripts did not take back at a start would be lost to the
// first save that writes another text over it: the store's file is kept aside first, with a
// line saying where; once. A text taken back keeps nothing aside, and a save that keeps the
// text (the scripts give none, or give that very text) none yet: the store says that its text
// was not taken back, and the next save that writes another keeps it aside. Nothing is
// written before a save.
TEST_F(ZQPSettingsControllerTest, ASettingsTextTheScriptsDidNotTakeBackIsKeptAsideBeforeASaveWritesAnother) {
    struct Case {
        const char* name;
        bool takenBack;
        std::vector<std::optional<std::string>> saves;  // what the scripts give at each save
        size_t keptAt;  // the save (from 1) that keeps the file aside; 0 for none
    };
    const Case cases[] = {
        {"taken back", true, {"{\"runs\":1}"}, 0},
        {"not taken back", false, {"{\"runs\":1}", "{\"runs\":2}"}, 1},
        {"not taken back, then no text given", false, {std::nullopt, "{\"runs\":1}"}, 2},
        {"not taken back, then saved as it was", false, {"{\"runs\":7}", "{\"runs\":1}"}, 2},
    };
    std::vector<std::string> received;
    installScripts(received);
    const std::string notTakenBack = "[ZQPSettingsController] - the scripts could not take back the stored settings "
                                     "text: the store's file is kept aside before a save writes another";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : keptAside()) std::filesystem::remove(folder.file(name));
        scriptsText = "{\"runs\":7}";
        scriptsTakeBack = true;
        restart()->save();
        const std::string before = folder.read("UserDefault.xml");

        scriptsTakeBack = c.takenBack;
        logLines.clear();
        ZQPSettingsController* settings = restart();
        EXPECT_EQ(received.back(), "{\"runs\":7}");
        EXPECT_EQ(logged(notTakenBack), !c.takenBack);
        EXPECT_EQ(folder.read("UserDefault.xml"), before);

        for (size_t save = 1; save <= c.saves.size(); ++save) {
            SCOPED_TRACE("save " + std::to_string(save));
            scriptsText = c.saves[save - 1];
            settings->save();
            const std::vector<std::string> aside = keptAside();
            ASSERT_EQ(aside.size(), c.keptAt && save >= c.keptAt ? 1u : 0u);
            if (save == c.keptAt) {
                // As it was, or as the save before kept it, saying that its text was not taken back.
                if (save == 1) {
                    EXPECT_EQ(folder.read(aside[0]), before);
                }
                EXPECT_NE(folder.read(aside[0]).find("<entry key=\"SettingsJS\" value=\"{&quot;runs&quot;:7}\" />"),
                          std::string::npos);
                EXPECT_TRUE(logged("[UserDefault] the store file (the scripts could not take back its settings text) "
                                   "is kept as " + folder.file(aside[0])));
            }
        }
        EXPECT_EQ(stored("SettingsJS"), *c.saves.back());
        EXPECT_EQ(stored("SettingsJS-not-taken-back"), "<none>") << "the text stored is the scripts' own";
    }
}

// The scripts' settings text reaches the log in the save's line and in the next start's, each
// one line of valid UTF-8: its control characters are shown as escapes, so that a text can
// pass neither for a line of the player's own nor for an escape sequence of the terminal, and
// its characters (one byte each, as the scripts read them back) are written in UTF-8. A text
// too long for the line shows as much of its head as the line holds once shown, never cut
// inside a character or an escape, and ends with its length.
TEST_F(ZQPSettingsControllerTest, TheSettingsTextInTheLogShowsItsControlCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;  // the whole text as shown
        size_t pieceBytes;  // a character's bytes as shown, where a long text is cut
    };
    const std::string head(155, 'x');
    std::string escapes, accents;
    for (int i = 0; i < 300; ++i) escapes += "\\u0001", accents += "\xc3\xa9";
    const Case cases[] = {
        {"a line break that would forge a line", "{\"runs\":1}\nE: [ZQPSettingsController] - SAVEFORGED",
         "{\"runs\":1}\\nE: [ZQPSettingsController] - SAVEFORGED", 0},
        {"a carriage return", "{\"a\":\"1\r2\"}", "{\"a\":\"1\\r2\"}", 0},
        {"an escape sequence that clears the terminal", "{\"a\":\"\x1b[2J\"}", "{\"a\":\"\\u001b[2J\"}", 0},
        {"C1 controls, from the first to the last", "{\"a\":\"\x80\x85\x9f\"}", "{\"a\":\"\\u0080\\u0085\\u009f\"}", 0},
        {"a character beyond ASCII", "{\"a\":\"caf\xe9\"}", "{\"a\":\"caf\xc3\xa9\"}", 0},
        {"a long text", head + "\t\x1b" + std::string(200, 'y'), head + "\\t\\u001b" + std::string(200, 'y'), 1},
        {"a long text of control characters", std::string(300, '\x01'), escapes, 6},
        {"a long text beyond ASCII", std::string(300, '\xe9'), accents, 2},
    };
    std::vector<std::string> received;
    installScripts(received);
    const auto expectShown = [&](const std::string& lineHead, const Case& c) {
        const auto line = std::find_if(logLines.begin(), logLines.end(),
                                       [&](const std::string& l) { return l.rfind(lineHead, 0) == 0; });
        ASSERT_NE(line, logLines.end()) << lineHead;
        if (c.pieceBytes == 0) {
            EXPECT_EQ(*line, lineHead + c.shown);
            return;
        }
        const std::string tail = "... (" + std::to_string(c.text.size()) + " bytes)";
        ASSERT_LE(line->size(), kZQLogLineBytes) << *line;
        ASSERT_GE(line->size(), lineHead.size() + tail.size());
        EXPECT_EQ(line->substr(line->size() - tail.size()), tail) << *line;
        const std::string shown = line->substr(lineHead.size(), line->size() - lineHead.size() - tail.size());
        EXPECT_EQ(c.shown.compare(0, shown.size(), shown), 0) << shown;
        EXPECT_EQ(shown.size() % c.pieceBytes, 0u) << "cut inside a character";
        EXPECT_GT(line->size() + c.pieceBytes, kZQLogLineBytes) << "the line holds more: " << *line;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scriptsText = c.text;
        ZQPSettingsController* settings = restart();
        logLines.clear();
        settings->save();
        expectShown("save: ", c);
        logLines.clear();
        restart();
        EXPECT_EQ(received.back(), c.text) << "the text itself is handed back as it was";
        expectShown("loading JS Settings: ", c);
    }
}

// The box that tells of a stored text the scripts could not take back says where the text is
// when it opens: in the store's file while no copy holds it (a save of the same text keeps
// none, start after start), else in the copy that holds it, by its name.
TEST_F(ZQPSettingsControllerTest, TheBoxOfATextNotTakenBackSaysWhereTheTextIs) {
    std::vector<std::string> told;
    zqSetQuestionAnswerer([&told](const std::string& message) {
        told.push_back(message);
        return std::optional<bool>();
    });
    std::vector<std::string> received;
    installScripts(received);
    const std::string file = folder.file("UserDefault.xml");
    const std::string inTheStore = "Your saved progress in this game could not be read by the game. It is kept in the "
                                   "file " + file + ". Should the game save other settings over it, that file is "
                                   "first kept beside it as a copy named UserDefault.xml.damaged-<date>-<time>.";
    const std::string kept = "{\"runs\":41}";
    scriptsText = kept;
    restart()->save();

    // A game whose save writes the text it could not take back, twice.
    scriptsTakeBack = false;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        told.clear();
        ZQPSettingsController* settings = restart();
        runFrames(1);
        EXPECT_EQ(told, std::vector<std::string>{inTheStore});
        settings->save();
        EXPECT_TRUE(keptAside().empty());
        EXPECT_EQ(stored("SettingsJS"), kept);
    }

    // Another text saved over it keeps a copy; that copy brought back over the store by hand,
    // the next start names it.
    scriptsText = "{\"runs\":0}";
    restart()->save();
    ASSERT_EQ(keptAside().size(), 1u);
    const std::string copy = folder.file(keptAside()[0]);
    std::filesystem::copy_file(copy, file, std::filesystem::copy_options::overwrite_existing);
    told.clear();
    restart();
    runFrames(1);
    EXPECT_EQ(told, std::vector<std::string>{"Your saved progress in this game could not be read by the game. It is "
                                             "kept in a copy of the file " + file + " beside it: " + copy + "."});
    zqSetQuestionAnswerer(nullptr);
}

// Settings texts larger than the store takes (its file's limit made small here): one that
// its length rules out is refused before the scripts convert it, one that its escapes take
// past the limit when it is set. Either way the store logs the refusal, keeps the text saved
// before, and the rest of the save goes through: logged as made without the text, and then
// as complete, since the store was written. A text
// converted is logged by its head and length, never whole. The next start loads the kept text.
TEST_F(ZQPSettingsControllerTest, ASettingsTextTooLargeForTheStoreKeepsTheOneBefore) {
    UserDefault::setFileSizeLimit(4096);
    const std::string head = "{\"text\":\"";
    struct Case {
        const char* name;
        std::string text;
        std::string refusal;
        bool converted;
    };
    const Case cases[] = {
        {"too long by its length", head + std::string(10000, 'x') + "\"}",
         "[UserDefault] a value of at least 10011 bytes for SettingsJS is refused", false},
        {"too long once escaped", head + std::string(2000, '<') + "\"}",
         "[UserDefault] a value of 2011 bytes for SettingsJS is refused", true},
    };
    std::vector<std::string> received;
    installScripts(received);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scriptsText = "{\"old\":1}";
        ZQPSettingsController* settings = restart();
        settings->setSelectedCharacter(0);
        settings->save();

        scriptsText = c.text;
        settings->setSelectedCharacter(2);
        logLines.clear();
        settings->save();
        const auto lineStarting = [&](const std::string& start) {
            return std::find_if(logLines.begin(), logLines.end(),
                                [&](const std::string& line) { return line.rfind(start, 0) == 0; });
        };
        EXPECT_NE(lineStarting(c.refusal), logLines.end());
        const auto saveLine = lineStarting("save: ");
        ASSERT_EQ(saveLine != logLines.end(), c.converted);
        if (c.converted) {
            EXPECT_EQ(saveLine->rfind("save: " + head + "<<<", 0), 0u) << *saveLine;
            EXPECT_NE(saveLine->find("(" + std::to_string(c.text.size()) + " bytes)"), std::string::npos) << *saveLine;
            EXPECT_LT(saveLine->size(), 255u);
        }
        EXPECT_EQ(lastLines(2), (std::vector<std::string>{
                                    "[ZQPSettingsController] - saved without the scripts' settings text, which is too "
                                    "large for the store; the one saved before is kept",
                                    "[ZQPSettingsController] - save complete"}));

        settings = restart();
        EXPECT_EQ(stored("SettingsJS"), "{\"old\":1}");
        EXPECT_EQ(received.back(), "{\"old\":1}");
        EXPECT_EQ(settings->getSelectedCharacter(), 2);
    }
}

// The one-second tick over fixed clock steps, across 2^31 seconds: a due timer gives one
// unit and starts again from the tick, until the limit.
TEST_F(ZQPSettingsControllerTest, RefillTimersOverClockSteps) {
    now = 2147483000;
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    const auto powerup = modelWithId(4);
    settings->startRefillTimer(4, 2, 2);
    struct Step {
        int64_t advance;
        int units;
        int64_t secondsLeft;
        bool running;
    };
    const Step steps[] = {
        {60, 0, 60, true},   {59, 0, 1, true},   {1, 1, 120, true},
        {119, 1, 1, true},   {1, 2, 0, false},   {100000, 2, 0, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        now += steps[i].advance;
        director->mainLoop(1.0f);
        EXPECT_EQ(settings->inventoryCount(powerup), steps[i].units) << "step " << i;
        EXPECT_EQ(settings->refillSecondsLeft(4), steps[i].secondsLeft) << "step " << i;
        EXPECT_EQ(settings->refillTimers().count(4), steps[i].running ? 1u : 0u) << "step " << i;
    }
    settings->startRefillTimer(4, 2, 2);
    EXPECT_TRUE(settings->refillTimers().empty()) << "at the limit no timer starts";

    // Long closed: one unit at the first tick, and the new timer starts at that tick.
    settings->setInventoryCount(powerup, 0);
    settings->startRefillTimer(4, 2, 3);
    now += 1000000;
    director->mainLoop(1.0f);
    EXPECT_EQ(settings->inventoryCount(powerup), 1);
    EXPECT_EQ(settings->refillTimers().at(4).startTime, now);
    EXPECT_EQ(settings->refillSecondsLeft(4), 120);

    // Minutes from data beyond what an int holds in seconds: the longest interval.
    settings->startRefillTimer(5, INT_MAX, 1);
    EXPECT_EQ(settings->refillTimers().at(5).interval, INT_MAX);
}

// Stored numbers at the ends of their ranges: a count far beyond the entries the store
// holds reads only those, and the arithmetic on stored times and counts stops at its
// bounds instead of overflowing. Each row is the smallest store that shows one case.
TEST_F(ZQPSettingsControllerTest, StoredNumbersAtTheirLimitsNeitherLoopNorOverflow) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> entries;
        int64_t clock;
        std::function<void(ZQPSettingsController&)> check;
    };
    const auto powerup = modelWithId(4);
    const std::vector<Case> cases = {
        {"an inventory count of INT_MAX",
         {{"ZQP_Inventory_count", "2147483647"}, {"ZQP_Inventory_0", "4:2"}},
         kLateTime,
         [&](ZQPSettingsController& s) { EXPECT_EQ(s.inventory(), (std::map<unsigned, int>{{4, 2}})); }},
        {"refill and character counts of INT_MAX",
         {{"ZQP_RefillPowerup_count", "2147483647"}, {"ZQP_Characters_count", "99999999999"}, {"ZQP_Character_0", "3:1"}},
         kLateTime,
         [](ZQPSettingsController& s) {
             EXPECT_TRUE(s.refillTimers().empty());
             EXPECT_TRUE(s.isUnlocked(3));
         }},
        {"a refill start of INT64_MIN",
         {{"ZQP_RefillPowerup_count", "1"}, {"ZQP_RefillPowerup_0", "4:3:60:-9223372036854775808"}},
         kLateTime,
         [&](ZQPSettingsController& s) {
             EXPECT_EQ(s.refillSecondsLeft(4), std::numeric_limits<int64_t>::min());
             s.refillTick(1.0f);
             EXPECT_EQ(s.inventoryCount(powerup), 1) << "long due: one unit";
         }},
        {"a refill start of INT64_MAX",
         {{"ZQP_RefillPowerup_count", "1"}, {"ZQP_RefillPowerup_0", "4:3:60:9223372036854775807"}},
         std::numeric_limits<int64_t>::min() + 5,
         [&](ZQPSettingsController& s) {
             EXPECT_EQ(s.refillSecondsLeft(4), std::numeric_limits<int64_t>::max());
             s.refillTick(1.0f);
             EXPECT_EQ(s.inventoryCount(powerup), 0) << "not due";
         }},
        {"a due refill on an inventory of INT_MAX",
         {{"ZQP_RefillPowerup_count", "1"}, {"ZQP_RefillPowerup_0", "4:3:60:0"},
          {"ZQP_Inventory_count", "1"}, {"ZQP_Inventory_0", "4:2147483647"}},
         kLateTime,
         [&](ZQPSettingsController& s) {
             s.refillTick(1.0f);
             EXPECT_EQ(s.inventoryCount(powerup), std::numeric_limits<int>::max());
             EXPECT_TRUE(s.refillTimers().empty()) << "at the limit, no new timer";
         }},
        {"a screen played INT_MAX times",
         {{"ScreenPlayed-Menu", "2147483647"}},
         kLateTime,
         [](ZQPSettingsController& s) {
             s.incrementScreenPlayedCount("Menu");
             EXPECT_EQ(s.getScreenPlayedCount("Menu"), std::numeric_limits<int>::max());
         }},
        {"a refill timeout of INT_MAX minutes",
         {},
         kLateTime,
         [](ZQPSettingsController& s) {
             s.startRefillTimer(9, std::numeric_limits<int>::max(), 1);
             EXPECT_EQ(s.refillTimers().at(9).interval, std::numeric_limits<int>::max());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserDefault::destroyInstance();
        std::remove(UserDefault::getXMLFilePath().c_str());
        UserDefault* store = UserDefault::getInstance();
        for (const auto& [key, value] : c.entries) store->setStringForKey(key, value);
        store->flush();
        now = c.clock;
        c.check(*restart());
    }
}
