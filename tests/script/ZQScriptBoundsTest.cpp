// What the host does around a call into script code, through the real host and real
// components: the promise jobs a call queues (run once it returns), rejections nothing
// handles, import() refused, the watchdog stopping a call that runs past its budget or
// when the player is asked to close, and the bound on the memory scripts may hold.
// Endless loops run into a small budget or bound; only outcomes are checked.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "engine/base/UserDefault.h"
#include "platform/ZQMonotonicClock.h"
#include "scene3d/ZQComponent.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentScript.h"
#include "script/ZQComponentScript.h"
#include "script/ZQScriptController.h"
#include "script/ZQScriptErrorLines.h"
#include "script/ZQScriptHooks.h"
#include "script/ZQScriptLimits.h"
#include "script/ZQScriptSettings.h"
#include "services/ZQPSettingsController.h"
#include "tests/script/ZQScriptTestBase.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/WaitUntil.h"
#include "tests/support/ZQStandardErrorCapture.h"
#include "tests/support/ZQTestInitScript.h"

namespace {

using zqtest::makeScriptModel;

// Whether the line is the error line of the component of "Hero" with the message, at some
// line of the file named (of the component's own script when none): where the engine notices
// a stop inside a loop depends on how far it has compiled the loop by then.
bool isErrorLineOf(const std::string& line, const std::string& component, const std::string& message,
                   const char* file = nullptr) {
    const std::string head = "JS Error [asset: Hero, component: " + component + ", " +
                             (file ? std::string("file: ") + file + ", " : std::string()) + "line: ";
    const std::string tail = "] - " + message;
    if (line.size() <= head.size() + tail.size() || line.rfind(head, 0) != 0 ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string number = line.substr(head.size(), line.size() - head.size() - tail.size());
    return number.find_first_not_of("0123456789") == std::string::npos;
}

// The line that counts the script error lines left out.
std::string leftOutLine(size_t count) {
    return "[ZQScriptController] " + std::to_string(count) + " script error lines left out: at most " +
           std::to_string(kZQScriptErrorLinesPerSecond) +
           " are written a second, besides the first from each line of a script";
}

class ZQScriptBoundsTest : public zqtest::ScriptTest {
protected:
    void TearDown() override {
        kept.reset();
        zqSetMonotonicClockSource(nullptr);
        ZQScriptHooks::set(ZQScriptHooks{});
        ZQScriptController::setCallBudget(std::chrono::milliseconds(0));
        ZQScriptController::setStorageLimit(0);
        ZQScriptController::setHeapLimit(0);
        ZQScriptController::setWatchdogTick(std::chrono::milliseconds(0));
        ScriptTest::TearDown();
    }
    std::unique_ptr<ZQComponentScript> create(const std::string& name, const std::string& script) {
        ZQComponent* component = ZQComponent::createFromModel(makeScriptModel(name, script, hero));
        return std::unique_ptr<ZQComponentScript>(static_cast<ZQComponentScript*>(component));
    }
    // The lines a component logs from its first run and one update; the component is kept
    // until the next one. `beforeUpdate` runs between the two.
    std::vector<std::string> linesOfFirstUpdate(const std::string& name, const std::string& script,
                                                const std::function<void()>& beforeUpdate = nullptr) {
        host();
        clearLog();
        kept = create(name, script);
        if (beforeUpdate) beforeUpdate();
        if (kept) kept->update(1.0f / 60);
        return logLines();
    }
    // A component that shows the game goes on: its update logs "alive". It runs within a
    // budget that no machine reaches, however slow or busy: only the component's answer
    // tells whether the game went on.
    bool stillAlive() {
        ZQScriptController::setCallBudget(std::chrono::minutes(10));
        clearLog();
        auto component = create("Alive", "function update() { log('alive'); }");
        if (!component) return false;
        component->update(1.0f / 60);
        return logged("JS Log: alive ");
    }
    // Waits until calls into script go in again, however long a busy machine takes: storage
    // the scripts let go of counts until the watchdog's next look at it.
    void waitUntilCallsGoInAgain() {
        zqtest::waitUntil([&] { return run("'in'") == "value: \"in\""; }, std::chrono::milliseconds(10));
    }

    std::shared_ptr<ZQModelAsset> hero = ZQModelAsset::create("Hero");
    std::unique_ptr<ZQComponentScript> kept;
};

TEST_F(ZQScriptBoundsTest, PromiseWorkRunsOnceTheCallThatQueuedItHasReturned) {
    const std::string refused = "import() is refused: scripts reach no file";
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Then", "function update() { Promise.resolve(1).then(function (v) { log('then', v); }); log('call'); }",
         {"JS Log: call ", "JS Log: then 1 "}},
        {"Await", "async function step() { log('before'); await null; log('after'); }\nfunction update() { step(); log('call'); }",
         {"JS Log: before ", "JS Log: call ", "JS Log: after "}},
        {"Chain", "async function a() { var v = await Promise.resolve(2); var w = await (v * 3); log(w); }\n"
                  "function update() { a(); }",
         {"JS Log: 6 "}},
        {"FirstRun", "Promise.resolve().then(function () { log('after the first run'); });\nlog('first run');",
         {"JS Log: first run ", "JS Log: after the first run "}},
        {"Handled", "function update() { Promise.reject(new Error('x')).catch(function (e) { log('caught', e.message); }); }",
         {"JS Log: caught x "}},
        {"Unhandled", "function update() {\n  Promise.reject(new Error('lost'));\n}",
         {"JS Error [asset: Hero, component: Unhandled, line: 2] - unhandled promise rejection: Error: lost"}},
        {"Thrower", "function update() {\n  Promise.resolve().then(function () {\n    throw new Error('inside');\n  });\n}",
         {"JS Error [asset: Hero, component: Thrower, line: 3] - unhandled promise rejection: Error: inside"}},
        {"Importer", "function update() {\n  import('data/secret.js');\n}",
         {"JS Error [asset: Hero, component: Importer, line: 2] - unhandled promise rejection: Error: " + refused}},
        {"AwaitImport", "async function load() { try { await import('x.js'); } catch (e) { log(e.message); } }\n"
                        "function update() { load(); }",
         {"JS Log: " + refused + " "}},
        // Rejections handled later, at once or by a job, are not reported; the rest are, in
        // the order they came.
        {"HandledLater",
         "function update() {\n"
         "  var a = Promise.reject(new Error('first'));\n"
         "  var b = Promise.reject(new Error('second'));\n"
         "  var c = Promise.reject(new Error('third'));\n"
         "  var d = Promise.reject(new Error('fourth'));\n"
         "  b.catch(function () {});\n"
         "  Promise.resolve().then(function () { c.catch(function () {}); });\n"
         "}",
         {"JS Error [asset: Hero, component: HandledLater, line: 2] - unhandled promise rejection: Error: first",
          "JS Error [asset: Hero, component: HandledLater, line: 5] - unhandled promise rejection: Error: fourth"}},
    };
    for (const Case& c : cases) EXPECT_EQ(linesOfFirstUpdate(c.name, c.script), c.lines) << c.name;

