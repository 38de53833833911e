#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace zqtest {

// Looks at the condition again and again, `pause` apart, until it holds, however long a busy
// machine takes: no test fails for being slow. A wait that never ends is a stuck test, which
// CTest's timeout ends and reports. The condition may do a step of work each time (run a
// frame, hand out callbacks).
inline void waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds pause = std::chrono::milliseconds(5)) {
    while (!condition()) std::this_thread::sleep_for(pause);
}

}  // namespace zqtest
