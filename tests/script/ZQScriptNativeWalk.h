#pragma once

#include <string>
#include <vector>

class ZQScriptController;

namespace zqtest {

// What a walk over every native of the script API found.
struct NativeWalkOutcome {
    int natives = 0;
    // Calls that threw an exception the script caught.
    int threw = 0;
    // Natives that failed without an exception (each once, with the first call that showed it).
    std::vector<std::string> uncatchable;
};

// Walks the host's own class table (each class's methods, accessors, static methods and
// constructor) and its global functions, and calls every native through the host with
// argument sets of wrong counts and kinds (objects of every class among them) on receivers
// that are not its objects (undefined, a plain object, a number, a bare object of its
// class) and on the live objects that `liveObjects` (a script expression giving an array)
// holds of its class. Each call runs inside a try/catch in script.
NativeWalkOutcome walkEveryNative(ZQScriptController* host, const std::string& liveObjects = "[]");

}  // namespace zqtest
