// Sounds on the silent backend: owner keys, restarts, the current music, the mute flags
// and the lives of self-releasing sounds.
#include "tests/shell/ZQSoundTestSupport.h"

#include <vector>

using cocos2d::experimental::AudioEngine;

namespace {

using ZQSoundTest = zqtest::SoundTest;

// The key is the second constructor argument. The music carries key 1 as well, although its
// playback lives in the other sound engine, so one call has to reach both engines.
TEST_F(ZQSoundTest, OwnerKeysPauseAndResumeTheirSoundsTogether) {
    // Two game-field sounds (key 1), one UI sound (key 0) and a game-field music.
    ZQSound field1(soundModel(1), 1), field2(soundModel(2), 1), ui(soundModel(3), 0), music(soundModel(4), 1);
    // The first argument of play loops the sound, the second makes it the current music.
    ASSERT_TRUE(field1.play(true, false));
    ASSERT_TRUE(field2.play(true, false));
    ASSERT_TRUE(ui.play(true, false));
    ASSERT_TRUE(music.play(true, true));

    ZQSound::pauseAll(1);
    EXPECT_EQ(field1.getState(), ZQSound::kPaused);
    EXPECT_EQ(field2.getState(), ZQSound::kPaused);
    // The engine is asked as well as the sound, since a sound that only changed its own state
    // would still be heard.
    EXPECT_EQ(AudioEngine::getState(field1.getEngineId()), AudioEngine::AudioState::PAUSED);
    EXPECT_EQ(music.getState(), ZQSound::kPaused);
    EXPECT_FALSE(musicTrackPlaying());
    EXPECT_EQ(ui.getState(), ZQSound::kPlaying);
    EXPECT_EQ(AudioEngine::getState(ui.getEngineId()), AudioEngine::AudioState::PLAYING);

    ZQSound::resumeAll(1);
    for (const ZQSound* sound : {&field1, &field2, &ui, &music}) EXPECT_EQ(sound->getState(), ZQSound::kPlaying);
    EXPECT_TRUE(musicTrackPlaying());

    // Key 0 means every sound.
    ZQSound::pauseAll(0);
    for (const ZQSound* sound : {&field1, &field2, &ui, &music}) EXPECT_EQ(sound->getState(), ZQSound::kPaused);
    ZQSound::resumeAll(0);
    for (const ZQSound* sound : {&field1, &field2, &ui, &music}) EXPECT_EQ(sound->getState(), ZQSound::kPlaying);
}

TEST_F(ZQSoundTest, StopAllStopsOneOwnersSoundsAndDeletesThemWhenAsked) {
    ZQSound ui(soundModel(1), 0);
    // Both are on the heap because stopping ends their lives: one deletes itself, the other is
    // deleted by stopAll with true. The sound on the stack has key 0, so neither call for key 1
    // may touch it.
    auto* kept = new ZQSound(soundModel(2), 1);
    auto* released = new ZQSound(soundModel(3), 1);
    released->setAutoRelease(true);
    ASSERT_TRUE(ui.play(true, false));
    ASSERT_TRUE(kept->play(true, false));
    ASSERT_TRUE(released->play(true, false));

    // The navigator's and the field reset's form: stopped, not deleted; self-releasing
    // sounds end their lives as they stop.
    ZQSound::stopAll(1, false);
    // isLive only compares pointers with the live list, so it may be asked about a sound already
    // deleted; getState may not.
    EXPECT_TRUE(isLive(kept));
    EXPECT_EQ(kept->getState(), ZQSound::kStopped);
    EXPECT_FALSE(isLive(released));
    EXPECT_EQ(ui.getState(), ZQSound::kPlaying);

    ASSERT_TRUE(kept->play(true, false));
    ZQSound::stopAll(1, true);
    EXPECT_FALSE(isLive(kept));
    EXPECT_EQ(ui.getState(), ZQSound::kPlaying);
}

TEST_F(ZQSoundTest, PlayingAgainReplacesTheEarlierEffect) {
    ZQSound sound(soundModel(1), 0);
    ASSERT_TRUE(sound.play(true, false));
    int firstId = sound.getEngineId();
    // Not looping this time, so that the new playback can end on the next frame. The id of the
    // first one was kept above because a restart gives the sound another.
    ASSERT_TRUE(sound.play(false, false));
    EXPECT_NE(sound.getEngineId(), firstId);
    EXPECT_EQ(AudioEngine::getState(firstId), AudioEngine::AudioState::NONE);
    EXPECT_EQ(AudioEngine::getState(sound.getEngineId()), AudioEngine::AudioState::PLAYING);

    // Only the playback that belongs to the sound reports its end.
    nextFrame();
    EXPECT_EQ(sound.getState(), ZQSound::kStopped);
    EXPECT_EQ(sound.getEngineId(), -1);
}

TEST_F(ZQSoundTest, ASecondMusicStopsTheFirst) {
    auto* first = new ZQSound(soundModel(1), 0);
    first->setAutoRelease(true);
    ASSERT_TRUE(first->play(true, true));
    EXPECT_EQ(ZQSound::currentMusic(), first);
    EXPECT_TRUE(first->isLoop());
    // Music has no id in the effect engine, so its playback is checked through the background
    // track instead.
    EXPECT_EQ(first->getEngineId(), -1);

    ZQSound second(soundModel(2), 0);
    ASSERT_TRUE(second.play(false, true));
    EXPECT_EQ(ZQSound::currentMusic(), &second);
    EXPECT_FALSE(second.isLoop());
    EXPECT_FALSE(isLive(first));   // stopped, so it released itself
    // Both musics share the one background track, so the end of the first must not silence the
    // second or take its place as current music.
    EXPECT_TRUE(musicTrackPlaying());

    second.stop();
    EXPECT_EQ(ZQSound::currentMusic(), nullptr);
    EXPECT_FALSE(musicTrackPlaying());
}

TEST_F(ZQSoundTest, MuteFlagsRefuseStartsOfTheirKind) {
    struct Case {
        const char* name;
        bool asMusic;
        bool muteEffects;
        bool muteMusic;
        bool starts;
    };
    // A start is refused only by the flag of its own kind: the second row is an effect with only
    // music muted, and it starts.
    const Case cases[] = {
        {"effect, effects muted", false, true, false, false},
        {"effect, music muted", false, false, true, true},
        {"music, music muted", true, false, true, false},
        {"music, effects muted", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings()->muteEffects = c.muteEffects;
        settings()->muteMusic = c.muteMusic;

        ZQSound sound(soundModel(1), 0);
        EXPECT_EQ(sound.play(false, c.asMusic), c.starts);
        EXPECT_EQ(sound.getState(), c.starts ? ZQSound::kPlaying : ZQSound::kStopped);
        EXPECT_EQ(ZQSound::currentMusic() == &sound, c.starts && c.asMusic);
        if (!c.starts) {
            EXPECT_EQ(sound.getEngineId(), -1);
        }

        // A muted restart leaves a playing sound as it was.
        if (c.starts) {
            // An unmuted restart would give an effect a new id, so an unchanged id shows that the
            // mute check comes before the old playback is replaced. For music the id is -1 both
            // times, and the state tells.
            int engineId = sound.getEngineId();
            settings()->muteEffects = settings()->muteMusic = true;
            EXPECT_FALSE(sound.play(false, c.asMusic));
            EXPECT_EQ(sound.getState(), ZQSound::kPlaying);
            EXPECT_EQ(sound.getEngineId(), engineId);
        }
    }
}

TEST_F(ZQSoundTest, ARefusedSelfReleasingSoundIsNotLeftAlive) {
    struct Case {
        const char* name;
        bool asMusic;
        bool muted;
        bool fileExists;
    };
    const Case cases[] = {
        {"muted effect", false, true, true},
        {"muted music", true, true, true},
        {"effect without a file", false, false, false},
    };
    // Every model gets a fresh id, so no file written for an earlier case can be found by a later
    // one: the cases use 10 and 11, 12 and 13, then 14 and 15, and the last two never get a file.
    int nextId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings()->muteEffects = settings()->muteMusic = c.muted;
        // playAutoRelease returns no pointer to look up, so the number of live sounds has to show
        // that nothing was left behind.
        size_t before = ZQSound::liveSounds().size();
        bool finished = false;
        auto* sound = new ZQSound(soundModel(nextId++, c.fileExists), 0);
        sound->setAutoRelease(true);
        sound->setOnFinished([&finished] { finished = true; });
        // The refused start deletes the sound before play returns, after calling its finish
        // callback, so the pointer must not be used from here on.
        EXPECT_FALSE(sound->play(false, c.asMusic));
        EXPECT_TRUE(finished);
        EXPECT_EQ(ZQSound::liveSounds().size(), before);
        EXPECT_FALSE(ZQSound::playAutoRelease(soundModel(nextId++, c.fileExists), 0, false, c.asMusic));
        EXPECT_EQ(ZQSound::liveSounds().size(), before);
    }
}

TEST_F(ZQSoundTest, SelfReleasingEffectEndsItsLifeWhenItEnds) {
    bool finished = false;
    auto* sound = new ZQSound(soundModel(1), 0);
    sound->setAutoRelease(true);
    sound->setOnFinished([&finished] { finished = true; });
    ASSERT_TRUE(sound->play(false, false));
    // The end is reported by the engine's pending callbacks, not from within play, so the sound
    // outlives the call until a frame runs.
    EXPECT_FALSE(finished);
    nextFrame();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(isLive(sound));
}

TEST_F(ZQSoundTest, LoopingEffectEndsAfterStopLooping) {
    auto* sound = new ZQSound(soundModel(1), 0);
    sound->setAutoRelease(true);
    ASSERT_TRUE(sound->play(true, false));
    EXPECT_TRUE(sound->isLoop());
    // A sound that does not loop would be gone after the first of these frames.
    for (int frame = 0; frame < 3; ++frame) nextFrame();
    ASSERT_TRUE(isLive(sound));
    EXPECT_EQ(sound->getState(), ZQSound::kPlaying);

    // This only clears the loop: the sound is still alive on the next line and ends by itself with
    // the following frame.
    sound->stopLooping();
    EXPECT_FALSE(sound->isLoop());
    nextFrame();
    EXPECT_FALSE(isLive(sound));
}

TEST_F(ZQSoundTest, StoppingAllEffectsEndsTheirSoundsAndLeavesTheMusic) {
    auto* click = new ZQSound(soundModel(1), 0);
    click->setAutoRelease(true);
    ZQSound loop(soundModel(2), 1), music(soundModel(3), 0);
    ASSERT_TRUE(click->play(false, false));
    ASSERT_TRUE(loop.play(true, false));
    // A paused sound of another owner must be stopped too, as stopAllEffects looks at neither key
    // nor pause.
    loop.pause();
    ASSERT_TRUE(music.play(true, true));

    ZQSound::stopAllEffects();
    EXPECT_FALSE(isLive(click));
    EXPECT_EQ(loop.getState(), ZQSound::kStopped);
    EXPECT_EQ(music.getState(), ZQSound::kPlaying);
    EXPECT_TRUE(musicTrackPlaying());
}

TEST_F(ZQSoundTest, VolumeReachesThePlaybackAndReadsZeroWhenStopped) {
    ZQSound effect(soundModel(1), 0), music(soundModel(2), 0);
    // Set before the start, the volume is remembered though it reads 0 while stopped, and play
    // hands the 0.25 to the engine.
    effect.setVolume(0.25f);
    EXPECT_EQ(effect.getVolume(), 0.0f);
    ASSERT_TRUE(effect.play(true, false));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(effect.getEngineId()), 0.25f);
    effect.setVolume(0.5f);
    EXPECT_FLOAT_EQ(effect.getVolume(), 0.5f);

    ASSERT_TRUE(music.play(true, true));
    // The volume of music goes to the background track, not to an effect id.
    music.setVolume(0.75f);
    EXPECT_FLOAT_EQ(CocosDenshion::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 0.75f);
    EXPECT_FLOAT_EQ(music.getVolume(), 0.75f);
}

}  // namespace
