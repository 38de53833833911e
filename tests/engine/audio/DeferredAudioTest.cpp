// The sound device is looked for on a worker thread. Here the looking is held up by the test
// until it lets go, and the device found writes down what it is asked to do: what the
// engines are asked for meanwhile (a first screen's music and sounds) must reach it, as it
// stands when the device opens, and nothing may end before.
#include "tests/engine/audio/AudioTestSupport.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SharedAudioBackend.h"

#include <atomic>
#include <cstdio>
#include <future>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

using cocos2d::audio::AudioBackend;
using cocos2d::audio::AudioOpening;
using cocos2d::experimental::AudioEngine;
using CocosDenshion::SimpleAudioEngine;
using State = AudioEngine::AudioState;

namespace {

// What the device was asked, one line per call, and what it will report as ended.
struct DeviceRecord {
    std::vector<std::string> calls;
    std::vector<int> endNext;
    std::string refusedPath;   // a file the device cannot play
    bool closed = false;
};

std::string withVolume(std::string line, float volume)
{
    char text[16];
    std::snprintf(text, sizeof text, " %.2f", volume);
    return line + text;
}

class RecordingDevice final : public AudioBackend {
public:
    explicit RecordingDevice(std::shared_ptr<DeviceRecord> record)
        : record_(std::move(record))
    {
    }
    ~RecordingDevice() override { record_->closed = true; }

    const char* name() const override { return "the recording device"; }
    bool startEffect(int id, const std::string& path, bool loop, float volume, std::string& error) override
    {
        if (path == record_->refusedPath) {
            error = "not a sound";
            return false;
        }
        note(withVolume("start " + std::to_string(id) + " " + path + (loop ? " loop" : ""), volume));
        return true;
    }
    void stopEffect(int id) override { note("stop " + std::to_string(id)); }
    void pauseEffect(int id) override { note("pause " + std::to_string(id)); }
    void resumeEffect(int id) override { note("resume " + std::to_string(id)); }
    void setEffectVolume(int id, float volume) override { note(withVolume("volume " + std::to_string(id), volume)); }
    void setEffectLoop(int id, bool loop) override { note("loop " + std::to_string(id) + (loop ? " on" : " off")); }
    std::vector<int> advance() override { return std::exchange(record_->endNext, {}); }
    bool playMusic(const std::string& path, bool loop, float volume, std::string& error) override
    {
        note(withVolume("music " + path + (loop ? " loop" : ""), volume));
        musicPlaying_ = true;
        return true;
    }
    void stopMusic(bool releaseData) override { note("stop music"), musicPlaying_ = false; }
    void pauseMusic() override { note("pause music"), musicPlaying_ = false; }
    void resumeMusic() override { note("resume music"), musicPlaying_ = true; }
    void setMusicVolume(float volume) override { note(withVolume("music volume", volume)); }
    bool isMusicPlaying() const override { return musicPlaying_; }

private:
    void note(const std::string& call) { record_->calls.push_back(call); }

    std::shared_ptr<DeviceRecord> record_;
    bool musicPlaying_ = false;
};

class DeferredAudio : public AudioFixture {
protected:
    void SetUp() override
    {
        ::unsetenv("ZQ_AUDIO_BACKEND");
        click = folder.write("click.mp3", "bytes");
        hum = folder.write("hum.mp3", "bytes");
        theme = folder.write("theme.mp3", "bytes");
        std::shared_future<void> found = gate.get_future().share();
        cocos2d::audio::setAudioBackendOpener([found, record = record, looks = looks] {
            ++*looks;
            found.wait();
            return std::make_unique<RecordingDevice>(record);
        });
    }
    void TearDown() override
    {
        letTheDeviceOpen();   // else ending would wait for it forever
        AudioFixture::TearDown();
        cocos2d::audio::setAudioBackendOpener({});
    }

    void letTheDeviceOpen()
    {
        if (!gateOpen)
            gate.set_value();
        gateOpen = true;
    }

