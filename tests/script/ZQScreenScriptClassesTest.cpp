// The script classes of 2D screens on a headless engine: "Button", "Image" and "Label"
// objects held by their runtime objects, their methods with right and wrong arguments, the
// "onClick" property, and what each answers once its runtime object is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>

#include "engine/2d/LabelBMFont.h"
#include "engine/2d/Scene.h"
#include "game2d/ZQPObjectButton.h"
#include "game2d/ZQPObjectImage.h"
#include "game2d/ZQPObjectText.h"
#include "game2d/ZQPScriptHolder.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectLabel.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsScreenObjects.h"
#include "script/ZQScriptController.h"
#include "tests/engine/support/AssetWriter.h"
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
        for (cocos2d::Node* node : {static_cast<cocos2d::Node*>(button), static_cast<cocos2d::Node*>(image),
                                    static_cast<cocos2d::Node*>(text)})
            if (node) node->release();
        // Objects made in this frame are still in the autorelease pool: their holders must go
        // while the hooks that release them and the host they belong to are still there.
        runFrames(1);
        ZQPScriptHolder::setHooks({});
        ScriptTest::TearDown();
    }
    // The held script object of a runtime object as a global of that name.
    void bind(const char* name, const ZQPScriptHolder& holder) {
        ASSERT_NE(holder.scriptObject(), nullptr) << name;
        JSContext* cx = host()->getContext();
        JS::RootedObject global(cx, host()->getGlobal());
        JS::RootedValue object(cx, JS::ObjectValue(*static_cast<JSObject*>(holder.scriptObject())));
        ASSERT_TRUE(JS_SetProperty(cx, global, name, object));
    }
    // A button at (100, 50) whose script object is the global "b".
    void makeButton() {
        button = ZQPObjectButton::create(ZQModelObjectButton::create("Play"), nullptr);
        button->retain();
        button->setPosition(100.0f, 50.0f);
        bind("b", *button);
    }
    // An image without a picture whose script object is the global "i".
    void makeImage() {
        image = ZQPObjectImage::create(ZQModelObjectImage::create("Logo"), 1.0f, true);
        image->retain();
        bind("i", *image);
    }
    // A text "42" in a font of digits whose script object is the global "t".
    void makeText() {
        std::filesystem::create_directories(folder.file("data/fonts"));
        auto font = ZQModelFont::create();
        ZQModelController::getInstance()->addModel(font);
        ASSERT_TRUE(zqtest::writeDigitFont(font->filePath()));
        auto model = ZQModelObjectLabel::create("Score");
        model->exactAttribute<ZQAttributeStringList>("Font")->setValue(std::to_string(font->id()), true);
        model->exactAttribute<ZQAttributeStringList>("Action")->setValue("kCustomVector", true);
        model->exactAttribute<ZQAttributeString>("Text")->setValue("42", true);
        text = ZQPObjectText::create(model);
        ASSERT_NE(text, nullptr);
        text->retain();
        ASSERT_NE(label(), nullptr);
        bind("t", *text);
    }
    cocos2d::LabelBMFont* label() const {
        return dynamic_cast<cocos2d::LabelBMFont*>(text->getChildByTag(ZQPObjectText::kLabelTag));
    }
    // Lets go of a runtime object; the autorelease pool drops the last reference.
    template <class Node>
    void drop(Node*& node) {
        node->release();
        node = nullptr;
        runFrames(1);
    }

    ZQPObjectButton* button = nullptr;
    ZQPObjectImage* image = nullptr;
    ZQPObjectText* text = nullptr;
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
    drop(button);
    EXPECT_EQ(run("b.rotation()"), "error: null reference");
    EXPECT_EQ(run("b.activate()"), "value: undefined") << "without a receiver activate does nothing";
    EXPECT_EQ(run("[b.position().x, b.position().y]"), "value: [0,0]");
}

// An image's opacity is a factor on its model's, its visibility its own; wrong arguments
// change nothing, and without an image both calls do nothing.
TEST_F(ZQScreenScriptClassesTest, ImageTakesOpacityAndVisibility) {
    makeImage();
    EXPECT_EQ(run("(i.setOpacity(0.25), i.setVisible(false))"), "value: undefined");
    EXPECT_FLOAT_EQ(image->alpha(), 0.25f);
    EXPECT_FALSE(image->isVisible());
    EXPECT_EQ(run("i.setOpacity('a')"), "error: expecting number argument");
    EXPECT_EQ(run("i.setVisible(1)"), "error: expecting boolean argument");
    EXPECT_EQ(run("i.setOpacity(0.5, 1)"), "error: expecting 1 argument - alpha");
    EXPECT_EQ(run("i.setVisible()"), "error: expecting 1 argument - visible");
    EXPECT_FLOAT_EQ(image->alpha(), 0.25f);
    EXPECT_FALSE(image->isVisible());

    drop(image);
    EXPECT_EQ(run("[i.setOpacity(1), i.setVisible(true)]"), "value: [null,null]");
}

// A text's script object sets its label's text byte for byte, its opacity (a factor its
// next update applies) and its place, not scaled; once the text is gone every call is a
// null reference.
TEST_F(ZQScreenScriptClassesTest, LabelSetsTextOpacityAndPlace) {
    makeText();
    EXPECT_EQ(label()->getString(), "42");
    struct Case {
        const char* expression;
        const char* outcome;
    } cases[] = {
        {"t.setText('1907')", "value: undefined"},
        {"t.setText()", "error: expecting 1 argument - text"},
        {"t.setText(5)", "error: expecting string argument"},
        {"(t.setPosition({x: 3, y: 4}), t.position())", "value: {\"x\":3,\"y\":4}"},
        {"t.setPosition(3, 4)", "error: expecting 1 argument - position"},
        {"t.setPosition(3)", "error: expecting Vec2 argument"},
        {"t.position(1)", "error: expecting 0 arguments"},
        {"t.setOpacity(0.25)", "value: undefined"},
        {"t.setOpacity()", "error: expecting 1 argument - alpha"},
        {"t.setOpacity('x')", "error: expecting number argument"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.expression), c.outcome) << c.expression;
    EXPECT_EQ(text->text(), "1907");
    EXPECT_EQ(text->getPosition(), cocos2d::Vec2(3, 4));
    EXPECT_FLOAT_EQ(text->alpha(), 0.25f);
    text->update(0.0f);
    EXPECT_NEAR(label()->getOpacity(), 0.25f * 255.0f, 1.0f) << "the model's full opacity times the factor";

    drop(text);
    for (const char* call : {"t.setText('1')", "t.setOpacity(1)", "t.setPosition({x: 0, y: 0})", "t.position()"})
        EXPECT_EQ(run(call), "error: null reference") << call;
}

}  // namespace
