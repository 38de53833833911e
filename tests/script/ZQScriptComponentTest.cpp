// Script components: the wrapper, compiling once per model, running the wrapped script for
// every component, quiet and loud calls, error lines with asset, component and line (also
// inside nested calls), and the faults the host mends: components made only by the host,
// receivers of another class, objects whose component is gone.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>

#include "common/ZQLog.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventTouch.h"
#include "engine/base/Touch.h"
#include "engine/platform/GLView.h"
#include "model/ZQBaseAttribute.h"
#include "scene3d/ZQCompound.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelScene.h"
#include "script/ZQComponentScript.h"
#include "script/ZQJsEngine.h"
#include "script/ZQScriptController.h"
#include "script/ZQScriptSettings.h"
#include "script/ZQScriptWrapper.h"
#include "tests/script/ZQScriptTestBase.h"

namespace {

using zqtest::addPort;
using zqtest::makeScriptModel;

class ZQScriptComponentTest : public zqtest::ScriptTest {
protected:
    std::unique_ptr<ZQComponentScript> create(const std::shared_ptr<ZQModelComponentScript>& model) {
        ZQComponent* component = ZQComponent::createFromModel(model);
        return std::unique_ptr<ZQComponentScript>(static_cast<ZQComponentScript*>(component));
    }
    // The lines logged since the last call.
    std::vector<std::string> takeLog() {
        std::vector<std::string> lines = logLines();
        clearLog();
        return lines;
    }

    std::shared_ptr<ZQModelAsset> hero = ZQModelAsset::create("Hero");
};

TEST_F(ZQScriptComponentTest, TheWrapperMakesTheScriptTheBodyOfRoot) {
    const std::string head = "function root() { var component = new ComponentScript();";
    std::string tail;
    for (const char* name : {"init", "start", "onRemove", "update", "signal", "requested", "screenResize"})
        tail += std::string("if (typeof ") + name + " === \"function\") { component." + name + " = " + name + "; }";
    tail += "return component; } root();";
    EXPECT_EQ(head.size(), 56u);
    EXPECT_EQ(tail.size(), 499u);
    EXPECT_EQ(zqWrapComponentScript("var a = 1;"), head + "var a = 1;\n" + tail);
    EXPECT_EQ(zqWrapComponentScript(""), head + "\n" + tail);
}

TEST_F(ZQScriptComponentTest, EachComponentOfAModelHasItsOwnStateFromOneCompiledScript) {
    host();
    takeLog();
    auto model = makeScriptModel("Counter", "var count = 0;\nfunction update(dt) { count++; log(count, dt); }", hero);
    auto first = create(model);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getModel(), model) << "the factory gives the component its model";
    // The compiled script is kept by model id: a changed text does not compile again.
    model->setScript("function update(dt) { log('recompiled'); }");
    auto second = create(model);
    ASSERT_TRUE(second);
    EXPECT_NE(first->getJsObject(), second->getJsObject());
    first->update(0.5f);
    first->update(0.5f);
    second->update(0.25f);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"JS Log: 1 0.5 ", "JS Log: 2 0.5 ", "JS Log: 1 0.25 "}));
}

TEST_F(ZQScriptComponentTest, AScriptWithoutCallbacksIsCalledQuietlyExceptForSignals) {
    auto model = makeScriptModel("Empty", "", hero);
    ZQBaseAttribute* input = addPort(*model, "In", 1);
    auto component = create(model);
    ASSERT_TRUE(component);
    component->init();
    component->start();
    component->update(1.0f / 60);
    takeLog();
    component->onBool(nullptr, input, true);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"W: [JSAPI]: method \"signal\" not found"});
    component.reset();
    EXPECT_TRUE(takeLog().empty()) << "no onRemove, no word";
}

