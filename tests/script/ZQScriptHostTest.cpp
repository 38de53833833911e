// The script host: start-up (engine, global functions, the 40 classes, the start-up
// scripts and the value constructors they define), the global functions, error lines, and
// a host whose engine cannot start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/ZQLimits.h"
#include "engine/platform/FileAccess.h"
#include "scene3d/ZQJsObject.h"
#include "script/ZQScriptController.h"
#include "script/ZQScriptLimits.h"
#include "tests/script/ZQScriptTestBase.h"

namespace {

using zqtest::ScriptTest;

class ZQScriptHostTest : public ScriptTest {};

TEST_F(ZQScriptHostTest, StartUpEvaluatesInitThenEventAndKeepsTheConstructors) {
    // Event.js sees what init.js defined: the order holds.
    writeGameFile("scripts/init.js", std::string(zqtest::kTestInitScript) + "var order = ['init'];");
    writeGameFile("scripts/Event.js", "order.push('event');");
    EXPECT_EQ(run("order"), "value: [\"init\",\"event\"]");
    EXPECT_TRUE(logged("[ZQScriptController::buildConstructors]"));
    for (int kind = 0; kind <= static_cast<int>(ZQJsConstructorKind::kRay); ++kind)
        EXPECT_NE(host()->getConstructor(static_cast<ZQJsConstructorKind>(kind)), nullptr) << kind;
    // The global functions, with their declared argument counts.
    EXPECT_EQ(run("[setTimeout.length, log.length, warning.length, error.length, bezierPoint.length, "
                  "HSVtoRGB.length]"),
              "value: [2,1,1,1,5,3]");
    EXPECT_TRUE(host()->isAvailable());
}

TEST_F(ZQScriptHostTest, RegistersTheFortyClassesInOrder) {
    const std::vector<std::string> names = {
        "Component", "Entity", "Scene", "ComponentScript", "Mat4", "Quaternion", "ComponentPhysics3D", "Model3D",
        "ComponentLabel", "ComponentTrail", "ComponentCollision", "Node", "Camera", "ScenePath", "Animation",
        "AnimationModel", "System", "Ads", "Button", "Image", "Ui", "Linker", "Physics World", "Mesh Model",
        "AnimationComponent", "Asset Model", "Label", "Sun", "Point Light", "Spot Light", "Input",
        "Keyframe Animation Model", "Keyframe Animation", "Sub Scene", "ComponentSound", "LevelSector", "SpriteModel",
        "SoundModel", "BackgroundMusic", "EntityModel"};
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ",") + std::string("'") + name + "'";
    EXPECT_EQ(run("[" + list + "].filter(function (n) { return typeof this[n] !== 'function'; }, this)"),
              "value: []");
    // A class without a native value of its own makes bare objects of its class.
    EXPECT_EQ(run("new Scene() instanceof Scene"), "value: true");
    EXPECT_EQ(run("Object.keys(Mat4).length + Object.keys(Quaternion).length + Object.keys(System).length"),
              "value: 31");
}

TEST_F(ZQScriptHostTest, MissingConstructorsStopTheKeepingWithOneLine) {
    writeGameFile("scripts/init.js", "function JSVec3() {} var JSVec2 = 5; function JSAABB() {}");
    host();
    EXPECT_TRUE(logged("E: Vec2 is not a constructor"));
    EXPECT_NE(host()->getConstructor(ZQJsConstructorKind::kVec3), nullptr);
    EXPECT_EQ(host()->getConstructor(ZQJsConstructorKind::kVec2), nullptr);
    // Kinds after the failing one are not kept, even when defined.
    EXPECT_EQ(host()->getConstructor(ZQJsConstructorKind::kAABB), nullptr);
}

TEST_F(ZQScriptHostTest, ASyntaxErrorInInitLogsItsPathAndStartUpGoesOn) {
    writeGameFile("scripts/init.js", "var a = ;");
    writeGameFile("scripts/Event.js", std::string(zqtest::kTestInitScript));
    host();
    ASSERT_GE(logLines().size(), 2u);
    EXPECT_EQ(logLines()[0].rfind("E: [file: scripts/init.js, line: 1] - SyntaxError", 0), 0u) << logLines()[0];
    EXPECT_EQ(logLines()[1], "[ZQScriptController] file evaluation error: " + folder.file("scripts/init.js"));
    EXPECT_NE(host()->getConstructor(ZQJsConstructorKind::kRay), nullptr) << "Event.js still ran";
}

