// The effect engine over the silent backend: what the shell's sound logic relies on, with no
// sound device. The silent backend counts every length as zero: a sound that plays and does
// not loop ends at the next dispatch.
#include "tests/engine/audio/AudioTestSupport.h"

#include <cmath>
#include <thread>

using cocos2d::experimental::AudioEngine;
using State = AudioEngine::AudioState;

namespace {

// Gives each test two small files on disk and the silent backend. GoogleTest builds a new fixture
// object per test, so the folder and both paths are made afresh each time.
class SilentAudioEngine : public AudioFixture {
protected:
    // The variable is set before any test body plays a sound, and the final 1 replaces a value
    // already present in the environment.
    void SetUp() override
    {
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
        click = folder.write("click.mp3", "any bytes: the silent backend decodes nothing");
        music = folder.write("music.mp3", "more bytes");
    }

    zqtest::TempFolder folder;
    std::string click;
    std::string music;
};

TEST_F(SilentAudioEngine, GivesEachSoundItsOwnIdNeverReused)
{
    // Capturing has to begin before the first play2d, since the backend's log line is expected by
    // the time the two sounds have started.
    LogCapture log;
    int first = AudioEngine::play2d(click, true);
    int second = AudioEngine::play2d(click, true);
    EXPECT_TRUE(log.contains("silent sound backend forced")) << log.all();
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_NE(first, second);

    AudioEngine::stop(first);
    EXPECT_EQ(AudioEngine::getState(first), State::NONE);
    EXPECT_EQ(AudioEngine::getState(second), State::PLAYING);
    // Played after first was stopped, so an engine that handed freed ids out again would return
    // first here.
    int third = AudioEngine::play2d(click, true);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);

    AudioEngine::stop(first);   // already stopped: nothing happens
    AudioEngine::stop(12345);
    EXPECT_EQ(AudioEngine::getState(second), State::PLAYING);
    EXPECT_EQ(AudioEngine::getState(third), State::PLAYING);
}

TEST_F(SilentAudioEngine, RefusesAMissingFileWithALogLine)
{
    LogCapture log;
    std::string missing = folder.file("missing.mp3");
    // A missing file and an empty path both give the invalid id rather than an exception, and that
    // id can still be passed to getState, which answers NONE.
    EXPECT_EQ(AudioEngine::play2d(missing), AudioEngine::kInvalidAudioId);
    EXPECT_EQ(AudioEngine::play2d(""), AudioEngine::kInvalidAudioId);
    EXPECT_TRUE(log.contains("cannot play \"" + missing + "\"")) << log.all();
    EXPECT_EQ(AudioEngine::getState(AudioEngine::kInvalidAudioId), State::NONE);
}

TEST_F(SilentAudioEngine, DeliversTheFinishCallbackOnlyFromTheDispatch)
{
    FinishRecord finished;
    int id = AudioEngine::play2d(click);
    // Attaching the callback after play2d is early enough even for a zero-length sound, because
    // the sound stays PLAYING until a dispatch ends it.
    AudioEngine::setFinishCallback(id, finished.callback());
    EXPECT_EQ(finished.calls, 0);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);

    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(finished.calls, 1);
    EXPECT_EQ(finished.audioId, id);
    EXPECT_EQ(finished.path, click);
    EXPECT_EQ(AudioEngine::getState(id), State::NONE);

    // The sound was forgotten when it ended, so a further dispatch must not report it a second
    // time.
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(finished.calls, 1);
}

TEST_F(SilentAudioEngine, RunsFinishCallbacksOnTheDispatchingThread)
{
    // A default thread id matches no running thread, so if the callback never ran, the comparison
    // with dispatcher fails.
    std::thread::id calledOn;
    int id = AudioEngine::play2d(click);
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { calledOn = std::this_thread::get_id(); });

    std::thread::id dispatcher;
    std::thread loop([&] {
        dispatcher = std::this_thread::get_id();
        AudioEngine::dispatchPendingCallbacks();
    });
    // Joining first guarantees that both ids written on the other thread are visible to the checks
    // below.
    loop.join();
    EXPECT_EQ(calledOn, dispatcher);
    EXPECT_NE(calledOn, std::this_thread::get_id());
}

TEST_F(SilentAudioEngine, StoppedOrSilencedSoundsRunNoCallback)
{
    FinishRecord stopped, silenced;
    int stoppedId = AudioEngine::play2d(click);
    AudioEngine::setFinishCallback(stoppedId, stopped.callback());
    int silencedId = AudioEngine::play2d(click);
    AudioEngine::setFinishCallback(silencedId, silenced.callback());
    // An empty function replaces the callback set just before. The sound still ends at the
    // dispatch, as its NONE state shows, but nobody is told.
    AudioEngine::setFinishCallback(silencedId, AudioEngine::FinishCallback());

    AudioEngine::stop(stoppedId);
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(stopped.calls, 0);
    EXPECT_EQ(silenced.calls, 0);
    EXPECT_EQ(AudioEngine::getState(silencedId), State::NONE);

    FinishRecord all;
    for (int i = 0; i < 3; ++i)
        AudioEngine::setFinishCallback(AudioEngine::play2d(click), all.callback());
    // stopAll follows the same rule as stop: sounds that were due to end at the next dispatch are
    // dropped without a callback.
    AudioEngine::stopAll();
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(all.calls, 0);
}