    zqtest::TempFolder folder;
    std::string click, hum, theme;
    std::promise<void> gate;
    bool gateOpen = false;
    std::shared_ptr<DeviceRecord> record = std::make_shared<DeviceRecord>();
    std::shared_ptr<std::atomic<int>> looks = std::make_shared<std::atomic<int>>(0);   // calls of the opener
};

TEST_F(DeferredAudio, WhatIsAskedWhileTheDeviceOpensPlaysOnceItIsOpen)
{
    FinishRecord clickFinished;
    int clickId = AudioEngine::play2d(click, false, 0.5f);
    ASSERT_GE(clickId, 0);
    AudioEngine::setFinishCallback(clickId, clickFinished.callback());
    int humId = AudioEngine::play2d(hum, true, 0.25f);
    AudioEngine::pause(humId);
    int stoppedId = AudioEngine::play2d(click);
    AudioEngine::stop(stoppedId);
    int changedId = AudioEngine::play2d(click, true);
    AudioEngine::setVolume(changedId, 0.75f);
    AudioEngine::setLoop(changedId, false);
    SimpleAudioEngine::getInstance()->playBackgroundMusic(theme, true);
    // A file that is not there is refused at once, device or not.
    EXPECT_EQ(AudioEngine::play2d(folder.file("missing.mp3")), AudioEngine::kInvalidAudioId);

    // No time passes for the sounds before the device is there, however many frames run.
    for (int frame = 0; frame < 3; ++frame)
        AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(clickFinished.calls, 0);
    EXPECT_EQ(AudioEngine::getState(clickId), State::PLAYING);
    EXPECT_EQ(AudioEngine::getState(humId), State::PAUSED);
    EXPECT_TRUE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    EXPECT_FALSE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_TRUE(record->calls.empty());

    letTheDeviceOpen();
    cocos2d::audio::finishOpeningAudioBackend();
    const std::string id = std::to_string(clickId), humText = std::to_string(humId);
    EXPECT_EQ(record->calls, (std::vector<std::string>{
                                 "start " + id + " " + click + " 0.50",
                                 "start " + humText + " " + hum + " loop 0.25",
                                 "pause " + humText,
                                 "start " + std::to_string(changedId) + " " + click + " 0.75",
                                 "music " + theme + " loop 1.00",
                                 "pause music",
                             }));

    // From now on every request goes straight to the device, and its reports come back.
    record->calls.clear();
    AudioEngine::resume(humId);
    SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    EXPECT_EQ(record->calls, (std::vector<std::string>{"resume " + humText, "resume music"}));
    record->endNext = {clickId};
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(clickFinished.calls, 1);
    EXPECT_EQ(clickFinished.audioId, clickId);
    EXPECT_EQ(clickFinished.path, click);
}

TEST_F(DeferredAudio, ASoundTheDeviceCannotPlayEndsWithALogLine)
{
    LogCapture log;
    record->refusedPath = hum;
    FinishRecord finished;
    int id = AudioEngine::play2d(hum);
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, finished.callback());

    letTheDeviceOpen();
    cocos2d::audio::finishOpeningAudioBackend();
    EXPECT_TRUE(log.contains("cannot play \"" + hum + "\": not a sound")) << log.all();
    EXPECT_EQ(finished.calls, 0);
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(finished.calls, 1);
    EXPECT_EQ(finished.audioId, id);
    EXPECT_EQ(AudioEngine::getState(id), State::NONE);
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(finished.calls, 1);
}

TEST_F(DeferredAudio, EndingWhileTheDeviceOpensLeavesNothingPlaying)
{
    AudioEngine::play2d(click, true);
    SimpleAudioEngine::getInstance()->playBackgroundMusic(theme, true);
    letTheDeviceOpen();
    AudioEngine::end();
    SimpleAudioEngine::end();
    EXPECT_TRUE(record->closed);
    // The device may have opened before the engines ended (it then started what they kept,
    // and was told to stop it) or after (it was asked nothing): either way nothing plays on.
    std::set<std::string> playing;
    for (const std::string& call : record->calls) {
        std::istringstream words(call);
        std::string verb, what;
        words >> verb >> what;
        if (verb == "start")
            playing.insert(what);
        else if (verb == "music")
            playing.insert("music");
        else if (verb == "stop")
            playing.erase(what);
    }
    EXPECT_TRUE(playing.empty()) << ::testing::PrintToString(record->calls);
}

// A player holds the looking back until its first screen is shown: until then nothing is
// looked for, and what is played is kept for the device.
TEST_F(DeferredAudio, ADeviceLookedForWhenAskedPlaysWhatWasKeptBefore)
{
    std::shared_ptr<AudioBackend> held = cocos2d::audio::acquireAudioBackend(AudioOpening::kWhenAsked);
    int clickId = AudioEngine::play2d(click, true, 0.5f);
    SimpleAudioEngine::getInstance()->playBackgroundMusic(theme, false);
    letTheDeviceOpen();
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_TRUE(record->calls.empty());

    cocos2d::audio::startOpeningAudioBackend();
    cocos2d::audio::startOpeningAudioBackend();
    cocos2d::audio::finishOpeningAudioBackend();
    EXPECT_EQ(looks->load(), 1);
    EXPECT_EQ(record->calls, (std::vector<std::string>{"start " + std::to_string(clickId) + " " + click + " loop 0.50",
                                                       "music " + theme + " 1.00"}));
}

// Ending before the looking was asked for (a player that fails to load its data) looks for
// nothing: the sound stays silent and what was kept is dropped.
TEST_F(DeferredAudio, ADeviceNeverAskedForIsNeverLookedFor)
{
    std::shared_ptr<AudioBackend> held = cocos2d::audio::acquireAudioBackend(AudioOpening::kWhenAsked);
    EXPECT_GE(AudioEngine::play2d(click, true), 0);
    letTheDeviceOpen();
    cocos2d::audio::finishOpeningAudioBackend();
    EXPECT_EQ(looks->load(), 0);
    EXPECT_STREQ(held->name(), "the silent backend");
    // Started late, the looking no longer happens: the backend is settled.
    cocos2d::audio::startOpeningAudioBackend();
    held.reset();
    AudioEngine::end();
    EXPECT_EQ(looks->load(), 0);
    EXPECT_TRUE(record->calls.empty());
}

} // namespace
