#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelScreen.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "tests/engine/EngineTestSupport.h"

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
};

}  // namespace zqtest