TEST_F(SilentAudioEngine, LoopingSoundEndsOnlyAfterItsLoopIsSwitchedOff)
{
    FinishRecord finished;
    int id = AudioEngine::play2d(click, true);
    AudioEngine::setFinishCallback(id, finished.callback());
    EXPECT_TRUE(AudioEngine::isLoop(id));
    // Several dispatches pass because a single one would not show that a loop keeps going.
    for (int frame = 0; frame < 5; ++frame)
        AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(finished.calls, 0);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);

    // Switching the loop off does not end the sound by itself; the next dispatch does, and runs
    // the callback once.
    AudioEngine::setLoop(id, false);
    EXPECT_FALSE(AudioEngine::isLoop(id));
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(finished.calls, 1);
    // An id whose sound has ended reads as not looping.
    EXPECT_FALSE(AudioEngine::isLoop(id));
}

TEST_F(SilentAudioEngine, PausedSoundDoesNotEndUntilResumed)
{
    FinishRecord finished;
    int id = AudioEngine::play2d(click);
    AudioEngine::setFinishCallback(id, finished.callback());
    AudioEngine::pause(id);
    // Pauses are not counted: after two of them, the single resume below is enough to play again.
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(finished.calls, 0);

    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(finished.calls, 1);
}

TEST_F(SilentAudioEngine, ResumeAllResumesOnlyWhatPauseAllPaused)
{
    // As when the window is minimised while a game's own sounds are paused: coming back must
    // not start the game's sounds behind its pause screen.
    int playing = AudioEngine::play2d(click, true);
    // The three sounds cover the cases resumeAll has to tell apart: paused only by pauseAll,
    // paused by the owner before it, and paused by the owner after it.
    int pausedByOwner = AudioEngine::play2d(click, true);
    int pausedTwice = AudioEngine::play2d(click, true);
    AudioEngine::pause(pausedByOwner);

    AudioEngine::pauseAll();
    // The sound is already paused here, so this call changes no visible state, yet the engine must
    // remember it: a pause that did nothing on a paused sound would let resumeAll start it.
    AudioEngine::pause(pausedTwice);   // its owner pauses it meanwhile: it stays paused
    for (int id : {playing, pausedByOwner, pausedTwice})
        EXPECT_EQ(AudioEngine::getState(id), State::PAUSED) << id;

    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(playing), State::PLAYING);
    EXPECT_EQ(AudioEngine::getState(pausedByOwner), State::PAUSED);
    EXPECT_EQ(AudioEngine::getState(pausedTwice), State::PAUSED);

    // An owner's pause is lifted by resume on that id, even after resumeAll has passed it over.
    AudioEngine::resume(pausedByOwner);
    EXPECT_EQ(AudioEngine::getState(pausedByOwner), State::PLAYING);
}

TEST_F(SilentAudioEngine, KeepsVolumesWithinZeroToOne)
{
    struct Case {
        float set;
        float expected;
    };
    // Values outside the range go to the nearest end: -0.5 becomes 0 and 7 becomes 1. NaN is
    // listed separately because each ordered comparison with it is false, so a clamp built on
    // comparisons can let it through; here it must become 0.
    const Case cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 0.0f}};
    int id = AudioEngine::play2d(click, true, 0.25f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.25f);
    for (const Case& c : cases) {
        AudioEngine::setVolume(id, c.set);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), c.expected) << "set " << c.set;
        // The starting volume takes a different entry point from setVolume, so each case is tried
        // through both.
        int started = AudioEngine::play2d(click, true, c.set);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(started), c.expected) << "started at " << c.set;
    }
    AudioEngine::stop(id);
    // Queries on a stopped id return plain defaults, volume 0 and no loop, instead of failing.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
    EXPECT_FALSE(AudioEngine::isLoop(id));
}

TEST_F(SilentAudioEngine, CallbacksMayPlayAndStopSounds)
{
    // Two sounds end in the same frame; the first one's callback stops the second and starts
    // a follow-up, which ends a frame later rather than in the same dispatch.
    FinishRecord second, followUp;
    // Stays invalid unless the first callback runs, which the ASSERT_GE after the dispatch catches
    // before the id is used further.
    int followUpId = AudioEngine::kInvalidAudioId;
    int firstId = AudioEngine::play2d(click);
    int secondId = AudioEngine::play2d(music);
    // The second sound gets its callback first, yet the first sound's callback is expected to run
    // first: the sounds are handled in the order they were played, not the order of registration.
    AudioEngine::setFinishCallback(secondId, second.callback());
    AudioEngine::setFinishCallback(firstId, [&](int, const std::string&) {
        // This sound is due in the dispatch now running. Stopping it must still cancel its
        // callback, so the engine has to check that a sound still exists just before reporting it.
        AudioEngine::stop(secondId);
        followUpId = AudioEngine::play2d(click);
        AudioEngine::setFinishCallback(followUpId, followUp.callback());
    });

    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(second.calls, 0);
    ASSERT_GE(followUpId, 0);
    EXPECT_EQ(followUp.calls, 0);
    EXPECT_EQ(AudioEngine::getState(followUpId), State::PLAYING);

    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(followUp.calls, 1);
    EXPECT_EQ(followUp.audioId, followUpId);
}

TEST_F(SilentAudioEngine, EndForgetsEverySoundAndStartsAfresh)
{
    FinishRecord finished;
    int id = AudioEngine::play2d(click);
    AudioEngine::setFinishCallback(id, finished.callback());
    // Ending the engine drops the sound that was due, so the dispatch after it finds nothing to
    // report and is harmless to call.
    AudioEngine::end();
    AudioEngine::dispatchPendingCallbacks();
    EXPECT_EQ(finished.calls, 0);
    EXPECT_EQ(AudioEngine::getState(id), State::NONE);

    // Playing works again with no explicit restart, and the new id differs from the old one, so an
    // id kept from before end() cannot reach a newer sound.
    int again = AudioEngine::play2d(click);
    EXPECT_GE(again, 0);
    EXPECT_NE(again, id);
    EXPECT_EQ(AudioEngine::getState(again), State::PLAYING);
}

} // namespace