TEST_F(ZQScriptComponentTest, ErrorsNameTheAssetOrSceneTheComponentAndTheScriptLine) {
    const std::string script = "function update(dt) {\n    var a = 1;\n    undefinedFunction();\n}";
    auto inScene = ZQModelScene::create("Level One");
    struct Case {
        std::shared_ptr<ZQModel> parent;
        const char* prefix;
    };
    const Case cases[] = {
        {hero, "JS Error [asset: Hero, component: Brain, line: 3] - ReferenceError: undefinedFunction is not defined"},
        {inScene, "JS Error [scene: Level One, component: Brain, line: 3] - ReferenceError: undefinedFunction is not "
                  "defined"},
        {nullptr, "E: ReferenceError: undefinedFunction is not defined"},
    };
    for (const Case& c : cases) {
        auto component = create(makeScriptModel("Brain", script, c.parent));
        ASSERT_TRUE(component);
        takeLog();
        component->update(1.0f / 60);
        EXPECT_EQ(takeLog(), std::vector<std::string>{c.prefix});
        component->update(1.0f / 60);
        EXPECT_EQ(takeLog().size(), 1u) << "the component carries on";
    }
}

// A NUL in what a script throws is written as "\u0000", and the message goes on after it:
// error objects, strings and rejections alike. So are its other control characters, as a
// script writes them: a line break or a carriage return would start a line that could pass
// for one of the player's own, an escape sequence would reach the terminal. Messages without
// one are as they were.
TEST_F(ZQScriptComponentTest, ControlCharactersInAnErrorMessageAreShownAndTheRestOfTheMessageKept) {
    struct Case {
        const char* name;
        const char* thrown;
        const char* message;
    };
    const Case cases[] = {
        {"Plain", "throw new Error('no nul')", "Error: no nul"},
        {"ErrorObject", "throw new Error('before\\0after')", "Error: before\\u0000after"},
        {"NamedError", "var e = new TypeError('a\\0b'); e.name = 'Mine'; throw e", "Mine: a\\u0000b"},
        {"String", "throw 'a\\0b\\0\\0c'", "uncaught exception: a\\u0000b\\u0000\\u0000c"},
        {"Leading", "throw '\\0first'", "uncaught exception: \\u0000first"},
        {"Accents", "throw '\\u00e9\\0\\u20ac'", "uncaught exception: \xC3\xA9\\u0000\xE2\x82\xAC"},
        {"Trailing", "throw 'last\\0'", "uncaught exception: last\\u0000"},
        {"Rejected", "Promise.reject(new Error('x\\0y'))", "unhandled promise rejection: Error: x\\u0000y"},
        {"RejectedString", "Promise.reject('p\\0q')", "unhandled promise rejection: uncaught exception: p\\u0000q"},
        {"LineBreak", "throw new Error('lost\\nE: [ZQPAppDelegate] forged')",
         "Error: lost\\nE: [ZQPAppDelegate] forged"},
        {"CarriageReturn", "throw 'over\\rwritten'", "uncaught exception: over\\rwritten"},
        {"EscapeSequence", "throw new Error('\\u001b[2J\\u001b]0;title\\u0007red')",
         "Error: \\u001b[2J\\u001b]0;title\\u0007red"},
        {"TabAndDelete", "throw 'a\\tb\\u007fc'", "uncaught exception: a\\tb\\u007fc"},
        {"EightBitControl", "throw 'csi\\u009b31m'", "uncaught exception: csi\\u009b31m"},
        {"EightBitControlEnds", "throw 'a\\u0080b\\u009fc'", "uncaught exception: a\\u0080b\\u009fc"},
        {"RejectedLineBreak", "Promise.reject('one\\ntwo')", "unhandled promise rejection: uncaught exception: one\\ntwo"},
        // A message past what a log line keeps is cut by the log, whatever follows its NUL.
        {"Long", "throw 'x'.repeat(300) + '\\0' + 'y'", nullptr},
    };
    for (const Case& c : cases) {
        auto component =
            create(makeScriptModel(c.name, std::string("function update() {\n  ") + c.thrown + ";\n}", hero));
        ASSERT_TRUE(component) << c.name;
        takeLog();
        component->update(1.0f / 60);
        const std::string head = std::string("JS Error [asset: Hero, component: ") + c.name + ", line: 2] - ";
        const std::string expected =
            c.message ? head + c.message : (head + "uncaught exception: " + std::string(300, 'x')).substr(0, kZQLogLineBytes);
        EXPECT_EQ(takeLog(), std::vector<std::string>{expected}) << c.name;
    }
}