    // Code the host evaluates has its jobs run before the evaluation returns, too.
    EXPECT_EQ(run("(Promise.resolve(3).then(function (v) { settled = v; }), 0)"), "value: 0");
    EXPECT_EQ(run("settled"), "value: 3");
}

// Ten thousand rejections a frame that nothing handles: standard error gets their line once
// and then its count, not ten thousand lines a frame (which once wrote megabytes a second
// and held every frame up while it did); a line that differs comes in its place.
TEST_F(ZQScriptBoundsTest, AFloodOfUnhandledRejectionsWritesItsLineOnceAndItsCount) {
    host();
    auto flood = create("Flood", "var frame = 0;\nfunction update() {\n"
                                 "  for (var i = 0; i < 10000; ++i) Promise.reject(new Error('lost'));\n"
                                 "  Promise.reject(new Error('frame ' + ++frame));\n}");
    ASSERT_TRUE(flood);
    zqSetLogSink(nullptr);
    ZQStandardErrorCapture captured;
    for (int frame = 0; frame < 3; ++frame) flood->update(1.0f / 60);

    const std::string lost = "JS Error [asset: Hero, component: Flood, line: 3] - unhandled promise rejection: Error: lost\n";
    std::string expected;
    for (int frame = 1; frame <= 3; ++frame) {
        expected += lost +
                    "the same line again 10 times\nthe same line again 100 times\nthe same line again 1000 times\n"
                    "the same line again 9999 times\n"
                    "JS Error [asset: Hero, component: Flood, line: 4] - unhandled promise rejection: Error: frame " +
                    std::to_string(frame) + "\n";
    }
    // From the first line of the flood on: the count of a run an earlier test left may come
    // before it.
    const std::string text = captured.text();
    const size_t start = text.find(lost);
    ASSERT_NE(start, std::string::npos) << text.substr(0, 1000);
    EXPECT_EQ(text.substr(start), expected);
}

