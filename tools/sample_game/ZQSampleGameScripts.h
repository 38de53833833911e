#pragma once

#include <memory>
#include <string>

class ZQModelScene;

// The sample game's scripts. Its start-up scripts define the value constructors and keep
// one settings object, {"runs": n}: 1 on a first start, one more after each start that
// found saved settings; init.js logs the platform name. The game's first stop is a 3D
// scene (drawn as nothing; its UI port shows the menu over it) whose own components are
// three scripts: one logs the design width when it starts and "tick" every 60 updates, one
// fails on line 3 of its script when it starts, and one awaits a promise when it starts
// (logging "promise settled") and, when the right mouse button goes down over the menu, runs
// one endless loop, which the player's watchdog stops; the first update after that which
// sees the button up logs "right button up", and only then does a new press run the loop
// again. The end-to-end tests read these names from here.
namespace zqsample {

constexpr const char* kScriptSceneName = "Script Scene";
constexpr const char* kTickerName = "Ticker";
constexpr const char* kFaultyName = "Faulty";
constexpr int kFaultyLine = 3;
constexpr const char* kWaiterName = "Waiter";
constexpr const char* kWaiterSettledLog = "JS Log: promise settled ";
constexpr const char* kWaiterLoopLog = "JS Log: runaway loop starts";
constexpr const char* kWaiterUpLog = "JS Log: right button up";

// A scene with the three script components, named kScriptSceneName.
std::shared_ptr<ZQModelScene> makeScriptScene();
// "scripts/init.js" and "scripts/Event.js" under the game folder; throws
// std::runtime_error when they cannot be written.
void writeStartupScripts(const std::string& folder);

}  // namespace zqsample