// A start-up script that the game lacks (no entry, or a link that leads nowhere) leaves
// nothing to evaluate and no line; one that is there but cannot be read (a folder, a pipe or a
// link loop in its place, or a file in the place of the scripts folder) is named with its
// cause by the reader and fails as a script that does not evaluate, never passed over. The
// other start-up script runs either way.
TEST_F(ZQScriptHostTest, AStartUpScriptIsPassedOverOnlyWhenNothingStandsInItsPlace) {
    namespace fs = std::filesystem;
    const std::string notRegular = "[FileUtils] not a regular file, not read: ";
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        bool evaluated;
        std::string readerLine;  // the reader's line before the name; empty: nothing names it
    };
    const Case cases[] = {
        {"a script", [](const std::string& path) { std::ofstream(path) << "var ran = true;"; }, true, ""},
        {"no entry", [](const std::string&) {}, false, ""},
        {"a link that leads nowhere", [](const std::string& path) { fs::create_symlink("gone.js", path); }, false, ""},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, false, notRegular},
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, false,
         notRegular},
        {"a link loop", [](const std::string& path) { fs::create_symlink(fs::path(path).filename(), path); }, false,
         "[FileUtils] cannot read (Too many levels of symbolic links): "},
    };
    for (const std::string script : {"scripts/init.js", "scripts/Event.js"}) {
        // The other one defines the constructors and marks that it ran.
        const std::string other = script == "scripts/init.js" ? "scripts/Event.js" : "scripts/init.js";
        for (const Case& c : cases) {
            SCOPED_TRACE(script + ", " + c.name);
            ZQScriptController::destroyInstance();
            for (const std::string& file : {script, other}) fs::remove_all(folder.file(file));
            writeGameFile(other, std::string(zqtest::kTestInitScript) + "var other = true;");
            c.make(folder.file(script));
            clearLog();
            EXPECT_EQ(run("this.ran === true"), c.evaluated ? "value: true" : "value: false");
            EXPECT_EQ(run("this.other"), "value: true");
            const bool unreadable = !c.readerLine.empty();
            EXPECT_EQ(logged("[ZQScriptController] file evaluation error: " + folder.file(script)), unreadable);
            EXPECT_EQ(logged(script), unreadable) << "named only when it is there and cannot be read";
            if (unreadable) {
                EXPECT_TRUE(logged(c.readerLine + script)) << c.readerLine;
            }
        }
    }
    // A file in the place of the scripts folder holds neither script: each is named with it.
    ZQScriptController::destroyInstance();
    fs::remove_all(folder.file("scripts"));
    std::ofstream(folder.file("scripts")) << "not a folder";
    clearLog();
    host();
    EXPECT_EQ(host()->getConstructor(ZQJsConstructorKind::kVec3), nullptr) << "no script ran";
    for (const std::string script : {"scripts/init.js", "scripts/Event.js"}) {
        EXPECT_TRUE(logged("[FileUtils] cannot read (scripts is not a folder): " + script)) << script;
        EXPECT_TRUE(logged("[ZQScriptController] file evaluation error: " + folder.file(script))) << script;
    }
}

// A start-up script larger than the scripts' memory can take is refused by its size before a
// byte of it is read (a sparse file: nothing but its size costs anything), with its cause, and
// fails as a script that does not evaluate while the other one runs; one at the limit, of text
// that costs nothing beyond its size, still runs.
TEST_F(ZQScriptHostTest, AStartUpScriptPastTheLimitIsRefusedUnread) {
    namespace fs = std::filesystem;
    const size_t limit = kZQScriptStartupScriptBytes;
    struct Case {
        const char* name;
        size_t bytes;
        bool runs;
    };
    const Case cases[] = {
        {"at the limit", limit, true},
        {"a byte past it", limit + 1, false},
        {"as large as the player reads a file", zq::limits::kMaxFileBytes, false},
    };
    const std::string head = "var ran = true;\n";
    for (const std::string script : {"scripts/init.js", "scripts/Event.js"}) {
        const std::string other = script == "scripts/init.js" ? "scripts/Event.js" : "scripts/init.js";
        for (const Case& c : cases) {
            SCOPED_TRACE(script + ", " + c.name);
            ZQScriptController::destroyInstance();
            writeGameFile(other, std::string(zqtest::kTestInitScript) + "var other = true;");
            if (c.runs) {
                writeGameFile(script, head + "/*" + std::string(c.bytes - head.size() - 4, ' ') + "*/");
            } else {
                writeGameFile(script, head);
                fs::resize_file(folder.file(script), c.bytes);
            }
            ASSERT_EQ(fs::file_size(folder.file(script)), c.bytes);
            clearLog();
            const uint64_t readBefore = cocos2d::bytesReadFromFiles().total();
            host();
            const uint64_t read = cocos2d::bytesReadFromFiles().total() - readBefore;
            EXPECT_EQ(read, fs::file_size(folder.file(other)) + (c.runs ? c.bytes : 0));
            EXPECT_EQ(run("this.ran === true"), c.runs ? "value: true" : "value: false");
            EXPECT_EQ(run("this.other"), "value: true");
            const std::string bytes = std::to_string(limit) + " bytes";
            EXPECT_EQ(logged("[FileUtils] larger than " + bytes + ", not read: " + script), !c.runs);
            EXPECT_EQ(logged("[ZQScriptController] a start-up script larger than " + bytes +
                             " is more than the scripts' memory can take"),
                      !c.runs);
            EXPECT_EQ(logged("[ZQScriptController] file evaluation error: " + folder.file(script)), !c.runs);
        }
    }
}

