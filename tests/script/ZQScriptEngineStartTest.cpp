// How the script engine starts: its self-hosted code from the image built with the player
// (and compiled afresh whenever an image does not fit the library), its standard classes
// made as scripts name them, and its background work on the host's small pool of helper
// threads.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <js/CompilationAndEvaluation.h>
#include <js/Initialization.h>
#include <js/SourceText.h>
#include <jsapi.h>

#include "script/ZQJsHelperThreads.h"
#include "script/ZQJsSelfHostedImage.h"
#include "script/ZQScriptController.h"
#include "tests/script/ZQScriptTestBase.h"

namespace {

using zqtest::ScriptTest;

class ZQScriptEngineStartTest : public ScriptTest {};

const JSClass kGlobal = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

// A script expression and what it gives.
struct ExpressionCase {
    const char* expression;
    const char* expected;
};

// Library functions the engine writes in script itself, and what they give.
const ExpressionCase kSelfHostedCalls[] = {
    {"[10, 1, 3, 2].sort(function (a, b) { return a - b; }).join()", "1,2,3,10"},
    {"'7'.padStart(3, '0') + 'x'.repeat(2)", "007xx"},
    {"Array.from(new Set([1, 1, 2, 3])).map(function (v) { return v * 2; }).join()", "2,4,6"},
    {"[1, [2, [3, [4]]]].flat(2).length + ':' + [5, 6].includes(6)", "4:true"},
    {"Object.entries({a: 1, b: 2}).join(';')", "a,1;b,2"},
    {"(function () { var s = 0; for (var v of new Map([[1, 2], [3, 4]]).values()) s += v; return s; })()", "6"},
};

// A fresh context on a thread of its own (the engine allows one context a thread), its
// self-hosted code from `image` (none when empty): each call's result as a string, or
// "engine failed" when the context could not start.
std::vector<std::string> callsInFreshContext(const std::vector<unsigned char>& image) {
    std::vector<std::string> results;
    std::thread([&] {
        JSContext* cx = JS_NewContext(8 * 1024 * 1024);
        if (!cx || !zqJsInitSelfHostedCode(cx, image.empty() ? nullptr : image.data(), image.size())) {
            results.assign(1, "engine failed");
            if (cx) JS_DestroyContext(cx);
            return;
        }
        {
            JS::RealmOptions options;
            JS::RootedObject global(cx, JS_NewGlobalObject(cx, &kGlobal, nullptr, JS::FireOnNewGlobalHook, options));
            JSAutoRealm realm(cx, global);
            JS::InitRealmStandardClasses(cx);
            for (const auto& call : kSelfHostedCalls) {
                JS::SourceText<mozilla::Utf8Unit> source;
                JS::RootedValue value(cx);
                JS::CompileOptions compile(cx);
                std::string text = "String(" + std::string(call.expression) + ")";
                if (!source.init(cx, text.data(), text.size(), JS::SourceOwnership::Borrowed) ||
                    !JS::Evaluate(cx, compile, source, &value) || !value.isString()) {
                    JS_ClearPendingException(cx);
                    results.push_back("error");
                    continue;
                }
                JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, JS::RootedString(cx, value.toString()));
                results.push_back(chars ? chars.get() : "error");
            }
        }
        JS_DestroyContext(cx);
    }).join();
    return results;
}

std::vector<unsigned char> builtInImage() {
    const unsigned char* image = zqJsBuiltInSelfHostedImage();
    return std::vector<unsigned char>(image, image + zqJsBuiltInSelfHostedImageSize());
}

TEST_F(ZQScriptEngineStartTest, TheBuiltInImageWasWrittenByTheEngineLibraryThisProcessRuns) {
    const std::string& id = zqJsEngineBuildId();
    ASSERT_FALSE(id.empty()) << "the engine library carries no build id";
    const std::vector<unsigned char> image = builtInImage();
    // The image begins with the length of its library's id, then the id.
    ASSERT_GT(image.size(), 4 + id.size());
    uint32_t length = 0;
    std::memcpy(&length, image.data(), sizeof(length));
    EXPECT_GE(length, id.size());
    EXPECT_EQ(std::string(image.begin() + 4, image.begin() + 4 + static_cast<long>(id.size())), id);
}

