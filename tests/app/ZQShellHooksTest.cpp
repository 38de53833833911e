// What the shell hooks tell the settings store about the game data: the powerup stocks
// that "Max Refill" sets, read as whole numbers whatever the data holds.
#include "app/ZQShellHooks.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <cmath>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/GLView.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelObjectButtonPowerup.h"
#include "schema/ZQModelScreen.h"
#include "script/ZQScriptHooks.h"
#include "services/ZQPSettingsController.h"
#include "tests/engine/TempFolder.h"

namespace {

// Checks the installed shell hooks from the receiving side, through the singletons that use them.
// One test builds a button, its screen and a powerup for each row, loads the inventory and reads
// the stock back; the other asks the close hook while a headless view is opened, ended and purged.
// The singletons outlive a test, so TearDown has to drop what each test left in them.
class ZQShellHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("ZQ_USER_DATA_DIR", folder.path().c_str(), 1);
        zqInstallShellHooks();
    }
    void TearDown() override {
        ZQPSettingsController::destroyInstance();
        ZQPSettingsController::setHooks({});
        cocos2d::UserDefault::destroyInstance();
        ZQModelController::getInstance()->clear();
        ::unsetenv("ZQ_USER_DATA_DIR");
    }

    // As a fixture member it is destroyed after TearDown, so the folder outlives the settings and
    // user defaults dropped there.
    zqtest::TempFolder folder;
};

TEST_F(ZQShellHooksTest, APowerupButtonsMaxRefillStocksItsPowerupInWholeUnits) {
    struct Row {
        float maxRefill;
        int stock;  // 0: the powerup is not stocked
    };
    // Fractions are cut, not rounded: 2.9 gives 2 and 0.5 gives 0. 3.0e9 and infinity exceed an
    // int and stop at INT_MAX, while NaN and negatives count as no stock.
    for (const Row& row : {Row{2.9f, 2}, Row{3.0e9f, INT_MAX}, Row{INFINITY, INT_MAX}, Row{NAN, 0}, Row{-3.0e9f, 0},
                           Row{0.5f, 0}}) {
        SCOPED_TRACE(row.maxRefill);
        ZQModelController* controller = ZQModelController::getInstance();
        auto powerup = ZQModelAssetPowerup::create();
        auto screen = ZQModelScreen::create("Hud");
        auto button = ZQModelObjectButtonPowerup::create();
        // The three pointers differ in type, so the list must name its element type.
        for (const std::shared_ptr<ZQModel>& model : std::initializer_list<std::shared_ptr<ZQModel>>{powerup, screen, button})
            controller->addModel(model);
        screen->addChild(button, true);
        button->exactAttribute<ZQAttributeStringList>("Powerup Selection")->setValue(std::to_string(powerup->id()), true);
        button->exactAttribute<ZQAttributeFloat>("Max Refill")->setValue(row.maxRefill, true);

        ZQPSettingsController* settings = ZQPSettingsController::getInstance();
        settings->loadInventoryMap();
        EXPECT_EQ(settings->inventoryCount(powerup), row.stock);
        // Rows share these singletons; without this, a stock of INT_MAX could still be there when
        // the NaN row expects 0.
        ZQPSettingsController::destroyInstance();
        controller->clear();
    }
}

}  // namespace

namespace {

// A script that keeps the main loop busy learns from the shell that the player is to close.
TEST_F(ZQShellHooksTest, ScriptsHearOfARequestToCloseFromTheView) {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->setOpenGLView(cocos2d::GLView::createHeadless("test", cocos2d::Rect(0, 0, 480, 320)));
    // Fetched once and asked three times, so each answer has to come from the view's state at that
    // call.
    const auto& closeRequested = ZQScriptHooks::get().closeRequested;
    ASSERT_TRUE(closeRequested);
    EXPECT_FALSE(closeRequested());
    director->getOpenGLView()->end();
    EXPECT_TRUE(closeRequested());
    director->purgeDirector();
    EXPECT_FALSE(closeRequested()) << "no view, nothing to close";
}

}  // namespace
