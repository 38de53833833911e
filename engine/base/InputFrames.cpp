/*
 * Keeps the counts of frames shown and confirmed, and the stamp of the event being dispatched, in
 * file-level state shared by the static methods. Targets register their first frame, frameShown
 * reports when one has been reached, and confirming brings the two counts level. Dispatch sets the
 * stamp that the currentEventSaw and currentPressSaw checks compare with a target's frame.
 */
#include "engine/base/InputFrames.h"

#include <set>
#include <utility>

#include "common/ZQLog.h"

namespace cocos2d {

namespace {

// The main thread's: the window, drawing and input all run there.
uint64_t g_framesShown = 0;
// Never above g_framesShown, as it is only ever set equal to it.
uint64_t g_framesConfirmed = 0;
// First frames of targets, still to be shown.
std::set<uint64_t> g_firstFramesToCome;
const void* g_confirmationOwner = nullptr;
std::function<void()> g_confirm;
std::optional<uint64_t> g_currentStamp;
// Whether the event being dispatched was logged as passed over; and how many were.
bool g_passedOver = false;
uint64_t g_passedOverCount = 0;

}  // namespace

uint64_t InputFrames::framesShown() { return g_framesShown; }

bool InputFrames::frameShown() {
    ++g_framesShown;
    // With first frames 3 and 5 waiting and the count now 4, this points at 5: frame 3 is erased
    // and the result is true.
    const auto shownNow = g_firstFramesToCome.upper_bound(g_framesShown);
    const bool firstOfATarget = shownNow != g_firstFramesToCome.begin();
    g_firstFramesToCome.erase(g_firstFramesToCome.begin(), shownNow);
    return firstOfATarget;
}

uint64_t InputFrames::framesConfirmed() { return g_framesConfirmed; }

void InputFrames::confirmFramesShown() { g_framesConfirmed = g_framesShown; }

void InputFrames::targetFirstShownBy(uint64_t frame) {
    // With 7 frames shown and 5 confirmed, frame 5 needs nothing, 6 is confirmed at once and 8
    // waits in the set.
    if (frame <= g_framesConfirmed) return;
    if (frame > g_framesShown) {
        g_firstFramesToCome.insert(frame);
    } else if (g_confirm) {
        g_confirm();
    }
}

void InputFrames::setConfirmation(const void* owner, std::function<void()> confirm) {
    g_confirmationOwner = owner;
    g_confirm = std::move(confirm);
}

void InputFrames::removeConfirmation(const void* owner) {
    // An owner that goes after another has installed its confirmation must not remove the newer
    // one.
    if (owner != g_confirmationOwner) return;
    g_confirmationOwner = nullptr;
    g_confirm = nullptr;
}

std::optional<uint64_t> InputFrames::currentStamp() { return g_currentStamp; }

bool InputFrames::currentEventSaw(uint64_t frame) { return !g_currentStamp || *g_currentStamp >= frame; }

bool InputFrames::currentPressSaw(uint64_t frame) {
    if (currentEventSaw(frame)) return true;
    // The flag lasts for one Dispatch, so further targets passing over the same press neither log
    // nor count it again.
    if (!g_passedOver) {
        g_passedOver = true;
        zqLog("%s (%llu so far)", kPassedOverLog, static_cast<unsigned long long>(++g_passedOverCount));
    }
    return false;
}

// The outer stamp and flag are saved before the body overwrites them, so a dispatch nested in
// another gives both back when it ends.
InputFrames::Dispatch::Dispatch(uint64_t stamp) : _outer(g_currentStamp), _outerPassedOver(g_passedOver) {
    g_currentStamp = stamp;
    g_passedOver = false;
}

InputFrames::Dispatch::~Dispatch() {
    g_currentStamp = _outer;
    g_passedOver = _outerPassedOver;
}

}  // namespace cocos2d
