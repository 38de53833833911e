#pragma once

#include <cstdint>
#include <optional>

namespace cocos2d {

// Which picture the player saw when an input event was made. The window counts the frames
// it has put on the screen; each event it reads from the window system is stamped with that
// count at the time the event was made (events made while a frame was being drawn are read
// once that frame is on the screen, and keep the earlier count). While an event is
// dispatched its stamp is the current one. Input given to the view straight (headless runs,
// tests) has no stamp: it counts as made after everything shown so far.
class InputFrames {
public:
    // Frames put on the screen so far.
    static uint64_t framesShown();
    // The frame being drawn now reached the screen.
    static void frameShown();
    // The stamp of the event being dispatched; none outside a dispatch or for unstamped input.
    static std::optional<uint64_t> currentStamp();
    // Whether the event being dispatched was made once the given frame was on the screen
    // (counted as framesShown() was right after it); true for unstamped input.
    static bool currentEventSaw(uint64_t frame);

    // Marks the dispatch of one stamped event, for as long as it lives.
    class Dispatch {
    public:
        explicit Dispatch(uint64_t stamp);
        ~Dispatch();
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;

    private:
        std::optional<uint64_t> _outer;
    };
};

}  // namespace cocos2d
