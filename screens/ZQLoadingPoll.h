#pragma once

#include <functional>

// The step the loading screen runs every frame while it is in loading mode: the
// application delegate's loading hand-over, registered by the delegate (the shell does not
// know the application). Nothing runs while none is registered.
void zqSetLoadingPoll(std::function<void()> poll);
void zqRunLoadingPoll();