// One component failing at two thousand lines of its script every frame (ten frames a second
// of game time, the clock moved by hand) for ten seconds: the first line from each line of
// the script is written, and then the whole host keeps to one bound a second, the rest
// counted in one line a second. A line of the component that fails for the first time then,
// and another component that fails once, are written all the same.
TEST_F(ZQScriptBoundsTest, AFloodFromTwoThousandPlacesKeepsToOneBoundAndANewPlaceIsStillWritten) {
    const int64_t start = 1000 * 1000 * kZQTicksPerMillisecond;
    const int64_t frameTicks = 100 * kZQTicksPerMillisecond;
    const int64_t secondTicks = 1000 * kZQTicksPerMillisecond;
    int64_t now = start;
    zqSetMonotonicClockSource([&now] { return now; });
    host();
    const size_t places = 2000;
    const size_t bound = kZQScriptErrorLinesPerSecond;
    std::string script = "var n = 0;\nfunction update() {\n";
    for (size_t i = 0; i < places; ++i) script += "  Promise.reject(new Error('lost ' + n++));\n";
    script += "  if (globalThis.freshLine) Promise.reject(new Error('fresh line'));\n}";
    const unsigned freshLine = 3 + places;
    auto flood = create("Flood", script);
    auto once = create("Once", "function update() {\n  Promise.reject(new Error('once'));\n}");
    ASSERT_TRUE(flood && once);
    const std::string lostHead = "JS Error [asset: Hero, component: Flood, line: ";
    const std::string countHead = "[ZQScriptController] ";
    // What each second of game time wrote, and all the lines left out as the count lines give.
    std::vector<size_t> lostLinesInSecond(11, 0);
    std::vector<size_t> countLinesInSecond(11, 0);
    size_t leftOut = 0;
    const auto take = [&](size_t second, const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            if (line.rfind(lostHead, 0) == 0 && line.find("Error: lost ") != std::string::npos) {
                ++lostLinesInSecond[second];
            } else if (line.rfind(countHead, 0) == 0) {
                ++countLinesInSecond[second];
                leftOut += std::stoul(line.substr(countHead.size()));
                EXPECT_EQ(line, leftOutLine(std::stoul(line.substr(countHead.size()))));
            } else {
                ADD_FAILURE() << line;
            }
        }
    };

    size_t frames = 0;
    for (; now < start + 10 * secondTicks; now += frameTicks, ++frames) {
        clearLog();
        flood->update(1.0f / 10);
        take(static_cast<size_t>((now - start) / secondTicks), logLines());
    }
    EXPECT_EQ(lostLinesInSecond[0], places + bound) << "the first line of each place, then the bound";
    for (size_t second = 1; second < 10; ++second) {
        EXPECT_EQ(lostLinesInSecond[second], bound) << second;
        EXPECT_EQ(countLinesInSecond[second], 1u) << second;
    }

    // Then a line of the flooding component that has not failed before, and a component that
    // has not failed before: both are written after the frame's flood has spent the bound.
    // (The call that sets the flag is the first after the last second: its end writes that
    // second's count.)
    clearLog();
    ASSERT_EQ(run("globalThis.freshLine = true"), "value: true");
    take(10, logLines());
    clearLog();
    flood->update(1.0f / 10);
    once->update(1.0f / 10);
    ++frames;
    std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), bound + 2);
    const std::string rejected = "] - unhandled promise rejection: Error: ";
    EXPECT_EQ(lines[bound], lostHead + std::to_string(freshLine) + rejected + "fresh line");
    EXPECT_EQ(lines[bound + 1], "JS Error [asset: Hero, component: Once, line: 2" + rejected + "once");
    lines.resize(bound);
    take(10, lines);
    EXPECT_EQ(countLinesInSecond[10], 1u);
    EXPECT_EQ(lostLinesInSecond[10], bound);

    // Every line of the flood is written or counted once the host ends.
    flood.reset();
    once.reset();
    clearLog();
    ZQScriptController::destroyInstance();
    take(10, logLines());
    size_t written = 0;
    for (size_t lost : lostLinesInSecond) written += lost;
    EXPECT_EQ(written + leftOut, frames * places);
}

// A line that repeats the last one written is written for the log to fold into its count of
// repeats, also once the second's bound is reached: never left out.
TEST_F(ZQScriptBoundsTest, ALineRepeatedAfterTheBoundIsReachedIsWrittenForTheLogToCount) {
    zqSetMonotonicClockSource([] { return int64_t{0}; });
    const size_t bound = kZQScriptErrorLinesPerSecond;
    // The place's first text and the bound's new texts, then the last of them again: all from
    // one line.
    const std::vector<std::string> lines = linesOfFirstUpdate(
        "Repeater", "function update() {\n  for (var i = 0; i < " + std::to_string(bound + 10) +
                        "; ++i) Promise.reject(new Error('new ' + Math.min(i, " + std::to_string(bound) + ")));\n}");
    const std::string head = "JS Error [asset: Hero, component: Repeater, line: 2] - unhandled promise rejection: Error: ";
    std::vector<std::string> expected;
    for (size_t i = 0; i < bound + 10; ++i) expected.push_back(head + "new " + std::to_string(std::min(i, bound)));
    EXPECT_EQ(lines, expected);
    clearLog();
    ZQScriptController::finishErrorLines();
    EXPECT_TRUE(logLines().empty()) << "nothing was left out";
}

