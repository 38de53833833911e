#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "schema/ZQModelSound.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQSound.h"
#include "tests/engine/TempFolder.h"

namespace zqtest {

// Sounds on the silent backend, from a private working folder whose "data/sounds" holds
// the files of the sound models made by soundModel. Both mute flags start clear; every
// sound left is deleted and both sound engines end after each test.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
        char cwd[PATH_MAX];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        previousFolder = cwd;
        ASSERT_EQ(std::system(("mkdir -p '" + folder.file("data/sounds") + "'").c_str()), 0);
        ASSERT_EQ(::chdir(folder.path().c_str()), 0);
        settings()->muteEffects = false;
        settings()->muteMusic = false;
    }
    void TearDown() override {
        ZQSound::stopAll(0, true);
        cocos2d::experimental::AudioEngine::end();
        CocosDenshion::SimpleAudioEngine::end();
        ZQPSettingsController::destroyInstance();
        ASSERT_EQ(::chdir(previousFolder.c_str()), 0);
        ::unsetenv("ZQ_AUDIO_BACKEND");
    }

    static ZQPSettingsController* settings() { return ZQPSettingsController::getInstance(); }

    // A sound model with this id, and its file unless withFile is false.
    std::shared_ptr<ZQModelSound> soundModel(int id, bool withFile = true) const {
        auto model = ZQModelSound::create("sound " + std::to_string(id));
        model->setId(id);
        if (withFile) folder.write("data/sounds/ZQModelSound_ID" + std::to_string(id) + ".mp3", "sound bytes");
        return model;
    }
    // One frame of the sound engines: effects that reached their end report it.
    static void nextFrame() { cocos2d::experimental::AudioEngine::dispatchPendingCallbacks(); }
    static bool isLive(const ZQSound* sound) {
        for (const ZQSound* live : ZQSound::liveSounds())
            if (live == sound) return true;
        return false;
    }
    static bool musicTrackPlaying() { return CocosDenshion::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying(); }

    TempFolder folder;
    std::string previousFolder;
};

}  // namespace zqtest
