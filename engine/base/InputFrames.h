#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace cocos2d {

// Which picture the player saw when an input event was made, so that a press acts only on a
// press target (a screen, a menu) that was on the screen when it was made: a target first
// shown by frame F (counted as framesShown() is right after it) takes the presses stamped F
// or later.
//
// The window counts the frames it hands to the window system (framesShown) and confirms
// them by waiting for the window system (a round trip on X11) and reading every event the
// system made before. Each event is stamped with the frames confirmed when it is read: those
// read at a wait with the frames confirmed before it, every later one with the frames
// confirmed then, all of which were on the screen when it was made (it was not read at the
// wait). A stamp never counts a frame that was not on the screen yet.
//
// The wait costs a round trip, so the window confirms only once a target's first frame has
// been handed over. An event made before a target's first frame F is then read by the wait
// after F at the latest, and stamped below F; an event made later is stamped F or more, since
// F is confirmed before it is read. Frames that first show no target are confirmed late, with
// the next one that does: no press's fate depends on them.
//
// While an event is dispatched its stamp is the current one. Input given to the view
// straight (headless runs, tests) has no stamp: it counts as made after everything shown.
class InputFrames {
public:
    // Frames handed to the window system so far.
    static uint64_t framesShown();
    // The frame being drawn now was handed to the window system. True when some target is
    // first shown by it (or by a frame before, not confirmed yet): the window must then
    // confirm the frames shown (confirmFramesShown) before it reads any more events.
    static bool frameShown();
    // Frames confirmed to be on the screen: the stamp of the events the window reads now.
    static uint64_t framesConfirmed();
    // The window waited for the window system after the last frame shown and read every
    // event made before: every frame shown so far is on the screen.
    static void confirmFramesShown();
    // A press target is first shown by the given frame (counted as framesShown() is right
    // after it). A frame still to come is confirmed once it is shown; a frame already shown
    // and not confirmed is confirmed at once, through the confirmation the window installs.
    static void targetFirstShownBy(uint64_t frame);
    // How the window confirms the frames shown when asked between frames: it waits for the
    // window system, reads the events made before and calls confirmFramesShown. Installed by
    // the window, removed by the same owner when it goes; none in headless runs.
    static void setConfirmation(const void* owner, std::function<void()> confirm);
    static void removeConfirmation(const void* owner);

    // The stamp of the event being dispatched; none outside a dispatch or for unstamped input.
    static std::optional<uint64_t> currentStamp();
    // Whether the event being dispatched was made once the given frame was on the screen
    // (counted as framesShown() was right after it); true for unstamped input.
    static bool currentEventSaw(uint64_t frame);
    // The same for a press that a target would take: one it passes over for having been made
    // too early is logged, once in the event's dispatch however many targets pass it over,
    // so that whoever made it (a person reading the log, a test) knows to press again.
    static bool currentPressSaw(uint64_t frame);
    // How the log line of a press passed over begins; a count of them so far follows, which
    // keeps two such lines in a row from being taken for a repeat.
    static constexpr const char* kPassedOverLog = "[InputFrames] a press made before its screen showed is passed over";

    // Marks the dispatch of one stamped event, for as long as it lives.
    class Dispatch {
    public:
        explicit Dispatch(uint64_t stamp);
        ~Dispatch();
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;

    private:
        std::optional<uint64_t> _outer;
        bool _outerPassedOver;
    };
};

}  // namespace cocos2d