// The rule of the error lines, step by step with the clock moved by hand: the first line
// from a place not seen before in the run is always written, every other line shares one
// bound a second, and the lines left out are counted when their second is over. A place is
// the component, the script's file and the line.
TEST_F(ZQScriptBoundsTest, TheFirstLineFromANewPlaceIsAlwaysWrittenAndTheRestShareOneBound) {
    const size_t bound = kZQScriptErrorLinesPerSecond;
    struct Place {
        int component;  // 0 for none
        const char* file;
        unsigned line;
    };
    const Place a{7, "7", 3};
    struct Step {
        int afterMilliseconds;
        Place place;
        size_t times;
        // How many of them are written, and the count of a second over written before them.
        size_t written;
        size_t countBefore;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // The count written at the end.
        size_t countAtTheEnd;
    };
    const Case cases[] = {
        {"a new place past the bound", {{0, a, 1 + bound + 5, 1 + bound, 0}, {0, {8, "8", 3}, 2, 1, 0}}, 6},
        {"the shared count starts again in a new second",
         {{0, a, 1 + bound + 3, 1 + bound, 0}, {1000, a, 2, 2, 3}},
         0},
        {"a second is not over before its end", {{0, a, 1 + bound + 1, 1 + bound, 0}, {999, a, 1, 0, 0}}, 2},
        {"a place seen in an earlier second is not new", {{0, a, 1, 1, 0}, {5000, a, bound + 1, bound, 0}}, 1},
        {"places told apart by file",
         {{0, {0, "scripts/init.js", 3}, 1 + bound, 1 + bound, 0},
          {0, {0, "scripts/Event.js", 3}, 1, 1, 0},
          // A name of the same length as one seen: the name's letters count, not its length.
          {0, {0, "scripts/tail.js", 3}, 1, 1, 0},
          {0, {0, "", 3}, 1, 1, 0},
          {0, {0, "scripts/init.js", 3}, 1, 0, 0}},
         1},
        {"places told apart by component and line",
         {{0, a, 1 + bound, 1 + bound, 0},
          {0, {8, "7", 3}, 1, 1, 0},
          {0, {0, "7", 3}, 1, 1, 0},
          {0, {7, "7", 4}, 1, 1, 0},
          {0, a, 1, 0, 0}},
         1},
    };
    for (const Case& c : cases) {
        int64_t now = 0;
        zqSetMonotonicClockSource([&now] { return now; });
        ZQScriptErrorLines errorLines;
        size_t failures = 0;
        clearLog();
        for (const Step& step : c.steps) {
            now += step.afterMilliseconds * kZQTicksPerMillisecond;
            ZQScriptErrorPlace place;
            place.hasComponent = step.place.component != 0;
            place.componentId = step.place.component;
            place.file = step.place.file;
            place.line = step.place.line;
            std::vector<std::string> expected;
            if (step.countBefore) expected.push_back(leftOutLine(step.countBefore));
            for (size_t i = 0; i < step.times; ++i) {
                const std::string line = "E: failure " + std::to_string(++failures);
                if (i < step.written) expected.push_back(line);
                errorLines.write(place, line);
            }
            EXPECT_EQ(logLines(), expected) << c.name << ", after " << failures << " failures";
            clearLog();
        }
        errorLines.finish();
        EXPECT_EQ(logLines(), c.countAtTheEnd ? std::vector<std::string>{leftOutLine(c.countAtTheEnd)}
                                              : std::vector<std::string>{})
            << c.name;
    }
}

// The start-up scripts are evaluated with their files' names, so that an error at a line of
// one is told apart from one at the same line of the other, or of code the host evaluates:
// each is a new place, written past the spent bound, and its line names the file, errors
// and rejections alike, inside a component's line too when a component's call ran the code.
TEST_F(ZQScriptBoundsTest, TheStartUpScriptsTellTheirErrorsApartByTheirFiles) {
    zqSetMonotonicClockSource([] { return int64_t{0}; });
    writeGameFile("scripts/init.js", "function failInInit() { throw new Error('in init.js'); }\n"
                                     "function rejectInInit() { Promise.reject(new Error('rejected in init.js')); }\n" +
                                         std::string(zqtest::kTestInitScript));
    writeGameFile("scripts/Event.js", "\nfunction failInEvent() { throw new Error('in Event.js'); }");
    const size_t bound = kZQScriptErrorLinesPerSecond;
    ASSERT_TRUE(host()->evaluateScript("for (var i = 0; i < " + std::to_string(1 + bound) +
                                       "; ++i) Promise.reject(new Error('evaluated ' + i));"));
    clearLog();
    for (const char* call : {"failInInit()", "failInEvent()", "failInInit()"}) EXPECT_FALSE(host()->evaluateScript(call));
    EXPECT_TRUE(host()->evaluateScript("rejectInInit()"));
    const std::unique_ptr<ZQComponentScript> caller = create("Caller", "function update() {\n  failInInit();\n}");
    ASSERT_TRUE(caller);
    caller->update(1.0f / 60);
    EXPECT_EQ(logLines(),
              (std::vector<std::string>{
                  "E: [file: scripts/init.js, line: 1] - Error: in init.js",
                  "E: [file: scripts/Event.js, line: 2] - Error: in Event.js",
                  "E: [file: scripts/init.js, line: 2] - unhandled promise rejection: Error: rejected in init.js",
                  "JS Error [asset: Hero, component: Caller, file: scripts/init.js, line: 1] - Error: in init.js"}));
    clearLog();
    ZQScriptController::finishErrorLines();
    EXPECT_EQ(logLines(), std::vector<std::string>{leftOutLine(1)}) << "the place seen before";
}