TEST_F(ZQScriptHostTest, LogFunctionsWriteEachArgumentFollowedByABlank) {
    struct Case {
        const char* call;
        const char* line;  // null: nothing is logged
    };
    const Case cases[] = {
        {"log('a', 1)", "JS Log: a 1 "},
        {"log('x')", "JS Log: x "},
        {"log(undefined, null)", "JS Log: undefined null "},
        {"warning({}, 2.5)", "JS Log Warning: [object Object] 2.5 "},
        {"error(true)", "JS Log Error: true "},
        {"log('%s%n')", "JS Log: %s%n "},
        {"log()", nullptr},
        {"log({toString: function () { throw 1; }}, 'kept')", "JS Log: kept "},
        // The game's own lines keep their line breaks and tabs; other control characters are
        // shown as a script writes them, never written to the terminal.
        {"log('two\\nlines\\tand a tab')", "JS Log: two\nlines\tand a tab "},
        {"log('\\u001b[31mred\\r', '\\u009b0m')", "JS Log: \\u001b[31mred\\r \\u009b0m "},
        {"log('\\u0080', '\\u009f')", "JS Log: \\u0080 \\u009f "},
    };
    host();
    for (const Case& c : cases) {
        clearLog();
        EXPECT_EQ(run(c.call), "value: undefined") << c.call;
        if (c.line) {
            ASSERT_EQ(logLines().size(), 1u) << c.call;
            EXPECT_EQ(logLines()[0], c.line);
        } else {
            EXPECT_TRUE(logLines().empty()) << c.call;
        }
    }
    EXPECT_EQ(run("setTimeout(function () { log('never'); }, 0)"), "value: undefined");
}

TEST_F(ZQScriptHostTest, HsvToRgbAndBezierPoint) {
    struct Case {
        const char* call;
        const char* outcome;
    };
    const Case cases[] = {
        {"HSVtoRGB(0, 0, 0.5)", "value: {\"r\":127,\"g\":127,\"b\":127}"},
        // Every hue of 1 or more wraps to 0.
        {"HSVtoRGB(1, 1, 1)", "value: {\"r\":255,\"g\":0,\"b\":0}"},
        {"HSVtoRGB(0.5, 1, 1)", "value: {\"r\":0,\"g\":255,\"b\":255}"},
        {"HSVtoRGB(1 / 3, 1, 1)", "value: {\"r\":0,\"g\":255,\"b\":0}"},
        {"HSVtoRGB(0.75, 0.5, 1)", "value: {\"r\":191,\"g\":127,\"b\":255}"},
        // Unchecked number reading: true is 1, a string 0.
        {"HSVtoRGB('x', 0, true)", "value: {\"r\":255,\"g\":255,\"b\":255}"},
        {"HSVtoRGB(NaN, NaN, NaN)", "value: {\"r\":0,\"g\":0,\"b\":0}"},
        {"HSVtoRGB(0, 1)", "error: expecting 3 arguments - H, S, V"},
        {"bezierPoint(0, {x:1,y:2,z:3}, {x:0,y:0,z:0}, {x:0,y:0,z:0}, {x:7,y:8,z:9})",
         "value: {\"x\":1,\"y\":2,\"z\":3}"},
        {"bezierPoint(1, {x:1,y:2,z:3}, {x:0,y:0,z:0}, {x:0,y:0,z:0}, {x:7,y:8,z:9})",
         "value: {\"x\":7,\"y\":8,\"z\":9}"},
        {"bezierPoint(0.5, {x:0}, {x:1}, {x:2}, {x:3})", "value: {\"x\":1.5,\"y\":0,\"z\":0}"},
        // A point that does not read stays at the origin.
        {"bezierPoint(0, 5, {x:1}, {x:2}, {x:3})", "value: {\"x\":0,\"y\":0,\"z\":0}"},
        {"bezierPoint(0, {x:1}, {x:2}, {x:3})", "value: undefined"},
    };
    host();
    clearLog();
    for (const Case& c : cases) EXPECT_EQ(run(c.call), c.outcome) << c.call;
    EXPECT_TRUE(logLines().empty()) << "bezierPoint with 4 arguments reports nothing";
}

TEST_F(ZQScriptHostTest, AHostWhoseEngineCannotStartAnswersEveryCallWithFailure) {
    ZQScriptController::setHeapLimit(64 * 1024);
    ZQScriptController* failed = host();
    ZQScriptController::setHeapLimit(0);
    EXPECT_FALSE(failed->isAvailable());
    EXPECT_EQ(logLines(), std::vector<std::string>{"Error creatign JavaScript context"});
    EXPECT_FALSE(failed->evaluateScript("1"));
    EXPECT_EQ(failed->createComponentScript(nullptr), nullptr);
    ZQJsObject holder;
    holder.createJsObject(ZQJsClassId::kComponent, &holder);
    EXPECT_EQ(holder.getJsObject(), nullptr);
}

}  // namespace
