#include "screens/ZQLoadingPoll.h"

#include <utility>

namespace {
std::function<void()>& loadingPoll() {
    static std::function<void()> poll;
    return poll;
}
}  // namespace

void zqSetLoadingPoll(std::function<void()> poll) { loadingPoll() = std::move(poll); }

void zqRunLoadingPoll() {
    // Copied: the step may replace the loading screen, and with it this registration.
    std::function<void()> poll = loadingPoll();
    if (poll) poll();
}
