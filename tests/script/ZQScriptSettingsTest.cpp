// The game scripts' settings kept in the player's store: SettingsToJSON on save,
// JSONToSettings on load, ResetSettings on reset only while the host runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/ZQLimits.h"
#include "engine/base/UserDefault.h"
#include "script/ZQScriptController.h"
#include "script/ZQScriptSettings.h"
#include "services/ZQPSettingsController.h"
#include "tests/script/ZQScriptTestBase.h"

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
    }
    void TearDown() override {
        ZQPSettingsController::destroyInstance();
        ZQPSettingsController::setHooks({});
        cocos2d::UserDefault::destroyInstance();
        cocos2d::UserDefault::setFileSizeLimit(zq::limits::kMaxStoreBytes);
        ::unsetenv("ZQ_USER_DATA_DIR");
        ScriptTest::TearDown();
    }
    // A new run of the player: no host, no store in memory, the same store file.
    static void restart() {
        ZQScriptController::destroyInstance();
        ZQPSettingsController::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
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
// byte (as the text is read back), two bytes, and a pair of surrogates.
TEST_F(ZQScriptSettingsTest, CharactersOfEveryWidthComeBackTheSame) {
    const std::string name = "'A\\u00e9\\u0122\\u4e2d\\ud83d\\ude00\\u0022'";
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    ASSERT_EQ(run("settings.name = " + name + ", settings.name.length"), "value: 7");
    settings->save();

    restart();
    ZQPSettingsController::getInstance()->load();
    EXPECT_EQ(run("settings.name === " + name), "value: true") << run("JSON.stringify(settings)");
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

TEST_F(ZQScriptSettingsTest, AnAnswerThatIsNoStringIsNotStored) {
    writeGameFile("scripts/init.js", std::string(zqtest::kTestInitScript) + "SettingsToJSON = function () { return 5; };");
    cocos2d::UserDefault::getInstance()->setStringForKey("SettingsJS", "{\"kept\":true}");
    ZQPSettingsController::getInstance()->save();
    EXPECT_TRUE(logged("save JS error"));
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey("SettingsJS"), "{\"kept\":true}");
}

// A settings text too large for the store is refused before it is converted when the bytes
// it would take (counted over its characters) already say so: the 16 million characters
// beyond one byte that once took seconds at every save are not converted at all. One that
// passes the count but not the file (markup the file escapes) is converted and then refused.
// Either way the text saved before stays and the save is not logged as complete.
TEST_F(ZQScriptSettingsTest, ATextTooLargeForTheStoreIsRefusedBeforeItIsConverted) {
    struct Case {
        const char* name;
        const char* text;  // the expression SettingsToJSON answers
        size_t fileLimit;
        bool converted;
        std::string stored;
    };
    const size_t realLimit = zq::limits::kMaxStoreBytes;
    const Case cases[] = {
        {"16 million characters beyond one byte", "'\\u65e5'.repeat(16e6)", realLimit, false, "{}"},
        {"beyond one byte, past a small file by its bytes", "'\\u65e5'.repeat(1000)", 4096, false, "{}"},
        {"markup past a small file once escaped", "'<'.repeat(2000)", 4096, true, "{}"},
        {"a text that fits", "'ok\\u65e5'", 4096, true, "ok\\u65e5"},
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
        EXPECT_EQ(logged("[ZQPSettingsController] - save complete"), fits);
        EXPECT_EQ(logged("is refused"), !fits);
        EXPECT_EQ(logged("a value of at least "), !c.converted) << "refused by its bytes";
        EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey("SettingsJS"), c.stored);
    }
}

}  // namespace