TEST_F(ZQScriptComponentTest, WhatTheObjectHoldsUnderAFunctionsNameIsReadOnceAndCalledWithTheObject) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // A getter runs once per call, and what it gives is called.
        {"Getter",
         "Object.defineProperty(component, 'update', {get: function () {\n"
         "    log('read');\n"
         "    return function (dt) { log('called', this === component, dt); };\n"
         "}});",
         {"JS Log: read ", "JS Log: called true 0.5 "}},
        {"Inherited",
         "Object.setPrototypeOf(component, Object.create(Object.getPrototypeOf(component),\n"
         "    {update: {value: function (dt) { log('inherited', this === component, dt); }}}));",
         {"JS Log: inherited true 0.5 "}},
        // A name that is there but holds no function is an error of the component's, even
        // when the call is a quiet one.
        {"Number", "component.update = 5;",
         {"JS Error [asset: Hero, component: Number, line: 0] - TypeError: 5 is not a function"}},
        {"Undefined", "component.update = undefined;",
         {"JS Error [asset: Hero, component: Undefined, line: 0] - TypeError: undefined is not a function"}},
    };
    for (const Case& c : cases) {
        auto component = create(makeScriptModel(c.name, c.script, hero));
        ASSERT_TRUE(component) << c.name;
        takeLog();
        component->update(0.5f);
        EXPECT_EQ(takeLog(), c.lines) << c.name;
    }
}

// The component that goAway() lets go of, as when a script's own code ends its component.
std::unique_ptr<ZQComponentScript>* s_goingComponent = nullptr;

bool goAway(JSContext*, unsigned argc, JS::Value* vp) {
    if (s_goingComponent) s_goingComponent->reset();
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

TEST_F(ZQScriptComponentTest, AComponentThatGoesWhileItsCodeRunsLeavesAReportableCall) {
    JSContext* cx = host()->getContext();
    JS::RootedObject global(cx, host()->getGlobal());
    ASSERT_TRUE(JS_DefineFunction(cx, global, "goAway", goAway, 0, 0));
    // Held by its component alone, the model would go with it. Reading update ends the
    // component, and what it gives cannot be called: an error outside any script, which
    // the component's call reports.
    auto model = ZQModelComponentScript::create("Leaver");
    model->setScript("Object.defineProperty(component, 'update', {get: function () {\n"
                     "    goAway();\n"
                     "    return 5;\n"
                     "}});\n"
                     "function onRemove() { log('removed'); }");
    auto component = create(model);
    ASSERT_TRUE(component);
    model.reset();
    s_goingComponent = &component;
    takeLog();
    component->update(0.5f);
    s_goingComponent = nullptr;
    EXPECT_FALSE(component);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"JS Log: removed ", "E: TypeError: 5 is not a function"}));
}

TEST_F(ZQScriptComponentTest, ASyntaxErrorGivesNoComponentAndCompilesAgainNextTime) {
    host();
    takeLog();
    auto model = makeScriptModel("Broken", "function init() {\n    var a = ;\n}", hero);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(create(model));
        const std::vector<std::string> lines = takeLog();
        ASSERT_EQ(lines.size(), 2u) << attempt;
        EXPECT_EQ(lines[0].rfind("JS Error [asset: Hero, component: Broken, line: 2] - SyntaxError: ", 0), 0u)
            << lines[0];
        EXPECT_EQ(lines[1], "[JSAPI] ComponentScript compiling error");
    }
    // Fixed, the model builds: nothing failed was kept.
    model->setScript("function init() {}");
    EXPECT_TRUE(create(model));
}

TEST_F(ZQScriptComponentTest, ARunThatFailsLeavesNoOwnerlessComponent) {
    // The script keeps its object and then fails: the component it made goes at once, so
    // the kept object names nothing.
    host();
    takeLog();
    auto component = create(makeScriptModel("Thrower", "kept = component;\nthrow new Error('late');", hero));
    EXPECT_FALSE(component);
    const std::vector<std::string> lines = takeLog();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "JS Error [asset: Hero, component: Thrower, line: 2] - Error: late");
    EXPECT_EQ(lines[1], "[JSAPI] ComponentScript execution error");
    EXPECT_EQ(run("kept.name()"), "error: null reference");
}