// Places past the table of those seen: one line says the table is full, once; from then on
// the first line of a place not seen before is held to the bound like any other. The places
// seen before stay seen.
TEST_F(ZQScriptBoundsTest, PlacesPastTheTableAreHeldToTheBoundAfterOneLineSaysSo) {
    int64_t now = 0;
    zqSetMonotonicClockSource([&now] { return now; });
    const size_t bound = kZQScriptErrorLinesPerSecond;
    const size_t kept = kZQScriptErrorPlacesKept;
    const auto lineAt = [](size_t line) { return "E: failed at " + std::to_string(line); };
    ZQScriptErrorLines errorLines;
    const auto failAt = [&](size_t line) {
        ZQScriptErrorPlace place;
        place.line = static_cast<unsigned>(line);
        errorLines.write(place, lineAt(line));
    };
    for (size_t line = 1; line <= kept; ++line) failAt(line);
    EXPECT_EQ(logLines().size(), kept) << "each place's first line";
    clearLog();
    for (size_t line = kept + 1; line <= kept + bound + 2; ++line) failAt(line);
    failAt(1);
    ASSERT_EQ(logLines().size(), 1 + bound);
    EXPECT_EQ(logLines()[0], "[ZQScriptController] script errors came from " + std::to_string(kept) +
                                 " lines of scripts: from now on, the first error of a line not seen before is held "
                                 "to the bound of " + std::to_string(bound) + " a second like any other");
    EXPECT_EQ(logLines().back(), lineAt(kept + bound));
    now += 1000 * kZQTicksPerMillisecond;
    clearLog();
    failAt(kept + bound + 3);
    failAt(1);
    EXPECT_EQ(logLines(), (std::vector<std::string>{leftOutLine(3), lineAt(kept + bound + 3), lineAt(1)}))
        << "a new second, and no second line on the table";
}

// The line of a stop is the line that was running: the loop's. (The engine gives an empty-
// headed `for (;;)` the line of the statement before it, so the rows loop with `while`.)
TEST_F(ZQScriptBoundsTest, ACallThatRunsPastItsBudgetIsStoppedWithALineAndTheGameGoesOn) {
    struct Case {
        const char* name;
        const char* script;
        unsigned line;
    };
    const Case cases[] = {
        {"Update", "function update() {\n  while (true) {}\n}", 2},
        // A first run that is stopped makes no component.
        {"TopLevel", "var a = 1;\nwhile (true) {}\nfunction update() { log('never'); }", 2},
        // A stop is not an exception: no catch block sees it, nothing after it runs.
        {"Catching", "function update() {\n  try { for (;;) {} } catch (e) { log('caught'); }\n  log('after');\n}", 2},
        // Promise jobs that queue each other for ever run as one call, within one budget.
        {"Chain", "function again() { Promise.resolve().then(again); }\nfunction update() { again(); }", 1},
        // Promise jobs stopped are their component's: a loop after an await, and awaits that
        // go on for ever, stopped between two of them where the engine knows no line: the
        // line of the await that queued the step is the loop's.
        {"AwaitLoop", "async function spin() {\n  await null;\n  while (true) {}\n}\nfunction update() { spin(); }", 3},
        {"AwaitInLoop", "async function spin() {\n  while (true) await null;\n}\nfunction update() { spin(); }", 2},
    };
    // The small budget holds from the call that loops on: a busy machine may hold up any
    // call for a while, and only the looping one is to be stopped.
    const auto smallBudget = [] { ZQScriptController::setCallBudget(std::chrono::milliseconds(50)); };
    for (const Case& c : cases) {
        const bool topLevel = std::string(c.name) == "TopLevel";
        if (topLevel) smallBudget();
        std::vector<std::string> lines = linesOfFirstUpdate(c.name, c.script, smallBudget);
        if (topLevel) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), "[JSAPI] ComponentScript execution error");
            lines.pop_back();
        }
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0], "JS Error [asset: Hero, component: " + std::string(c.name) +
                                ", line: " + std::to_string(c.line) + "] - script ran too long");
        // Past the small budget, the next component runs as usual.
        EXPECT_TRUE(stillAlive()) << c.name;
    }
}

TEST_F(ZQScriptBoundsTest, ARequestToCloseStopsAScriptThatRunsOn) {
    int asked = 0;
    const std::vector<std::string> lines = linesOfFirstUpdate("Spinner", "function update() {\n  for (;;) {}\n}", [&] {
        ZQScriptHooks hooks;
        hooks.closeRequested = [&asked] {
            ++asked;
            return true;
        };
        ZQScriptHooks::set(hooks);
    });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(isErrorLineOf(lines[0], "Spinner", "script stopped: the player is closing")) << lines[0];
    EXPECT_GT(asked, 0);
}