TEST_F(ZQScriptEngineStartTest, SelfHostedCodeWorksTheSameFromTheImageFromAnUnfitImageAndCompiled) {
    ASSERT_TRUE(host()->isAvailable());  // the engine is initialised for the process
    std::vector<std::string> expected;
    for (const auto& call : kSelfHostedCalls) expected.push_back(call.expected);

    const std::vector<unsigned char> image = builtInImage();
    // An image of another build of the library: its id differs in one character.
    std::vector<unsigned char> otherLibrary = image;
    ASSERT_GT(otherLibrary.size(), 12u);
    otherLibrary[10] ^= 0x01;
    const struct {
        const char* name;
        std::vector<unsigned char> image;
    } starts[] = {{"built-in image", image}, {"image of another library", otherLibrary}, {"no image", {}}};
    for (const auto& start : starts) EXPECT_EQ(callsInFreshContext(start.image), expected) << start.name;
}

// The names of this process's threads.
std::vector<std::string> threadNames() {
    std::vector<std::string> names;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return names;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::string name;
        std::getline(std::ifstream(std::string("/proc/self/task/") + entry->d_name + "/comm"), name);
        names.push_back(name);
    }
    closedir(tasks);
    return names;
}

TEST_F(ZQScriptEngineStartTest, BackgroundWorkRunsOnTheBoundedPoolAlone) {
    // Garbage enough for the collector to sweep and free in the background.
    EXPECT_EQ(run("(function () { var kept = 0; for (var i = 0; i < 200000; ++i) { var o = {i: i, s: 'n' + i};"
                  " kept += o.s.length > 0 ? 1 : 0; } return kept; })()"),
              "value: 200000");
    JS_GC(host()->getContext());
    EXPECT_EQ(run("[3, 1, 2].sort().join()"), "value: \"1,2,3\"");
    size_t poolThreads = 0;
    for (const std::string& name : threadNames()) {
        // The engine's own helpers (one a processor) never start.
        EXPECT_EQ(name.find("JS Helper"), std::string::npos) << name;
        if (name == kZQJsHelperThreadName) ++poolThreads;
    }
    EXPECT_LE(poolThreads, kZQJsHelperThreads);
}

TEST_F(ZQScriptEngineStartTest, EveryStandardClassIsThereWhenAScriptNamesIt) {
    // The host's global makes each standard class the first time a script reaches for it:
    // by its name, by a look at the global's own names, or through another class's methods.
    const ExpressionCase cases[] = {
        {"typeof Array.from + typeof JSON.stringify + typeof Math.max", "value: \"functionfunctionfunction\""},
        {"typeof Promise.resolve + typeof Proxy + typeof Reflect.ownKeys", "value: \"functionfunctionfunction\""},
        {"typeof Map + typeof WeakMap + typeof Set + typeof Symbol.iterator", "value: \"functionfunctionfunctionsymbol\""},
        {"typeof Uint8Array + typeof ArrayBuffer + typeof DataView + typeof BigInt", "value: \"functionfunctionfunctionfunction\""},
        {"typeof Intl.NumberFormat + typeof Date.now + typeof RegExp + typeof Error", "value: \"functionfunctionfunctionfunction\""},
        {"(function () { var names = Object.getOwnPropertyNames(globalThis);"
         " return ['Object', 'Math', 'Intl', 'Symbol', 'globalThis'].every(function (n) {"
         " return names.indexOf(n) >= 0; }); })()", "value: true"},
        {"'Int32Array' in globalThis && globalThis.hasOwnProperty('Float64Array')", "value: true"},
        {"Object.keys(globalThis).indexOf('Array')", "value: -1"},
        {"Promise.resolve(3) instanceof Promise && [1].values().next().value === 1", "value: true"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.expression), c.expected) << c.expression;
}

}  // namespace