TEST_F(ZQScriptComponentTest, ComponentScriptObjectsAreMadeOnlyByTheHost) {
    host();
    EXPECT_EQ(run("new ComponentScript()"), "error: ComponentScript objects are made only by the script host");
    EXPECT_EQ(run("ComponentScript()"), "error: ComponentScript objects are made only by the script host");
    // Inside a component script a second one is refused too: one component per run.
    EXPECT_FALSE(create(makeScriptModel("Twice", "var other = new ComponentScript();", hero)));
    EXPECT_EQ(takeLog().back(), "[JSAPI] ComponentScript execution error");
    // A script that hands back another object than its own gives no component.
    EXPECT_FALSE(create(makeScriptModel("Swap", "component = {};", hero)));
}

TEST_F(ZQScriptComponentTest, NativesRefuseReceiversOfOtherClassesAndObjectsWhoseOwnerIsGone) {
    auto component = create(makeScriptModel("Keeper", "kept = component;\nfunction onRemove() { log('removed'); }", hero));
    ASSERT_TRUE(component);
    EXPECT_EQ(run("kept.name()"), "value: \"Keeper\"");
    EXPECT_EQ(run("ComponentScript.prototype.name.call(new Mat4())"), "error: null reference");
    EXPECT_EQ(run("ComponentScript.prototype.name.call({})"), "error: null reference");
    EXPECT_EQ(run("ComponentScript.prototype.name.call(5)"), "error: null reference");
    // A Mat4 native on a component does nothing instead of taking it for a matrix.
    EXPECT_EQ(run("Mat4.prototype.translate.call(kept, 1, 2, 3)"), "value: undefined");
    EXPECT_EQ(run("Object.getOwnPropertyDescriptor(Mat4.prototype, 'arr').get.call(kept)"), "value: undefined");
    takeLog();
    component.reset();
    EXPECT_EQ(takeLog(), std::vector<std::string>{"JS Log: removed "});
    // The object stays a usable script object; natives that need its component refuse.
    EXPECT_EQ(run("kept.name()"), "error: null reference");
    EXPECT_EQ(run("kept.name(1)"), "error: expecting 0 arguments") << "argument errors come first";
    EXPECT_EQ(run("kept.own = 3, kept.own"), "value: 3");
}

TEST_F(ZQScriptComponentTest, NestedCallsReportTheCalledComponentsErrorAndTheCallerGoesOn) {
    auto asset = ZQModelAsset::create("Machine");
    auto sender = makeScriptModel(
        "Sender", "function update(dt) {\n    component.emitSignal('Out', 1);\n    log('sender goes on');\n}", asset);
    auto receiver = makeScriptModel("Receiver", "function signal(name, value, from) {\n    missing();\n}", asset);
    addPort(*sender, "Out", 2)->connect(addPort(*receiver, "In", 1), true);
    ZQCompound compound(asset, ZQCompound::Owner{});
    ASSERT_EQ(compound.components().size(), 2u);
    takeLog();
    compound.updateComponents(1.0f / 60);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{
                             "JS Error [asset: Machine, component: Receiver, line: 2] - ReferenceError: missing is "
                             "not defined",
                             "JS Log: sender goes on "}));
}

TEST_F(ZQScriptComponentTest, SettingsFunctionsOnTheGlobalObjectAreReportedWithoutAComponent) {
    writeGameFile("scripts/init.js", std::string(zqtest::kTestInitScript) +
                                         "SettingsToJSON = function () { throw new Error('no settings'); };");
    // Called on the global object, code of a start-up script belongs to no component.
    EXPECT_EQ(zqScriptSettingsToJson(nullptr).outcome, ZQScriptSettingsText::Outcome::kNoText);
    // Named by the file and line: the line of init.js that the test script ends on.
    const std::string testScript = zqtest::kTestInitScript;
    const auto line = 1 + std::count(testScript.begin(), testScript.end(), '\n');
    EXPECT_EQ(logLines().back(),
              "E: [file: scripts/init.js, line: " + std::to_string(line) + "] - Error: no settings");
}

