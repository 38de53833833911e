#pragma once

#include <stdlib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/UserDefault.h"
#include "screens/ZQPScreenSceneStandIn.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelScreen.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "screens/ZQPScreenUi.h"
#include "services/ZQPSettingsController.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TempFolder.h"

namespace zqtest {

// Screens on a headless engine: models made in code and registered, and the runner and
// navigator back to their first state after each test.
class ZQScreenTestBase : public HeadlessEngineTest {
protected:
    void SetUp() override {
        ZQModelController::getInstance()->clear();
        HeadlessEngineTest::SetUp();
    }
    void TearDown() override {
        ZQPScreenRunner::getInstance()->reset();
        ZQPScreenNavigator::getInstance().reset();
        HeadlessEngineTest::TearDown();
        ZQModelController::getInstance()->clear();
    }

    // A registered ordinary screen model with that key.
    static std::shared_ptr<ZQModelScreen> screenModel(const std::string& key, int closeFrames = 0) {
        auto model = ZQModelScreen::create(key + " screen");
        static_cast<ZQAttributeString*>(model->attribute("Key"))->setValue(key, true);
        static_cast<ZQAttributeInt*>(model->attribute("Close Animation Frames"))->setValue(closeFrames, true);
        ZQModelController::getInstance()->addModel(model);
        return model;
    }

    // A button of the screen at a position, with an action key; it leads to `target`
    // (through the target's "Load") when one is given.
    static std::shared_ptr<ZQModelObjectButton> buttonOn(ZQModelScreen& screen, const std::string& action,
                                                         cocos2d::Vec2 position = cocos2d::Vec2::ZERO,
                                                         const std::shared_ptr<ZQModelScreen>& target = nullptr) {
        auto button = ZQModelObjectButton::create(action.empty() ? "Link" : action);
        static_cast<ZQAttributeString*>(button->attribute("Action"))->setValue(action, true);
        button->setPosition(position);
        if (target) button->port()->connect(target->load(), true);
        screen.addChild(button, true);
        ZQModelController::getInstance()->addModel(button);
        return button;
    }

    // A registered button model of any class, a child of the screen.
    template <class Button>
    static std::shared_ptr<Button> addButton(ZQModelScreen& screen, std::shared_ptr<Button> button) {
        screen.addChild(button, true);
        ZQModelController::getInstance()->addModel(button);
        return button;
    }
};

// UI screens with the player's settings store in a fresh folder and silent sound.
class ZQUiScreenTestBase : public ZQScreenTestBase {
protected:
    void SetUp() override {
        ::setenv("ZQ_USER_DATA_DIR", folder.path().c_str(), 1);
        ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
        ZQScreenTestBase::SetUp();
    }
    void TearDown() override {
        ZQScreenTestBase::TearDown();
        ZQPSettingsController::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        ::unsetenv("ZQ_USER_DATA_DIR");
    }
    ZQPScreenUi* open(const std::shared_ptr<ZQModelScreen>& model) {
        runner->openModel(model);
        return runner->uiScreen();
    }

    TempFolder folder;
    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
};

// A 2D game field for screens laid over it: its screen model, and the powerups it is
// asked to use.
class FieldForTest : public ZQPScreenScene {
public:
    static FieldForTest* create(std::shared_ptr<ZQModelScreen> model) {
        auto* field = new FieldForTest(std::move(model));
        field->autorelease();
        return field;
    }
    void activatePowerup(const std::shared_ptr<ZQModelAssetPowerup>& powerup, bool aboveCharacter) override {
        activated.push_back({powerup, aboveCharacter});
    }

    std::vector<std::pair<std::shared_ptr<ZQModelAssetPowerup>, bool>> activated;

private:
    using ZQPScreenScene::ZQPScreenScene;
};

}  // namespace zqtest
