// The game scripts' settings kept in the player's store: SettingsToJSON on save,
// JSONToSettings on load, ResetSettings on reset only while the host runs.
#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
