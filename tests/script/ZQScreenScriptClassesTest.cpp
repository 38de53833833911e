// The script classes of 2D screens on a headless engine: "Button", "Image" and "Label"
// objects held by their runtime objects, their methods with right and wrong arguments, the
// "onClick" property, and "null reference" once the runtime object is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "game2d/ZQPObjectButton.h"
#include "game2d/ZQPScriptHolder.h"
#include "schema/ZQModelObjectButton.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsScreenObjects.h"
#include "script/ZQScriptController.h"
#include "tests/script/ZQScriptTestBase.h"

namespace {

class ZQScreenScriptClassesTest : public zqtest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        host();
        zqInstallScriptHolders();
    }
    void TearDown() override {
        if (button) button->release();
        ZQPScriptHolder::setHooks({});
        ScriptTest::TearDown();
    }
    // A button at (100, 50) whose script object is the global "b".
    void makeButton() {
        button = ZQPObjectButton::create(ZQModelObjectButton::create("Play"), nullptr);
        button->retain();
        button->setPosition(100.0f, 50.0f);
        JSContext* cx = host()->getContext();
        JS::RootedObject global(cx, host()->getGlobal());
        JS::RootedValue object(cx, JS::ObjectValue(*static_cast<JSObject*>(button->scriptObject())));
        ASSERT_TRUE(JS_SetProperty(cx, global, "b", object));
    }

    ZQPObjectButton* button = nullptr;
};

TEST_F(ZQScreenScriptClassesTest, ButtonMethodsScaleByFiftyAndReportTheirTexts) {
    makeButton();
    ASSERT_NE(button->scriptObject(), nullptr);
    struct Case {
        const char* expression;
        const char* outcome;
    } cases[] = {
        {"[b.position().x, b.position().y]", "value: [2,1]"},
        {"(b.setPosition({x: 4, y: 3}), [b.position().x, b.position().y])", "value: [4,3]"},
        {"b.setPosition(1, 2)", "error: expecting 1 argument - pos"},
        {"b.setPosition(5)", "error: expecting Vec2 argument"},
        {"(b.setRotation(30), b.rotation())", "value: 30"},
        {"b.setRotation('x')", "error: expecting number argument"},
        {"b.setRotation()", "error: expecting 1 argument - rotation"},
        {"(b.setScale({x: 2, y: 3}), [b.scale().x, b.scale().y])", "value: [2,3]"},
        {"b.setScale(2)", "error: expecting Vec2 argument"},
        {"(b.setOpacity(300), b.opacity())", "value: 44"},
        {"(b.setOpacity(-1), b.opacity())", "value: 255"},
        {"b.setOpacity('a')", "error: expecting number argument"},
        {"b.setVisible(1)", "error: expecting boolean argument"},
        {"b.opacity(1)", "error: expecting 0 arguments"},
        {"b.isVisible()", "value: true"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.expression), c.outcome) << c.expression;
    EXPECT_FLOAT_EQ(button->getPositionX(), 200.0f);
}

// "onClick" runs before the bound action with the script's global as "this"; a value that
// is no function fails the call, and the action still runs.
TEST_F(ZQScreenScriptClassesTest, OnClickRunsBeforeTheActionAndAFailureLetsItRun) {
    makeButton();
    std::vector<std::string> order;
    button->setCallback([&order](cocos2d::Ref*) { order.push_back("action"); });
    EXPECT_EQ(run("(clicks = 0, b.onClick = function () { clicks += 1; this.seen = true; }, b.activate(), [clicks, seen])"),
              "value: [1,true]");
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(run("b.onClick"), "value: undefined") << "reading gives nothing back";
    EXPECT_EQ(run("(b.onClick = 5, b.activate(), clicks)"), "value: 1");
    EXPECT_EQ(order.size(), 2u) << "the action runs after the failed call";
}

// "Node" objects come from no native; without a node their calls do nothing, and a wrong
// count fails with an exception the script can catch.
TEST_F(ZQScreenScriptClassesTest, NodeCallsWithoutANodeDoNothing) {
    EXPECT_EQ(run("(n = new Node(), [n.position().x, n.position().y, n.position().z])"), "value: [0,0,0]");
    EXPECT_EQ(run("n.setPosition(1, 2)"), "value: undefined");
    EXPECT_EQ(run("n.setScale(1, 2)"), "value: undefined");
    EXPECT_EQ(run("n.setPosition(1)"), "error: expecting 2 or 3 arguments - x, y[, z]");
    EXPECT_EQ(run("n.setPosition(1, 2, 3, 4)"), "error: expecting 2 or 3 arguments - x, y[, z]");
    EXPECT_EQ(run("n.setRotation()"), "error: expecting 1 argument - rotation");
    EXPECT_EQ(run("n.setScale(1)"), "error: expecting 2 arguments - x, y");
}

TEST_F(ZQScreenScriptClassesTest, AGoneButtonGivesNullReference) {
    makeButton();
    button->release();
    button = nullptr;
    runFrames(1);  // the autorelease pool lets go of the last reference
    EXPECT_EQ(run("b.rotation()"), "error: null reference");
    EXPECT_EQ(run("b.activate()"), "value: undefined") << "without a receiver activate does nothing";
    EXPECT_EQ(run("[b.position().x, b.position().y]"), "value: [0,0]");
}

}  // namespace
