#include "tools/sample_game/ZQSampleGameScripts.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelScene.h"

namespace zqsample {
namespace {

const char* const kInitScript = R"JS(// The sample game's start-up script.
function JSVec3(x, y, z) { this.x = x; this.y = y; this.z = z; }
function JSVec2(x, y) { this.x = x; this.y = y; }
function JSAABB(min, max) { this.min = min; this.max = max; }
function JSOBB(center, xAxis, yAxis, zAxis, extents) {
    this.center = center; this.xAxis = xAxis; this.yAxis = yAxis; this.zAxis = zAxis; this.extents = extents;
}
function JSRay(origin, direction) { this.origin = origin; this.direction = direction; }

// Counts the starts of the game: saved at every save, one more at every start that loads it.
var settings = {runs: 1};
function JSONToSettings(text) {
    settings = JSON.parse(text);
    settings.runs = (settings.runs || 0) + 1;
}
function SettingsToJSON() { return JSON.stringify(settings); }
function ResetSettings() { settings = {runs: 1}; }

log(System.device());
)JS";

// Vectors are made with the constructors above, which the host keeps once both start-up
// scripts ran: the screen size is asked for when the component starts.
const char* const kTickerScript =
    "var updates = 0;\n"
    "function start() { log(System.screenSize().x); }\n"
    "function update(dt) {\n"
    "    updates++;\n"
    "    if (updates % 60 == 0) log(\"tick\");\n"
    "}\n";

// Fails on line 3 when it starts.
const char* const kFaultyScript =
    "function start() {\n"
    "    log(\"faulty starts\");\n"
    "    undefinedFunction();\n"
    "}\n";

// Settles a promise when it starts; each press of the right mouse button runs one endless
// loop, which the watchdog stops (a game that freezes at every start shows nothing worth
// seeing, so the loop waits to be asked for). It reads the button once an update, and a new
// press counts only after an update that saw the button up, which it logs: a press made
// before that line comes in the same reading as the release and is not a new one.
const char* const kWaiterScript =
    "async function settle() { var value = await Promise.resolve(\"settled\"); log(\"promise\", value); }\n"
    "var released = true;\n"
    "function start() { settle(); }\n"
    "function update(dt) {\n"
    "    if (!Input.isMouseButtonPressed(1)) {\n"
    "        if (!released) log(\"right button up\");\n"
    "        released = true;\n"
    "        return;\n"
    "    }\n"
    "    if (!released) return;\n"
    "    released = false;\n"
    "    log(\"runaway loop starts\");\n"
    "    for (;;) {}\n"
    "}\n";

void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::shared_ptr<ZQModelComponentScript> script(const char* name, const char* text) {
    auto model = ZQModelComponentScript::create(name);
    model->setScript(text);
    return model;
}

}  // namespace

std::shared_ptr<ZQModelScene> makeScriptScene() {
    auto scene = ZQModelScene::create(kScriptSceneName);
    scene->addChild(script(kTickerName, kTickerScript), true);
    scene->addChild(script(kFaultyName, kFaultyScript), true);
    scene->addChild(script(kWaiterName, kWaiterScript), true);
    return scene;
}

void writeStartupScripts(const std::string& folder) {
    std::filesystem::create_directories(folder + "/scripts");
    writeText(folder + "/scripts/init.js", kInitScript);
    writeText(folder + "/scripts/Event.js", "");
}

}  // namespace zqsample