// The settings functions, which the end's save calls as the player closes, run on past the
// close rule's tenth of a second and past a game call's budget (a busy loop of 300 ms, timed
// inside the script), and still within a budget of their own: one that never returns is
// stopped there, and gives nothing.
TEST_F(ZQScriptBoundsTest, SettingsCallsRunOnAsThePlayerClosesWithinABudgetOfTheirOwn) {
    const std::string busy = "var t = Date.now(); while (Date.now() - t < 300) {}";
    struct Case {
        const char* name;
        bool save;  // SettingsToJSON, else JSONToSettings
        std::string wait;
    };
    const Case cases[] = {
        {"SettingsToJSON, 300 ms", true, busy},
        {"JSONToSettings, 300 ms", false, busy},
        {"SettingsToJSON, endless", true, "for (;;) {}"},
        {"JSONToSettings, endless", false, "for (;;) {}"},
    };
    ZQScriptHooks closing;
    closing.closeRequested = [] { return true; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool endless = c.wait != busy;
        ASSERT_EQ(run(c.save ? "SettingsToJSON = function () { " + c.wait + " return 'saved'; }, 0"
                             : "settings = {}, JSONToSettings = function (text) { " + c.wait + " settings = text; }, 0"),
                  "value: 0");
        // Only the budget that a row looks at is small: a busy machine may hold up any call.
        ZQScriptController::setCallBudget(std::chrono::milliseconds(50));
        ZQScriptController::setSettingsCallBudget(endless ? std::chrono::milliseconds(50) : std::chrono::minutes(10));
        ZQScriptHooks::set(closing);
        clearLog();
        const bool done = c.save ? zqScriptSettingsToJson(nullptr).text == "saved" : zqScriptJsonToSettings("taken") == ZQSettingsTakeBack::kTakenBack;
        ZQScriptHooks::set(ZQScriptHooks{});
        ZQScriptController::setSettingsCallBudget(std::chrono::milliseconds(0));
        ZQScriptController::setCallBudget(std::chrono::minutes(10));
        EXPECT_EQ(done, !endless);
        EXPECT_EQ(logLines(), endless ? std::vector<std::string>{"E: script ran too long"} : std::vector<std::string>{});
        if (!c.save) {
            EXPECT_EQ(run("settings"), endless ? "value: {}" : "value: \"taken\"");
        }
    }
}

// A save that a script makes (System.save()) is part of the script's call: the call's budget
// and its close rule hold through the save's SettingsToJSON and after it, so that a script
// saving in a loop is stopped as any other, and the player can close; a stop inside the save
// is the component's, at the line of init.js where it stopped. Only the settings calls the
// player makes itself have a budget of their own and run on as it closes (above), and a game
// call after one of them has its own rule again. Each row's fault makes a stop of another
// kind, or none: the settings budget is a second where a stop must come from the close rule,
// ten minutes where it must come from the game's budget, and the SettingsToJSON that outlasts
// the game's budget ends by itself after 30 s.
TEST_F(ZQScriptBoundsTest, ASaveMadeByAScriptKeepsThatScriptsBudgetAndCloseRule) {
    // When the player is asked to close: never, from the start, once the script's save has
    // taken its text (a busy machine may hold up the save past the close rule's grace), or once
    // a save has begun its endless loop (and not while the saves before it run, which a busy
    // machine may hold up as long).
    enum class Closing { kNever, kAlways, kAfterTheSave, kOnceASaveLoops };
    // The settings call the player makes itself before the game's call, if any.
    enum class PlayerCall { kNone, kSave, kRestore };
    struct Case {
        const char* name;
        const char* settingsToJson;  // in init.js, where `saves` starts at 0
        const char* update;
        Closing closing;
        const char* stop;
        bool stopsInTheSave;  // else in the component's own script
        const char* stored;   // the settings text stored by the script's save; empty for none
        PlayerCall playerFirst = PlayerCall::kNone;
    };
    const Case cases[] = {
        {"the save outlasts the game's budget", "var t = Date.now(); while (Date.now() - t < 30000) {} return 'late';",
         "System.save();\n  log('after the save');", Closing::kNever, "script ran too long", true, ""},
        {"the save runs as the player closes", "for (;;) {}", "System.save();\n  log('after the save');",
         Closing::kAlways, "script stopped: the player is closing", true, ""},
        {"the call runs on after its save as the player closes", "return 'saved';", "System.save();\n  for (;;) {}",
         Closing::kAfterTheSave, "script stopped: the player is closing", false, "saved"},
        {"a call that saves in a loop, its fourth save endless",
         "if (++saves > 3) {\n    log('looping');\n    for (;;) {}\n  }\n  return 'saved';", "for (;;) System.save();",
         Closing::kOnceASaveLoops, "script stopped: the player is closing", true, "saved"},
        {"after a save of the player's own, the call runs on after its save as the player closes", "return 'saved';",
         "System.save();\n  for (;;) {}", Closing::kAfterTheSave, "script stopped: the player is closing", false,
         "saved", PlayerCall::kSave},
        {"after a restore of the player's own, the call runs on after its save as the player closes", "return 'saved';",
         "System.save();\n  for (;;) {}", Closing::kAfterTheSave, "script stopped: the player is closing", false,
         "saved", PlayerCall::kRestore},
    };
    zqtest::TempFolder store;
    ::setenv("ZQ_USER_DATA_DIR", store.path().c_str(), 1);
    ZQPSettingsController::Hooks settingsHooks;
    settingsHooks.isDataLoaded = [] { return true; };
    settingsHooks.settingsToJson = zqScriptSettingsToJson;
    ZQPSettingsController::setHooks(settingsHooks);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(store.file("UserDefault.xml").c_str());
        cocos2d::UserDefault::destroyInstance();
        ZQPSettingsController::destroyInstance();
        kept.reset();
        ZQScriptController::destroyInstance();
        writeGameFile("scripts/init.js", std::string(zqtest::kTestInitScript) +
                                             "var saves = 0;\nSettingsToJSON = function () {\n  " + c.settingsToJson +
                                             "\n};\n");
        ASSERT_TRUE(host()->isAvailable());
        if (c.playerFirst == PlayerCall::kSave) {
            EXPECT_EQ(zqScriptSettingsToJson(nullptr).text, "saved");
        } else if (c.playerFirst == PlayerCall::kRestore) {
            EXPECT_EQ(zqScriptJsonToSettings("{}"), ZQSettingsTakeBack::kTakenBack);
        }
        const bool budgetStops = c.closing == Closing::kNever;
        const size_t convertedBefore = zqScriptSettingsCharactersConverted();
        ZQScriptHooks closing;
        closing.closeRequested = [&] {
            switch (c.closing) {
                case Closing::kAfterTheSave: return zqScriptSettingsCharactersConverted() > convertedBefore;
                case Closing::kOnceASaveLoops: return logged("JS Log: looping ");
                default: return c.closing == Closing::kAlways;
            }
        };
        const std::vector<std::string> lines =
            linesOfFirstUpdate("Saver", std::string("function update() {\n  ") + c.update + "\n}", [&] {
                ZQScriptController::setCallBudget(budgetStops ? std::chrono::milliseconds(50) : std::chrono::minutes(10));
                ZQScriptController::setSettingsCallBudget(budgetStops ? std::chrono::minutes(10)
                                                                      : std::chrono::seconds(1));
                if (!budgetStops) ZQScriptHooks::set(closing);
            });
        ZQScriptHooks::set(ZQScriptHooks{});
        ZQScriptController::setSettingsCallBudget(std::chrono::milliseconds(0));
        const char* file = c.stopsInTheSave ? "scripts/init.js" : nullptr;
        const size_t stops = static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return isErrorLineOf(line, "Saver", c.stop, file);
        }));
        EXPECT_EQ(stops, 1u) << ::testing::PrintToString(lines);
        EXPECT_FALSE(logged("after the save"));
        EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey("SettingsJS"), c.stored);
        EXPECT_TRUE(stillAlive());
    }
    ZQPSettingsController::destroyInstance();
    ZQPSettingsController::setHooks({});
    cocos2d::UserDefault::destroyInstance();
    ::unsetenv("ZQ_USER_DATA_DIR");
}

