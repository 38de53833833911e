// The music engine's one track over the silent backend.
#include "tests/engine/audio/AudioTestSupport.h"

using cocos2d::experimental::AudioEngine;
using CocosDenshion::SimpleAudioEngine;

namespace {

// The backend is picked through the environment, so SetUp has to set the variable before a test
// first touches either engine. The base's TearDown ends both engines, which keeps a track or a
// volume from leaking into the next test.
class SilentMusic : public AudioFixture {
protected:
    void SetUp() override
    {
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
        // The contents don't matter because the silent backend decodes nothing; the files only
        // have to exist.
        theme = folder.write("theme.mp3", "any bytes");
        menu = folder.write("menu.mp3", "any bytes");
    }

    // Asks for the instance on each call, so no pointer is held across SimpleAudioEngine::end().
    SimpleAudioEngine* music() { return SimpleAudioEngine::getInstance(); }

    zqtest::TempFolder folder;
    std::string theme;
    std::string menu;
};

TEST_F(SilentMusic, PlaysPausesResumesAndStopsTheTrack)
{
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());
    music()->resumeBackgroundMusic();   // nothing to resume
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());

    music()->playBackgroundMusic(theme, true);
    EXPECT_TRUE(music()->isBackgroundMusicPlaying());
    music()->pauseBackgroundMusic();
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());
    // A frame that passes during the pause must not drop the track, or the resume below would find
    // nothing.
    AudioEngine::dispatchPendingCallbacks();
    music()->resumeBackgroundMusic();
    EXPECT_TRUE(music()->isBackgroundMusicPlaying());

    music()->stopBackgroundMusic(false);
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());
    music()->resumeBackgroundMusic();   // a stopped track does not come back
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());
}

TEST_F(SilentMusic, ANewTrackReplacesTheOldOne)
{
    music()->playBackgroundMusic(theme, true);
    music()->playBackgroundMusic(menu, true);
    EXPECT_TRUE(music()->isBackgroundMusicPlaying());
    // One stop is enough: the first track was replaced, not kept underneath to come back.
    music()->stopBackgroundMusic(true);
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());
}

TEST_F(SilentMusic, TrackWithoutLoopEndsWithTheFrame)
{
    music()->playBackgroundMusic(theme, false);
    EXPECT_TRUE(music()->isBackgroundMusicPlaying());
    // Without a real length to play, a track that does not loop lasts until the next dispatch,
    // which ends it. The looping one below survives the same call.
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());

    music()->playBackgroundMusic(theme, true);
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_TRUE(music()->isBackgroundMusicPlaying());
}

TEST_F(SilentMusic, MissingFileIsLoggedAndLeavesNoMusic)
{
    LogCapture log;
    music()->playBackgroundMusic(theme, true);
    std::string missing = folder.file("missing.mp3");
    // The failed request also ends the track that was playing; there is no falling back to the old
    // one.
    music()->playBackgroundMusic(missing, true);
    EXPECT_TRUE(log.contains("cannot play \"" + missing + "\"")) << log.all();
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());
}

TEST_F(SilentMusic, VolumeIsKeptWithinZeroToOneAcrossTracks)
{
    EXPECT_FLOAT_EQ(music()->getBackgroundMusicVolume(), 1.0f);
    // Set while no track exists, the volume must still hold once one starts.
    music()->setBackgroundMusicVolume(0.4f);
    music()->playBackgroundMusic(theme, true);
    EXPECT_FLOAT_EQ(music()->getBackgroundMusicVolume(), 0.4f);
    // Out-of-range values go to the nearest bound: 3.0 becomes 1.0 and -1.0 becomes 0.0.
    music()->setBackgroundMusicVolume(3.0f);
    EXPECT_FLOAT_EQ(music()->getBackgroundMusicVolume(), 1.0f);
    music()->setBackgroundMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(music()->getBackgroundMusicVolume(), 0.0f);
}

TEST_F(SilentMusic, MusicAndEffectsShareTheDeviceAndEndIndependently)
{
    music()->playBackgroundMusic(theme, true);
    int effect = AudioEngine::play2d(menu, true);
    AudioEngine::pauseAll();   // pausing the effects leaves the music alone
    EXPECT_TRUE(music()->isBackgroundMusicPlaying());

    // Ending the effects forgets their ids, but the music engine still uses the shared backend, so
    // its track plays on.
    AudioEngine::end();
    EXPECT_TRUE(music()->isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::getState(effect), AudioEngine::AudioState::NONE);

    SimpleAudioEngine::end();
    EXPECT_FALSE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
}

} // namespace
