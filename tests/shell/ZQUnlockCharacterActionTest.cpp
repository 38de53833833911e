// A "kUnlockCharacter" button on a screen without a character selector: it shows while a
// locked character is within the player's coins, and a press buys one of those with the
// global coins, unlocks and selects it and saves, so that the purchase outlasts the run;
// the button then shows only if another one is still affordable. With none affordable a
// press shows the game's not-enough-currency text and changes nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/UserDefault.h"
#include "game2d/ZQPObjectButton.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "platform/ZQQuestion.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelGeneralSettings.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"
#include "tests/shell/ZQScreenTestBase.h"
#include "tests/support/ZQWorldBuilder.h"

namespace {

namespace world = zqtest::world;

struct Offer {
    const char* what;
    std::vector<float> prices;  // of the locked characters after the free one
    int coins;
    bool shownBefore, shownAfter;
    bool buys;  // one of them
};

class ZQUnlockCharacterActionTest : public zqtest::ZQUiScreenTestBase {
protected:
    void SetUp() override {
        ZQUiScreenTestBase::SetUp();
        ZQScoreStore::getInstance().clearAll();
        ZQPSettingsController::Hooks hooks;
        hooks.isDataLoaded = [] { return true; };
        ZQPSettingsController::setHooks(hooks);
        zqSetQuestionAnswerer([this](const std::string& message) {
            shown.push_back(message);
            return std::optional<bool>();
        });
    }
    void TearDown() override {
        zqSetQuestionAnswerer(nullptr);
        ZQPSettingsController::setHooks({});
        ZQScoreStore::getInstance().clearAll();
        ZQUiScreenTestBase::TearDown();
    }
    static void addCharacter(const std::string& name, const std::string& method, float price) {
        auto model = ZQModelAssetCharacter::create(name);
        world::set<ZQAttributeStringList>(*model, "Purchase Method", method);
        world::set<ZQAttributeFloat>(*model, "Price", price);
        ZQModelController::getInstance()->addModel(model);
    }
    static ZQPSettingsController* settings() { return ZQPSettingsController::getInstance(); }
    static int coins() { return ZQScoreStore::getInstance().entry("").coins.total; }

    std::vector<std::string> shown;
};

TEST_F(ZQUnlockCharacterActionTest, TheButtonBuysAnAffordableCharacterAndShowsWhileThereIsOne) {
    const Offer offers[] = {
        {"the one the coins pay for", {100.0f}, 150, true, false, true},
        {"one of two, the other still affordable", {100.0f, 40.0f}, 150, true, true, true},
        {"all too dear", {200.0f}, 150, false, false, false},
    };
    for (const Offer& offer : offers) {
        SCOPED_TRACE(offer.what);
        TearDown();
        SetUp();
        addCharacter("Runner", "kFree", 0.0f);
        for (size_t i = 0; i < offer.prices.size(); ++i)
            addCharacter("Hero " + std::to_string(i), "kInGameCurrency", offer.prices[i]);
        settings()->unlock(0);
        settings()->setSelectedCharacter(0);
        ZQScoreStore::getInstance().entry("").coins.total = offer.coins;
        auto shop = screenModel("Shop");
        buttonOn(*shop, "kUnlockCharacter");
        ZQPScreenUi* screen = open(shop);
        ASSERT_NE(screen, nullptr);
        runFrames(1);
        ZQPObjectButton* button = screen->findButtonByAction("kUnlockCharacter");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isVisible(), offer.shownBefore);

        button->activate();
        runFrames(1);
        EXPECT_EQ(button->isVisible(), offer.shownAfter);
        int bought = -1;
        for (size_t i = 0; i < offer.prices.size(); ++i)
            if (settings()->isUnlocked(static_cast<unsigned>(i + 1))) {
                EXPECT_EQ(bought, -1) << "a single character per press";
                bought = static_cast<int>(i + 1);
            }
        if (!offer.buys) {
            EXPECT_EQ(bought, -1);
            EXPECT_EQ(settings()->getSelectedCharacter(), 0);
            EXPECT_EQ(coins(), offer.coins);
            EXPECT_EQ(shown, std::vector<std::string>{ZQModelGeneralSettings::getInstance()->notEnoughCurrencyText()});
            continue;
        }
        ASSERT_NE(bought, -1);
        const int paid = static_cast<int>(offer.prices[static_cast<size_t>(bought - 1)]);
        EXPECT_EQ(settings()->getSelectedCharacter(), bought);
        EXPECT_EQ(coins(), offer.coins - paid);
        EXPECT_TRUE(shown.empty());

        // What the next start of the player reads back.
        ZQPSettingsController::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        ZQScoreStore::getInstance() = ZQScoreStore();
        settings()->load();
        EXPECT_TRUE(settings()->isUnlocked(static_cast<unsigned>(bought))) << "the unlock was saved";
        EXPECT_EQ(settings()->getSelectedCharacter(), bought);
        EXPECT_EQ(coins(), offer.coins - paid);
    }
}

}  // namespace