TEST_F(ZQScriptBoundsTest, ScriptsThatHoldMoreThanTheirBoundAreStoppedWithTheirPlace) {
    const std::string refused = "uncaught exception: out of memory";
    struct Case {
        const char* name;
        const char* script;
        std::string message;
        // Whether the scripts end up holding more than the bound (it took many small steps
        // to pass it), else the allocation that would pass it failed.
        bool holdsTooMuch;
    };
    const Case cases[] = {
        {"SmallTypedArrays", "var keep = [];\nfunction update() {\n  for (;;) keep.push(new Float64Array(1000));\n}",
         "out of memory", true},
        {"Numbers", "var keep = [];\nfunction update() {\n  for (;;) keep.push(1.5, 2.5, 3.5, 4.5);\n}", "out of memory", true},
        // Large blocks: the one that would pass the bound fails where it is asked for.
        {"TypedArrays", "var keep = [];\nfunction update() {\n  for (;;) keep.push(new Float64Array(100000));\n}",
         refused, false},
        {"Buffer", "var keep;\nfunction update() {\n  keep = new ArrayBuffer(64 * 1024 * 1024);\n  for (;;) {}\n}",
         refused, false},
        // The heap itself: an allocation beyond it fails, and the place is kept.
        {"Objects", "var keep = [];\nfunction update() {\n  for (;;) keep.push({});\n}", refused, false},
    };
    // Only the bounds stop these loops: the watchdog's time is not what is tested here.
    ZQScriptController::setCallBudget(std::chrono::minutes(10));
    for (const Case& c : cases) {
        ZQScriptController::destroyInstance();
        ZQScriptController::setStorageLimit(8 * 1024 * 1024);
        // A small heap runs out soon.
        ZQScriptController::setHeapLimit(6 * 1024 * 1024);
        const std::vector<std::string> lines = linesOfFirstUpdate(c.name, c.script);
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_TRUE(isErrorLineOf(lines.back(), c.name, c.message)) << lines.back();
        // While the scripts hold more storage than they may, nothing more of them runs.
        if (c.holdsTooMuch) {
            EXPECT_EQ(run("'in'"), "evaluation failed") << c.name;
        }
        // Once the component is gone, so is what it held: calls go in again.
        kept.reset();
        waitUntilCallsGoInAgain();
    }
    ZQScriptController::setHeapLimit(0);
    // Garbage does not count: a script that makes and drops storage goes on.
    ZQScriptController::destroyInstance();
    ZQScriptController::setStorageLimit(8 * 1024 * 1024);
    EXPECT_EQ(linesOfFirstUpdate("Churn", "function update() {\n  for (var i = 0; i < 40; ++i) new Float64Array(100000);\n"
                                          "  log('done');\n}"),
              std::vector<std::string>{"JS Log: done "});
}

