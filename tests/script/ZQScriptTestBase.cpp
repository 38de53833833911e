/*
 * Starts the script host inside a private game folder and turns the result of a script expression
 * into text that a test can compare. SetUp writes the scripts, moves the process into the folder
 * and captures the log; the host comes up when a test first asks for it. Expressions then go
 * through run, which leaves its outcome in a script global and reads it back. TearDown undoes
 * process-wide state, so its order matters: host and models go first, then the log sink, then the
 * engine.
 */
#include "tests/script/ZQScriptTestBase.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "common/ZQLog.h"
#include "model/ZQAttribute.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelComponentScript.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsNative.h"
#include "script/ZQScriptController.h"

namespace zqtest {

std::shared_ptr<ZQModelComponentScript> makeScriptModel(const std::string& name, const std::string& script,
                                                        const std::shared_ptr<ZQModel>& parent) {
    auto model = ZQModelComponentScript::create(name);
    model->setScript(script);
    // Text and parent are both in place before the controller receives the model.
    if (parent) parent->addChild(model, true);
    ZQModelController::getInstance()->addModel(model);
    return model;
}

ZQBaseAttribute* addPort(ZQModel& model, const std::string& name, int connectionType) {
    auto* port = new ZQAttribute(name, &model);
    port->setConnectionType(connectionType, true);
    return port;
}

void ScriptTest::SetUp() {
    HeadlessEngineTest::SetUp();
    std::filesystem::create_directories(folder.file("scripts"));
    writeGameFile("scripts/init.js", kTestInitScript);
    writeGameFile("scripts/Event.js", "");
    // The working directory belongs to the whole process, so the old one is kept for TearDown to
    // restore.
    m_previousFolder = std::filesystem::current_path().string();
    std::filesystem::current_path(folder.path());
    zqSetLogSink([this](const std::string& line) { m_lines.push_back(line); });
    // The watchdog times a call by the clock, which a busy machine (and the sanitized build)
    // stretches: a test's calls get all the time they take, and the watchdog's own tests
    // give it the budgets they check.
    ZQScriptController::setCallBudget(std::chrono::minutes(10));
}

void ScriptTest::TearDown() {
    ZQScriptController::setCallBudget(std::chrono::milliseconds(0));
    ZQScriptController::destroyInstance();
    ZQModelController::getInstance()->clear();
    // The sink captures this fixture, so it must not outlive it. It goes after the host and the
    // models, whose last messages can still be captured.
    zqSetLogSink(nullptr);
    std::filesystem::current_path(m_previousFolder);
    HeadlessEngineTest::TearDown();
}

void ScriptTest::writeGameFile(const std::string& name, const std::string& text) { folder.write(name, text); }

ZQScriptController* ScriptTest::host() { return ZQScriptController::getInstance(); }

std::string ScriptTest::run(const std::string& expression) {
    // The wrapper has no strict mode, so an assignment to an undeclared name creates a global that
    // later calls can use.
    const std::string code = "var __outcome = (function () { try { var v = (" + expression +
                             "); return v === undefined ? 'value: undefined' : 'value: ' + JSON.stringify(v); }"
                             " catch (e) { return 'error: ' + (e instanceof Error ? e.message : String(e)); } })();";
    // A syntax error stops the whole text from compiling, so the inner catch cannot report it.
    // Returning here also avoids reading the outcome an earlier call left behind.
    if (!host()->evaluateScript(code)) return "evaluation failed";
    JSContext* cx = host()->getContext();
    JS::RootedObject global(cx, host()->getGlobal());
    JS::RootedValue outcome(cx);
    if (!JS_GetProperty(cx, global, "__outcome", &outcome) || !outcome.isString()) return "no outcome";
    return zqJsBytes(cx, outcome.toString());
}

bool ScriptTest::logged(const std::string& text) const {
    // The text must lie within one captured line; a match across two lines is not found.
    for (const std::string& line : m_lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace zqtest
