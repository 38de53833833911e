// Real decoding and mixing through SDL2_mixer under SDL's dummy audio driver, which consumes
// sound at the pace of a real device without one. The sounds are made here with sox and lame.
#include "tests/engine/audio/AudioTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

using cocos2d::experimental::AudioEngine;
using CocosDenshion::SimpleAudioEngine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kToneSeconds = 0.3;

class SdlAudio : public AudioFixture {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<zqtest::TempFolder>();
        std::string wave = folder->file("tone.wav");
        std::string command = "sox -q -n -r 44100 -c 2 -b 16 '" + wave + "' synth " + std::to_string(kToneSeconds) +
                              " sine 440 && lame --quiet '" + wave + "' '" + folder->file("tone.mp3") + "' && cp '" +
                              wave + "' '" + folder->file("wave-named.mp3") + "'";
        toolsWorked = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(toolsWorked) << "sox and lame make the test sounds (tools/setup.sh installs them)";
        ::unsetenv("ZQ_AUDIO_BACKEND");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // Runs frames of about 5 ms until `done` or the deadline (generous: only a failure waits for
    // it), as the main loop would.
    static bool runFramesUntil(const std::function<bool()>& done, double seconds = 10.0)
    {
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            AudioEngine::dispatchPendingCallbacks();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    static double secondsSince(Clock::time_point start)
    {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    static std::unique_ptr<zqtest::TempFolder> folder;
    static bool toolsWorked;
};

std::unique_ptr<zqtest::TempFolder> SdlAudio::folder;
bool SdlAudio::toolsWorked = false;

TEST_F(SdlAudio, PlaysASoundFileToItsEndAndReportsItOnTheMainThread)
{
    // Sound files are named .mp3 whatever they hold.
    for (const char* name : {"tone.mp3", "wave-named.mp3"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        std::string path = folder->file(name);
        FinishRecord finished;
        std::thread::id calledOn;
        Clock::time_point start = Clock::now();
        int id = AudioEngine::play2d(path, false, 0.5f);
        ASSERT_GE(id, 0) << log.all();
        EXPECT_TRUE(log.contains("sound through SDL2_mixer (driver dummy)")) << log.all();
        AudioEngine::setFinishCallback(id, [&](int audioId, const std::string& filePath) {
            calledOn = std::this_thread::get_id();
            finished.callback()(audioId, filePath);
        });

        ASSERT_TRUE(runFramesUntil([&] { return finished.calls > 0; }));
        // Not reported before the whole sound went through the mixer.
        EXPECT_GE(secondsSince(start), kToneSeconds * 0.8);
        EXPECT_EQ(finished.calls, 1);
        EXPECT_EQ(finished.audioId, id);
        EXPECT_EQ(finished.path, path);
        EXPECT_EQ(calledOn, std::this_thread::get_id());
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::NONE);
        AudioEngine::end();
    }
}

TEST_F(SdlAudio, EndOfASoundWaitsForTheDispatch)
{
    FinishRecord finished;
    int id = AudioEngine::play2d(folder->file("tone.mp3"));
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, finished.callback());
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(kToneSeconds * 1000) + 400));
    EXPECT_EQ(finished.calls, 0);
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(finished.calls, 1);
}

TEST_F(SdlAudio, LoopingSoundEndsAfterItsPassOnceTheLoopIsOff)
{
    FinishRecord finished;
    int id = AudioEngine::play2d(folder->file("tone.mp3"), true);
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, finished.callback());
    EXPECT_FALSE(runFramesUntil([&] { return finished.calls > 0; }, kToneSeconds * 2.5));
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);

    AudioEngine::setLoop(id, false);
    EXPECT_TRUE(runFramesUntil([&] { return finished.calls > 0; }));
}

TEST_F(SdlAudio, PausedSoundHoldsItsPlaceUntilResumed)
{
    FinishRecord finished;
    int id = AudioEngine::play2d(folder->file("tone.mp3"));
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, finished.callback());
    AudioEngine::pauseAll();
    EXPECT_FALSE(runFramesUntil([&] { return finished.calls > 0; }, kToneSeconds * 2));
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);

    AudioEngine::resumeAll();
    EXPECT_TRUE(runFramesUntil([&] { return finished.calls > 0; }));
}

TEST_F(SdlAudio, ManySoundsPlayAtOnceAndEachReportsItsEnd)
{
    constexpr int kSounds = 40;   // more than the mixer channels opened at first
    std::map<int, int> finishes;
    for (int i = 0; i < kSounds; ++i) {
        int id = AudioEngine::play2d(folder->file(i % 2 ? "tone.mp3" : "wave-named.mp3"), false, 0.1f);
        ASSERT_GE(id, 0) << i;
        AudioEngine::setFinishCallback(id, [&](int audioId, const std::string&) { ++finishes[audioId]; });
    }
    ASSERT_TRUE(runFramesUntil([&] { return finishes.size() == kSounds; }));
    for (const auto& finish : finishes)
        EXPECT_EQ(finish.second, 1) << finish.first;
}

TEST_F(SdlAudio, WithoutASoundDeviceEverythingWorksSilently)
{
    LogCapture log;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    FinishRecord finished;
    int id = AudioEngine::play2d(folder->file("tone.mp3"));
    EXPECT_TRUE(log.contains("no sound device")) << log.all();
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, finished.callback());
    SimpleAudioEngine::getInstance()->playBackgroundMusic(folder->file("tone.mp3"), true);
    EXPECT_TRUE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(finished.calls, 1);
}

TEST_F(SdlAudio, RefusesAFileThatHoldsNoSound)
{
    LogCapture log;
    std::string text = folder->write("text.mp3", "not a sound, whatever the name says");
    EXPECT_EQ(AudioEngine::play2d(text), AudioEngine::kInvalidAudioId);
    EXPECT_TRUE(log.contains("cannot play \"" + text + "\"")) << log.all();

    SimpleAudioEngine::getInstance()->playBackgroundMusic(text, true);
    EXPECT_FALSE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
}

// A sound that is a pipe, a link to a device or a folder would block or never end: both
// backends, the mixer's and the silent one, refuse it at once and say which file it was.
TEST_F(SdlAudio, RefusesWhatIsNoRegularFile)
{
    const std::string pipe = folder->file("pipe.mp3"), zero = folder->file("zero.mp3"), dir = folder->file("dir.mp3");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        AudioEngine::end();
        SimpleAudioEngine::end();
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        for (const std::string& path : {pipe, zero, dir}) {
            LogCapture log;
            EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::kInvalidAudioId) << path;
            SimpleAudioEngine::getInstance()->playBackgroundMusic(path, true);
            EXPECT_FALSE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying()) << path;
            EXPECT_TRUE(log.contains("cannot play \"" + path + "\": not a regular file")) << log.all();
        }
    }
}

TEST_F(SdlAudio, MusicTrackPlaysToItsEndUnlessLooping)
{
    SimpleAudioEngine* music = SimpleAudioEngine::getInstance();
    music->playBackgroundMusic(folder->file("tone.mp3"), false);
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
    EXPECT_TRUE(runFramesUntil([&] { return !music->isBackgroundMusicPlaying(); }));

    music->playBackgroundMusic(folder->file("tone.mp3"), true);
    EXPECT_FALSE(runFramesUntil([&] { return !music->isBackgroundMusicPlaying(); }, kToneSeconds * 2.5));
    music->pauseBackgroundMusic();
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    music->resumeBackgroundMusic();
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
}

} // namespace