// A call stopped for the storage it took refuses no later call when what it took was its own
// and is garbage once it has ended: the storage is looked at again as the call ends. Storage
// that is still held keeps the calls out, as before. The watchdog's own looks come far apart
// here, as they may on a busy machine: only the looks the host makes itself count.
TEST_F(ZQScriptBoundsTest, AStopForStorageThatIsGarbageOnceTheCallHasEndedRefusesNoLaterCall) {
    struct Case {
        const char* name;
        const char* script;
        bool stillHeld;
    };
    const Case cases[] = {
        {"Garbage", "function update() {\n  var keep = [];\n  for (;;) keep.push(new Float64Array(1000));\n}", false},
        {"Held", "var keep = [];\nfunction update() {\n  for (;;) keep.push(new Float64Array(1000));\n}", true},
    };
    ZQScriptController::setCallBudget(std::chrono::minutes(10));
    ZQScriptController::setWatchdogTick(std::chrono::hours(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQScriptController::destroyInstance();
        ZQScriptController::setStorageLimit(8 * 1024 * 1024);
        const std::vector<std::string> lines = linesOfFirstUpdate(c.name, c.script);
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(isErrorLineOf(lines.back(), c.name, "out of memory")) << lines.back();
        EXPECT_EQ(run("'in'"), c.stillHeld ? "evaluation failed" : "value: \"in\"");
    }
}

// Every way a script makes storage: the step that would take the scripts past their bound
// fails with the engine's "out of memory" error, which the script can catch, and the game
// goes on. Steps that copy storage the script holds (`slice`, a typed array made from
// another) used to escape the bound: the copy was made in one step, before any check, and
// one such step took gigabytes.
TEST_F(ZQScriptBoundsTest, NoStepTakesTheScriptsPastTheirStorageBound) {
    struct Case {
        const char* name;
        const char* step;
        // Whether the step grows its storage bit by bit (the engine collects the values
        // first): then the scripts may instead be stopped as they pass the bound.
        bool grows;
    };
    const Case cases[] = {
        {"Buffer", "new ArrayBuffer(3e9)", false},
        {"BufferSlice", "new ArrayBuffer(6 * MB).slice(0)", false},
        {"DataView", "new DataView(new ArrayBuffer(3e9))", false},
        {"TypedArray", "new Uint8Array(3e9)", false},
        {"TypedArrayCopy", "new Uint8Array(new Uint8Array(6 * MB))", false},
        {"TypedArrayWidened", "new Float64Array(new Uint8Array(MB))", false},
        {"TypedArrayFromArrayLike", "new Uint8Array({length: 3e9})", false},
        {"TypedArraySlice", "new Uint8Array(6 * MB).slice()", false},
        {"TypedArrayMap", "new Uint8Array(6 * MB).map(function (v) { return v; })", false},
        {"TypedArrayFrom", "Uint8Array.from(new Uint8Array(6 * MB))", false},
        {"StringRepeat", "'x'.repeat(3e8).indexOf('y')", false},
        {"StringConcat", "var s = 'x'.repeat(5 * MB); s.indexOf('y'); (s + s).indexOf('y')", false},
        {"StringPad", "'x'.padEnd(3e8).indexOf('y')", false},
        {"ArrayFill", "new Array(3e8).fill(0)", true},
        {"ArrayJoin", "new Array(3e8).join('x').indexOf('y')", true},
        {"TypedArrayFromArray", "var a = []; a.length = 3e8; new Float64Array(a)", true},
        {"TypedArrayFromIterable", "new Uint8Array({[Symbol.iterator]: function* () { for (;;) yield 1; }})", true},
        {"TypedArrayFilter", "new Uint8Array(6 * MB).filter(function () { return true; })", true},
        {"ArrayFrom", "Array.from(new Uint8Array(MB))", true},
        {"JsonParse", "JSON.parse('[' + '1,'.repeat(3 * MB) + '1]')", true},
    };
    // Only the bound stops these steps: the watchdog's time is not what is tested here.
    ZQScriptController::setCallBudget(std::chrono::minutes(10));
    ZQScriptController::setStorageLimit(8 * 1024 * 1024);
    const std::vector<std::string> caught = {"JS Log Error: Out of Memory", "JS Log: caught out of memory "};
    struct rusage before {};
    getrusage(RUSAGE_SELF, &before);
    for (const Case& c : cases) {
        const std::string script = std::string("var MB = 1024 * 1024;\nfunction update() {\n  try { ") + c.step +
                                   "; log('made'); } catch (e) { log('caught', String(e)); }\n}";
        const std::vector<std::string> lines = linesOfFirstUpdate(c.name, script);
        if (c.grows && lines.size() == 1 && isErrorLineOf(lines[0], c.name, "out of memory")) {
            kept.reset();
            waitUntilCallsGoInAgain();
        } else {
            EXPECT_EQ(lines, caught) << c.name;
        }
        EXPECT_TRUE(stillAlive()) << c.name;
    }
    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    // Peak resident kilobytes: a generous bound, far below what one unbounded step took.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024);
    // Nothing that keeps storage outside the engine's allocations is there to be used.
    EXPECT_EQ(run("typeof WebAssembly + ' ' + typeof SharedArrayBuffer"), "value: \"undefined undefined\"");
}

}  // namespace
