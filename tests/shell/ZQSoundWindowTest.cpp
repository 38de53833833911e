// A real MP3 (made here with sox and lame) played by ZQSound in a real window under a
// private Xvfb, decoded and mixed by SDL2_mixer through SDL's dummy audio driver, with the
// main loop delivering the effect's end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/support/WaitUntil.h"
#include "tests/engine/support/XvfbServer.h"
#include "tests/shell/ZQSoundTestSupport.h"

namespace {

class ZQSoundWindowTest : public zqtest::SoundTest {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<zqtest::XvfbServer>();
        if (!server->start(&serverError)) server.reset();
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        ASSERT_TRUE(server) << serverError;
        SoundTest::SetUp();
        ::unsetenv("ZQ_AUDIO_BACKEND");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        director = cocos2d::Director::getInstance();
        auto* view = cocos2d::GLViewImpl::createWithRect("sound test", cocos2d::Rect(0, 0, 160, 120));
        ASSERT_NE(view, nullptr) << "no window";
        director->setOpenGLView(view);
        director->runWithScene(cocos2d::Scene::create());
    }
    void TearDown() override {
        SoundTest::TearDown();
        if (director) director->purgeDirector();
        ::unsetenv("SDL_AUDIODRIVER");
    }

    // A sine tone of `seconds` as this sound model's MP3.
    std::shared_ptr<ZQModelSound> mp3Model(int id, double seconds) const {
        auto model = soundModel(id, false);
        std::string wave = folder.file("tone.wav");
        std::string command = "sox -q -n -r 44100 -c 2 -b 16 '" + wave + "' synth " + std::to_string(seconds) +
                              " sine 440 && lame --quiet '" + wave + "' '" + folder.path() + "/" + model->filePath() +
                              "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << "sox and lame make the test sound (tools/setup.sh installs them)";
        return model;
    }
    // Frames of the main loop at about 60 a second until `done`.
    void runFramesUntil(const std::function<bool()>& done) {
        zqtest::waitUntil([&] {
            director->mainLoop(1.0f / 60.0f);
            return done();
        }, std::chrono::milliseconds(16));
    }

    static inline std::unique_ptr<zqtest::XvfbServer> server;
    static inline std::string serverError;
    cocos2d::Director* director = nullptr;
};

TEST_F(ZQSoundWindowTest, AnMp3EffectAndMusicPlayWithoutError) {
    LogCapture log;
    auto effect = mp3Model(1, 0.3);
    auto music = mp3Model(2, 1.0);

    bool effectEnded = false;
    auto* sound = new ZQSound(effect, 0);
    sound->setAutoRelease(true);
    sound->setOnFinished([&effectEnded] { effectEnded = true; });
    ASSERT_TRUE(sound->play(false, false)) << log.all();
    ZQSound track(music, 0);
    ASSERT_TRUE(track.play(true, true)) << log.all();
    EXPECT_TRUE(musicTrackPlaying()) << log.all();

    // The effect plays to its end and releases itself; the looping music goes on.
    runFramesUntil([&effectEnded] { return effectEnded; });
    EXPECT_TRUE(log.contains("SDL2_mixer (driver dummy)")) << log.all();
    EXPECT_TRUE(musicTrackPlaying());
    track.pause();
    EXPECT_FALSE(musicTrackPlaying());
    track.resume();
    EXPECT_TRUE(musicTrackPlaying());
    EXPECT_FALSE(log.contains("cannot play")) << log.all();
}

}  // namespace
