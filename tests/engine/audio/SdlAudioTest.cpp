// Real decoding and mixing through SDL2_mixer under SDL's dummy audio driver, which consumes
// sound at the pace of a real device without one. The sounds are made here with sox and lame.
//
// Nothing here reads the clock: a test that waits for sound to pass waits for the mixer to
// have produced it (counted by a post-mix hook), so a slow or busy machine only makes the
// tests take longer; a mixer that stalls for good leaves the test to CTest's timeout.
#include "tests/engine/audio/AudioTestSupport.h"

#include "engine/audio/SharedAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "tests/engine/support/WaitUntil.h"
#include <SDL_mixer.h>
#include <atomic>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

using cocos2d::audio::SdlAudioBackend;
using cocos2d::experimental::AudioEngine;
using CocosDenshion::SimpleAudioEngine;

namespace {

constexpr double kToneSeconds = 0.3;

// Sound the mixer has produced since start(), whatever it mixed.
class MixerProgress {
public:
    static void start()
    {
        bytes_ = 0;
        Mix_SetPostMix([](void*, Uint8*, int length) { bytes_ += length; }, nullptr);
    }
    static double seconds()
    {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0)
            return 0.0;
        return static_cast<double>(bytes_) / (frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    }

private:
    static inline std::atomic<int64_t> bytes_{0};
};

// SDL2_mixer 2.6 marks a paused channel with SDL's tick count, so a pause made while the count
// reads 0 is taken as no pause. This stands in for the mixer's pause and acts so on the
// first call, whatever the count: later calls reach the mixer.
std::atomic<int> pausesSeen{0};
void pauseDroppedTheFirstTime(int channel)
{
    if (pausesSeen++ > 0)
        Mix_Pause(channel);
}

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
    void TearDown() override
    {
        AudioFixture::TearDown();
        device.reset();
        SdlAudioBackend::setChannelPause(nullptr);
    }

    // Opens the sound device and waits until it is open, then counts the mixer's output.
    void openDevice()
    {
        device = cocos2d::audio::acquireAudioBackend();
        cocos2d::audio::finishOpeningAudioBackend();
        MixerProgress::start();
    }

    // Runs frames of about 5 ms until `done`, as the main loop would.
    static void runFramesUntil(const std::function<bool()>& done)
    {
        zqtest::waitUntil([&] {
            AudioEngine::dispatchPendingCallbacks();
            return done();
        });
    }
    // Runs frames until the mixer has produced `seconds` of sound since start().
    static void runFramesWhileMixing(double seconds)
    {
        runFramesUntil([seconds] { return MixerProgress::seconds() >= seconds; });
    }

    std::shared_ptr<cocos2d::audio::AudioBackend> device;
    static std::unique_ptr<zqtest::TempFolder> folder;
    static bool toolsWorked;
};

std::unique_ptr<zqtest::TempFolder> SdlAudio::folder;
bool SdlAudio::toolsWorked = false;

TEST_F(SdlAudio, PlaysASoundFileToItsEndAndReportsItOnTheMainThread)
{
    LogCapture log;
    openDevice();
    EXPECT_TRUE(log.contains("sound through SDL2_mixer (driver dummy)")) << log.all();
    // Sound files are named .mp3 whatever they hold.
    for (const char* name : {"tone.mp3", "wave-named.mp3"}) {
        SCOPED_TRACE(name);
        std::string path = folder->file(name);
        FinishRecord finished;
        std::thread::id calledOn;
        double mixedAtEnd = 0.0;
        MixerProgress::start();
        int id = AudioEngine::play2d(path, false, 0.5f);
        ASSERT_GE(id, 0) << log.all();
        AudioEngine::setFinishCallback(id, [&](int audioId, const std::string& filePath) {
            calledOn = std::this_thread::get_id();
            mixedAtEnd = MixerProgress::seconds();
            finished.callback()(audioId, filePath);
        });

        runFramesUntil([&] { return finished.calls > 0; });
        // Not reported before the whole sound went through the mixer.
        EXPECT_GE(mixedAtEnd, kToneSeconds);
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
    openDevice();
    FinishRecord finished;
    int id = AudioEngine::play2d(folder->file("tone.mp3"));
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, finished.callback());
    // Well past the sound's end (an MP3 adds a little silence), with no dispatch meanwhile.
    zqtest::waitUntil([] { return MixerProgress::seconds() >= kToneSeconds * 2; });
    EXPECT_EQ(finished.calls, 0);
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(finished.calls, 1);
}

