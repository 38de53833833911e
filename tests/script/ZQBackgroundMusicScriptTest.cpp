// The static methods of the script class BackgroundMusic through the real host on the null
// audio backend: a table of calls with their results and exact error texts
// (tests/script/data/background-music-cases.txt), and the music they leave playing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "schema/ZQModelSound.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQScriptController.h"
#include "services/ZQSound.h"
#include "tests/script/ZQScriptCaseRows.h"
#include "tests/script/ZQScriptTestBase.h"

namespace {

class ZQBackgroundMusicScriptTest : public zqtest::ScriptTest {
protected:
    void SetUp() override {
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
        ScriptTest::SetUp();
        writeGameFile("data/sounds/ZQModelSound_ID5.mp3", "sound bytes");
        song->setId(5);
    }
    void TearDown() override {
        ZQSound::stopAll(0, true);
        cocos2d::experimental::AudioEngine::end();
        CocosDenshion::SimpleAudioEngine::end();
        ScriptTest::TearDown();
        ::unsetenv("ZQ_AUDIO_BACKEND");
    }
    // A global holding a SoundModel wrapper of the model.
    void define(const char* name, const std::shared_ptr<ZQModel>& model) {
        JSContext* cx = host()->getContext();
        JS::RootedObject global(cx, host()->getGlobal());
        JS::RootedValue wrapper(cx, JS::ObjectValue(*zqJsNewModelWrapper(cx, ZQJsClassId::kSoundModel, model)));
        JS_SetProperty(cx, global, name, wrapper);
    }
    std::shared_ptr<ZQModelSound> song = ZQModelSound::create("Song");
};

TEST_F(ZQBackgroundMusicScriptTest, EveryCallGivesItsResultOrItsText) {
    define("song", song);
    {
        auto gone = ZQModelSound::create("Gone");
        define("gone", gone);
    }
    const std::vector<zqtest::ScriptCaseRow> rows = zqtest::readScriptCaseRows(ZQ_BACKGROUND_MUSIC_SCRIPT_CASES);
    ASSERT_FALSE(rows.empty()) << "no rows in " << ZQ_BACKGROUND_MUSIC_SCRIPT_CASES;
    for (const zqtest::ScriptCaseRow& row : rows)
        EXPECT_EQ(run(row.expression), row.outcome) << "line " << row.line << ": " << row.expression;
}

TEST_F(ZQBackgroundMusicScriptTest, PlayReplacesTheMusicWithASelfReleasingLoopOfTheModel) {
    define("song", song);
    ASSERT_EQ(run("BackgroundMusic.play(song, true)"), "value: true");
    ZQSound* music = ZQSound::currentMusic();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getModel(), song);
    EXPECT_TRUE(music->isLoop());
    EXPECT_TRUE(music->isAutoRelease());
    EXPECT_EQ(music->getOwnerKey(), 0);
    // Played again without looping: a new sound replaces it.
    ASSERT_EQ(run("BackgroundMusic.play(song)"), "value: true");
    ASSERT_NE(ZQSound::currentMusic(), nullptr);
    EXPECT_FALSE(ZQSound::currentMusic()->isLoop());
    EXPECT_EQ(ZQSound::liveSounds().size(), 1u) << "the first deleted itself as it was replaced";
}

}  // namespace
