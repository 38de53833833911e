// What scripts reach of the UI screens the player shows, joined as at launch by the shell
// hooks: a screen built before any script ran answers find with its objects, and a 3D
// scene's pushNavigation presses a button of the screen shown over it only by its name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ZQShellHooks.h"
#include "engine/base/UserDefault.h"
#include "game2d/ZQPObjectButton.h"
#include "game2d/ZQPScriptHolder.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQScene3DHooks.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreen.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "screens/ZQPScreenUi.h"
#include "script/ZQJsEngine.h"
#include "script/ZQScriptController.h"
#include "script/ZQScriptHooks.h"
#include "services/ZQPSettingsController.h"
#include "tests/script/ZQScriptTestBase.h"

namespace {

// A screen "Hud" with two buttons that do nothing else ("Fire", "Spare"), a back button
// "Back", an image "Logo" and a text "Title"; the player's store in the test's folder and
// silent sound.
class ZQScriptScreensTest : public zqtest::ScriptTest {
protected:
    void SetUp() override {
        ZQModelController::getInstance()->clear();
        // Whatever ran before in this process may have left a host behind.
        ZQScriptController::destroyInstance();
        ScriptTest::SetUp();
        ::setenv("ZQ_USER_DATA_DIR", folder.path().c_str(), 1);
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
        zqInstallShellHooks();
        hud = ZQModelScreen::create("Hud");
        static_cast<ZQAttributeString*>(hud->attribute("Key"))->setValue("Hud", true);
        add(hud);
        for (const auto& [name, action] : {std::pair{"Fire", "kNoAction"}, std::pair{"Back", "kBackButton"},
                                           std::pair{"Spare", "kNoAction"}}) {
            auto button = ZQModelObjectButton::create(name);
            static_cast<ZQAttributeString*>(button->attribute("Action"))->setValue(action, true);
            child(button);
        }
        child(ZQModelObjectImage::create("Logo"));
        child(ZQModelObjectLabel::create("Title"));
    }
    void TearDown() override {
        ZQPScreenRunner::getInstance()->reset();
        ZQPScreenNavigator::getInstance().reset();
        ScriptTest::TearDown();
        ZQPScriptHolder::setHooks({});
        ZQScriptHooks::set({});
        ZQScene3DHooks::set({});
        ZQPSettingsController::destroyInstance();
        ZQPSettingsController::setHooks({});
        cocos2d::UserDefault::destroyInstance();
        ::unsetenv("ZQ_USER_DATA_DIR");
        ::unsetenv("ZQ_AUDIO_BACKEND");
    }

    static void add(const std::shared_ptr<ZQModel>& model) { ZQModelController::getInstance()->addModel(model); }
    void child(const std::shared_ptr<ZQModel>& model) {
        hud->addChild(model, true);
        add(model);
    }
    // The script object as a global of that name.
    void global(const char* name, JSObject* object) {
        ASSERT_NE(object, nullptr) << name;
        JSContext* cx = host()->getContext();
        JS::RootedObject globalObject(cx, host()->getGlobal());
        JS::RootedValue value(cx, JS::ObjectValue(*object));
        ASSERT_TRUE(JS_SetProperty(cx, globalObject, name, value));
    }

    std::shared_ptr<ZQModelScreen> hud;
    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
};

// Buttons, images and texts built while no script host runs hold no script object; a host
// started later gives them theirs. Whether the screen started a host of its own while it was
// built or not, one ended after it stands for a first run's host that starts only when a
// script first needs it.
TEST_F(ZQScriptScreensTest, AScreenBuiltBeforeTheHostStartsAnswersFind) {
    ASSERT_NE(runner->openModel(hud), nullptr);
    runFrames(1);
    ZQScriptController::destroyInstance();
    const std::vector<ZQPObjectButton*> buttons = runner->uiScreen()->buttons();
    ASSERT_EQ(buttons.size(), 3u);
    for (const ZQPObjectButton* button : buttons) EXPECT_EQ(button->scriptObject(), nullptr);

    host();
    global("ui", runner->uiScreen()->scriptObject());
    EXPECT_EQ(run("[ui.find('Fire')[0] instanceof Button, ui.find('Logo')[0] instanceof Image,"
                  " ui.find('Title')[0] instanceof Label, ui.find('Nobody').length]"),
              "value: [true,true,true,0]");
    // The objects are the ones the screen shows: a move reaches the button.
    EXPECT_EQ(run("(ui.find('Fire')[0].setPosition({x: 3, y: 2}), ui.find('Fire')[0].position().x)"), "value: 3");
}

// The scene presses the shown screen's button of that name, among those that do nothing
// else first, then among its back buttons; a name no button has presses nothing, not even
// the back button.
TEST_F(ZQScriptScreensTest, PushNavigationPressesOnlyTheButtonOfThatName) {
    auto world = ZQModelScene::create("World");
    add(world);
    ASSERT_EQ(runner->openModel(world), world);
    runFrames(1);
    ASSERT_NE(runner->openModel(hud), nullptr);
    runFrames(1);
    ASSERT_NE(runner->scene3D(), nullptr);
    global("scene", runner->scene3D()->getJsObject());
    global("ui", runner->uiScreen()->scriptObject());
    ASSERT_EQ(run("(pressed = [], ['Fire', 'Back', 'Spare'].forEach(function (name) {"
                  " ui.find(name)[0].onClick = function () { pressed.push(name); }; }), 0)"),
              "value: 0");
    EXPECT_EQ(run("(scene.pushNavigation('Nope'), scene.pushNavigation(''), pressed)"), "value: []");
    EXPECT_EQ(run("(scene.pushNavigation('Fire'), pressed)"), "value: [\"Fire\"]");
    EXPECT_EQ(run("(scene.pushNavigation('Back'), pressed)"), "value: [\"Fire\",\"Back\"]");
}

}  // namespace