TEST_F(SdlAudio, LoopingSoundEndsAfterItsPassOnceTheLoopIsOff)
{
    openDevice();
    FinishRecord finished;
    int id = AudioEngine::play2d(folder->file("tone.mp3"), true);
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, finished.callback());
    runFramesWhileMixing(kToneSeconds * 3);
    EXPECT_EQ(finished.calls, 0);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);

    AudioEngine::setLoop(id, false);
    runFramesUntil([&] { return finished.calls > 0; });
}

TEST_F(SdlAudio, PausedSoundHoldsItsPlaceUntilResumed)
{
    openDevice();
    // The mixer as it is, and as it is while SDL's tick count reads 0 (in the first
    // millisecond after SDL starts, which a fast machine reaches).
    for (SdlAudioBackend::ChannelPause pause : {&Mix_Pause, &pauseDroppedTheFirstTime}) {
        SCOPED_TRACE(pause == &Mix_Pause ? "mixer pause" : "mixer pause at tick 0");
        SdlAudioBackend::setChannelPause(pause);
        pausesSeen = 0;
        FinishRecord finished;
        int id = AudioEngine::play2d(folder->file("tone.mp3"));
        ASSERT_GE(id, 0);
        AudioEngine::setFinishCallback(id, finished.callback());
        AudioEngine::pauseAll();
        MixerProgress::start();
        runFramesWhileMixing(kToneSeconds * 3);
        EXPECT_EQ(finished.calls, 0);
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);

        AudioEngine::resumeAll();
        runFramesUntil([&] { return finished.calls > 0; });
    }
}

TEST_F(SdlAudio, ManySoundsPlayAtOnceAndEachReportsItsEnd)
{
    // Asked for before the device is open: kept, then started once it is.
    constexpr int kSounds = 40;   // more than the mixer channels opened at first
    std::map<int, int> finishes;
    for (int i = 0; i < kSounds; ++i) {
        int id = AudioEngine::play2d(folder->file(i % 2 ? "tone.mp3" : "wave-named.mp3"), false, 0.1f);
        ASSERT_GE(id, 0) << i;
        AudioEngine::setFinishCallback(id, [&](int audioId, const std::string&) { ++finishes[audioId]; });
    }
    runFramesUntil([&] { return finishes.size() == kSounds; });
    for (const auto& finish : finishes)
        EXPECT_EQ(finish.second, 1) << finish.first;
}

TEST_F(SdlAudio, WithoutASoundDeviceEverythingWorksSilently)
{
    LogCapture log;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    FinishRecord finished;
    int id = AudioEngine::play2d(folder->file("tone.mp3"));
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, finished.callback());
    SimpleAudioEngine::getInstance()->playBackgroundMusic(folder->file("tone.mp3"), true);
    cocos2d::audio::finishOpeningAudioBackend();
    EXPECT_TRUE(log.contains("no sound device")) << log.all();
    EXPECT_TRUE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(finished.calls, 1);
}

TEST_F(SdlAudio, RefusesAFileThatHoldsNoSound)
{
    openDevice();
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
    openDevice();
    SimpleAudioEngine* music = SimpleAudioEngine::getInstance();
    music->playBackgroundMusic(folder->file("tone.mp3"), false);
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
    runFramesUntil([&] { return !music->isBackgroundMusicPlaying(); });

    music->playBackgroundMusic(folder->file("tone.mp3"), true);
    MixerProgress::start();
    runFramesWhileMixing(kToneSeconds * 3);
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
    music->pauseBackgroundMusic();
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    music->resumeBackgroundMusic();
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
}

} // namespace