TEST_F(ZQScriptComponentTest, SignalsReachTheScriptAsTheirKinds) {
    auto model = makeScriptModel("Listener",
                                 "function signal(name, value, sender) {\n"
                                 "    var kind = value === null ? 'null' : typeof value;\n"
                                 "    if (value instanceof JSVec2) kind = 'JSVec2';\n"
                                 "    if (value instanceof JSVec3) kind = 'JSVec3';\n"
                                 "    log(name, kind, Object.is(value, -0) ? '-0' : JSON.stringify(value),"
                                 " sender === component);\n"
                                 "}",
                                 hero);
    ZQBaseAttribute* input = addPort(*model, "Input", 1);
    auto component = create(model);
    ASSERT_TRUE(component);
    takeLog();
    component->onBool(component.get(), input, true);
    component->onNumber(nullptr, input, 2.0f);
    component->onNumber(nullptr, input, 0.5f);
    component->onNumber(nullptr, input, -0.0f);
    component->onVec2(nullptr, input, cocos2d::Vec2(1, 2));
    component->onVec3(nullptr, input, cocos2d::Vec3(1, 2, 3));
    component->onString(nullptr, input, "text");
    component->onEntity(nullptr, input, nullptr);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{
                             "JS Log: Input boolean true true ",
                             "JS Log: Input number 2 false ",
                             "JS Log: Input number 0.5 false ",
                             "JS Log: Input number -0 false ",
                             "JS Log: Input JSVec2 {\"x\":1,\"y\":2} false ",
                             "JS Log: Input JSVec3 {\"x\":1,\"y\":2,\"z\":3} false ",
                             "JS Log: Input string \"text\" false ",
                             "JS Log: Input null null false ",
                         }));
}

TEST_F(ZQScriptComponentTest, ScreenResizeComesOnlyWhenTheFrameSizeChanged) {
    auto component = create(makeScriptModel(
        "Resizer", "function screenResize(w, h) { log('resize', w, h); }\nfunction update(dt) { log('update'); }", hero));
    ASSERT_TRUE(component);
    component->start();
    component->update(1.0f / 60);
    director->getOpenGLView()->setFrameSize(800, 600);
    takeLog();
    component->update(1.0f / 60);
    component->update(1.0f / 60);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"JS Log: resize 800 600 ", "JS Log: update ", "JS Log: update "}));
}

TEST_F(ZQScriptComponentTest, TouchesGoToTheScriptWithATopLeftOrigin) {
    const std::string script =
        "function touchBegan(p, id) { log('never'); }\n"  // top-level, never assigned
        "component.touchMove = function (p, id) { log('move', p.x, p.y, id); };\n";
    auto claiming = create(makeScriptModel("Claiming", script, hero));
    auto declining = create(makeScriptModel("Declining", "component.touchBegan = function () { return false; };", hero));
    ASSERT_TRUE(claiming && declining);
    const float height = director->getWinSize().height;
    cocos2d::Touch touch;
    touch.setTouchInfo(7, cocos2d::Vec2(10, 0), cocos2d::Vec2(10, height));
    takeLog();
    EXPECT_TRUE(claiming->onTouchBegan(&touch, nullptr));
    EXPECT_EQ(takeLog(), std::vector<std::string>{"W: [JSAPI]: method \"touchBegan\" not found"});
    EXPECT_FALSE(declining->onTouchBegan(&touch, nullptr));
    claiming->onTouchMoved(&touch, nullptr);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"JS Log: move 10 0 7 "}) << "the top edge is y = 0";

    // Enabling twice leaves one listener, with the second call's swallow flag.
    declining->enableTouch(false, 3);
    declining->enableTouch(true, 5);
    ASSERT_NE(declining->touchListener(), nullptr);
    EXPECT_TRUE(declining->touchListener()->isSwallowTouches());
    declining->touchListener()->onTouchBegan = [&](cocos2d::Touch*, cocos2d::Event*) {
        zqLog("began");
        return false;
    };
    cocos2d::EventTouch event;
    event.setTouches({&touch});
    director->getEventDispatcher()->dispatchEvent(&event);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"began"});
}

}  // namespace
