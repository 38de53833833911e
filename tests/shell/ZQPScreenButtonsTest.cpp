// Where a screen's button presses go, and that no press can leave a screen closing for
// good: a press that leads nowhere plays no closing animation, powerup buttons use their
// powerup on a running game field, purchase buttons buy by their "Purchase Method".
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "game2d/ZQPObjectButton.h"
#include "game2d/ZQPObjectButtonPurchase.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelObjectButtonPowerup.h"
#include "schema/ZQModelObjectButtonPurchase.h"
#include "schema/ZQModelScreenStart.h"
#include "services/ZQScoreStore.h"
#include "tests/shell/ZQScreenTestBase.h"

namespace {

// The cast gives null both for a name the model lacks and for an attribute of another type, so one
// check catches a misspelt name and a wrong helper. ASSERT_NE returns from this helper alone: the
// calling test is marked failed but runs on with the attribute unset.
void setText(ZQModel& model, const char* name, const std::string& value) {
    auto* attribute = dynamic_cast<ZQAttributeString*>(model.attribute(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

void setNumber(ZQModel& model, const char* name, float value) {
    auto* attribute = dynamic_cast<ZQAttributeFloat*>(model.attribute(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

void setFlag(ZQModel& model, const char* name, bool value) {
    auto* attribute = dynamic_cast<ZQAttributeBool*>(model.attribute(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

class ZQPScreenButtonsTest : public zqtest::ZQUiScreenTestBase {
protected:
    // The score store is one instance shared by all tests in the process. It is emptied on both
    // sides of a test, so that coins and lock flags neither come in from an earlier test nor stay
    // for a later one.
    void SetUp() override {
        ZQUiScreenTestBase::SetUp();
        ZQScoreStore::getInstance().clearAll();
    }
    void TearDown() override {
        ZQScoreStore::getInstance().clearAll();
        ZQUiScreenTestBase::TearDown();
    }

    // Registered because the tests give a button its powerup as an id written as text, not as a
    // pointer. Each row makes a new one, since the model controller is cleared at the row's end.
    static std::shared_ptr<ZQModelAssetPowerup> registeredPowerup() {
        auto powerup = ZQModelAssetPowerup::create();
        ZQModelController::getInstance()->addModel(powerup);
        return powerup;
    }
    static int inventory(const std::shared_ptr<ZQModelAssetPowerup>& powerup) {
        return ZQPSettingsController::getInstance()->inventoryCount(powerup);
    }
    // Null for no button as well as for several, so a caller's single null check also proves that
    // the press goes to the one button meant.
    ZQPObjectButton* onlyButton(ZQPScreen& screen) {
        std::vector<ZQPObjectButton*> buttons = screen.buttons();
        return buttons.size() == 1 ? buttons.front() : nullptr;
    }
};

// Presses that lead nowhere, each on a screen with a closing animation beside a button
// that leads to a target screen: by default the press is that of the screen's other button.
struct NowhereCase {
    const char* description;
    // Null when the case presses the screen itself; the menu then has only the link to the target.
    std::function<void(ZQModelScreen& screen)> addButton;
    // Null when the case is a button's press; the test then activates every button but the link.
    std::function<void(ZQPScreenUi& screen)> press;
};

// A start screen model: registered, but not a model the screen runner opens.
std::shared_ptr<ZQModelScreenStart> registeredStartScreen() {
    auto start = ZQModelScreenStart::create();
    ZQModelController::getInstance()->addModel(start);
    return start;
}

TEST_F(ZQPScreenButtonsTest, APressThatLeadsNowhereLeavesTheScreenUsable) {
    const NowhereCase cases[] = {
        {"a button without a link", [](ZQModelScreen& screen) { buttonOn(screen, "", cocos2d::Vec2(0, 0)); }, nullptr},
        {"a link to a model the runner does not open",
         [](ZQModelScreen& screen) {
             // The port is connected by hand to the start screen's load, so this button does have
             // a link, and the press has to fail on where it leads, not on a missing connection.
             buttonOn(screen, "", cocos2d::Vec2(0, 0))->port()->connect(registeredStartScreen()->load(), true);
         },
         nullptr},
        {"a pause button with no 3D scene running",
         [](ZQModelScreen& screen) { buttonOn(screen, "kPauseButton", cocos2d::Vec2(0, 0), screenModel("Pause")); },
         nullptr},
        {"a back button on the first screen", [](ZQModelScreen& screen) { buttonOn(screen, "kBackButton"); }, nullptr},
        {"a powerup button", [](ZQModelScreen& screen) { addButton(screen, ZQModelObjectButtonPowerup::create()); },
         nullptr},
        {"a purchase button", [](ZQModelScreen& screen) { addButton(screen, ZQModelObjectButtonPurchase::create()); },
         nullptr},
        {"the back key on the first screen", nullptr, [](ZQPScreenUi& screen) { screen.keyBackClicked(); }},
        {"opening a model the runner does not open", nullptr,
         [](ZQPScreenUi& screen) { screen.runAfterExitAnimation(registeredStartScreen(), 2); }},
    };
    for (const NowhereCase& row : cases) {
        SCOPED_TRACE(row.description);
        auto target = screenModel("Target");
        auto menu = screenModel("Menu", 15);
        // The name tells the link from the button under test in the loop below, which thus needs
        // no fixed order of the screen's buttons.
        buttonOn(*menu, "", cocos2d::Vec2(0, 200), target)->setName("To Target");
        if (row.addButton) row.addButton(*menu);
        ZQPScreenUi* screen = open(menu);
        runFrames(1);
        ZQPObjectButton* link = nullptr;
        for (ZQPObjectButton* button : screen->buttons()) {
            if (button->buttonModel()->name() == "To Target") {
                link = button;
            } else if (!row.press) {
                button->activate();
            }
        }
        ASSERT_NE(link, nullptr);
        if (row.press) row.press(*screen);

        // Not closing right after the press is only half the proof. The link must then still start
        // the closing and reach the target, which a screen that had stopped taking presses would
        // not do.
        EXPECT_NE(screen->phase(), ZQPScreen::kPhaseClosing);
        link->activate();
        EXPECT_EQ(screen->phase(), ZQPScreen::kPhaseClosing);
        // Enough frames for the closing animation to end and the target to be opened; the phase
        // alone would not show that the closing ever finishes.
        runFrames(40);
        EXPECT_EQ(runner->uiScreen()->screenModel(), target);
        // The next row builds screens of the same names, so neither open screens nor registered
        // models may remain. The runner is reset before the models are cleared.
        runner->reset();
        ZQModelController::getInstance()->clear();
    }
}

struct PowerupCase {
    const char* description;
    bool onGameField;
    bool unlimitedUse;
    int inventoryBefore;
    // Whether the field is told to activate the powerup. This is apart from the count: the
    // unlimited row activates it with 0 units and stays at 0, not -1.
    bool used;
    int inventoryAfter;
};

const PowerupCase kPowerupCases[] = {
    {"on a game field one unit is used", true, false, 2, true, 1},
    {"without units nothing is used", true, false, 0, false, 0},
    {"an unlimited button uses it without units", true, true, 0, true, 0},
    {"with no game field nothing is used", false, false, 2, false, 2},
};

TEST_F(ZQPScreenButtonsTest, APowerupButtonUsesItsPowerupOnAGameFieldAndStartsItsRefill) {
    for (const PowerupCase& row : kPowerupCases) {
        SCOPED_TRACE(row.description);
        auto powerup = registeredPowerup();
        auto hud = screenModel("Hud", 15);
        auto model = addButton(*hud, ZQModelObjectButtonPowerup::create());
        setText(*model, "Powerup Selection", std::to_string(powerup->id()));
        setText(*model, "Layering", "kAboveCharacter");
        setFlag(*model, "Unlimited Use", row.unlimitedUse);
        setNumber(*model, "Refill Timeout", 10.0f);
        // Above every count the rows end with (0 to 2), so a refill is due in each row, also in
        // those where nothing is used.
        setNumber(*model, "Max Refill", 5.0f);
        ZQPSettingsController* settings = ZQPSettingsController::getInstance();
        settings->setInventoryCount(powerup, row.inventoryBefore);

        // The HUD is laid over a game field, which the running scene holds as its screen.
        zqtest::FieldForTest* field = nullptr;
        ZQPScreenUi* screen = nullptr;
        if (row.onGameField) {
            field = zqtest::FieldForTest::create(screenModel("World"));
            screen = ZQPScreenUi::create(hud);
            ASSERT_TRUE(screen->init());
            field->addChild(screen);
            cocos2d::Scene* scene = cocos2d::Scene::create();
            scene->addChild(field, 0, ZQPScreen::kScreenTag);
            director->replaceScene(scene);
        } else {
            screen = open(hud);
        }
        // The director swaps in a replaced scene only at the next frame. Without this one the
        // button would be pressed while the earlier scene still runs, and no game field would be
        // found.
        runFrames(1);
        ZQPObjectButton* button = onlyButton(*screen);
        ASSERT_NE(button, nullptr);
        button->activate();

        if (field) {
            // Asserted, not just expected, since the lines below read the first activation and
            // must not do so on an empty list.
            ASSERT_EQ(field->activated.size(), row.used ? 1u : 0u);
            if (row.used) {
                EXPECT_EQ(field->activated[0].first, powerup);
                EXPECT_TRUE(field->activated[0].second);  // "Layering" above the characters
            }
        }
        EXPECT_EQ(inventory(powerup), row.inventoryAfter);
        EXPECT_NE(screen->phase(), ZQPScreen::kPhaseClosing);
        // After every use the powerup refills, below its "Max Refill".
        ASSERT_EQ(settings->refillTimers().count(static_cast<unsigned>(powerup->id())), 1u);
        // The "Refill Timeout" of 10 set above becomes an interval of 600, a factor of 60.
        EXPECT_EQ(settings->refillTimers().at(static_cast<unsigned>(powerup->id())).interval, 600);

        runner->reset();
        // The empty scene takes the place of the one holding the field and its HUD, and the frame
        // makes the swap happen. Only then do the settings controller and the models go; field,
        // screen and button must not be used after this.
        director->replaceScene(cocos2d::Scene::create());
        runFrames(1);
        ZQPSettingsController::destroyInstance();
        ZQModelController::getInstance()->clear();
    }
}

struct PurchaseCase {
    const char* description;
    const char* method;
    const char* type;
    const char* storeIdentifier;
    const char* oneTime;
    // Taken from the coins only when they cover it: 100 - 30 leaves 70, 40 is too few for 50, and
    // exactly 10 is enough for 10.
    float price;
    int coinsBefore;
    int inventoryAfter;  // bought 3 on top of 1
    int coinsAfter;
    bool adsRemoved;
    bool offeredAfter;  // the button is still shown and enabled
};

const PurchaseCase kPurchaseCases[] = {
    {"coins buy units", "kInGameCurrency", "kPurchasePowerup", "", "kDefault", 30.0f, 100, 4, 70, false, true},
    {"too few coins buy nothing", "kInGameCurrency", "kPurchasePowerup", "", "kDefault", 50.0f, 40, 1, 40, false, true},
    {"the store buys units", "kInAppPurchase", "kPurchasePowerup", "gems", "kDefault", 0.0f, 0, 4, 0, false, true},
    {"no store identifier buys nothing", "kInAppPurchase", "kPurchasePowerup", "", "kDefault", 0.0f, 0, 1, 0, false,
     true},
    {"no rewarded video on the desktop buys nothing", "kRewardedVideos", "kPurchasePowerup", "", "kDefault", 0.0f, 0,
     1, 0, false, true},
    {"the store removes the ads", "kInAppPurchase", "kPurchaseRemoveAds", "noads", "kDefault", 0.0f, 0, 1, 0, true,
     false},
    {"a one-time purchase goes once bought", "kInGameCurrency", "kPurchasePowerup", "", "kPerGamePurchase", 10.0f, 10,
     4, 0, false, false},
};

// Every row sets all the attributes and checks all the outcomes, so a row also shows what its
// purchase must leave alone: removing the ads keeps the inventory at 1, though a powerup and a
// quantity of 3 are set.
TEST_F(ZQPScreenButtonsTest, APurchaseButtonBuysByItsMethod) {
    for (const PurchaseCase& row : kPurchaseCases) {
        SCOPED_TRACE(row.description);
        auto powerup = registeredPowerup();
        auto shop = screenModel("Shop", 15);
        auto model = addButton(*shop, ZQModelObjectButtonPurchase::create("Gem Pack"));
        setText(*model, "Powerup Selection", std::to_string(powerup->id()));
        setText(*model, "Purchase Method", row.method);
        setText(*model, "Type", row.type);
        setText(*model, "Store Identifier", row.storeIdentifier);
        setText(*model, "One Time Purchase", row.oneTime);
        setNumber(*model, "Price", row.price);
        setNumber(*model, "Quantity", 3.0f);
        ZQPSettingsController::getInstance()->setInventoryCount(powerup, 1);
        // The key is the name given to the button model above; the two must stay the same. Both
        // calls here return references, so the assignments write into the store itself.
        ZQScoreStore::getInstance().lockFlag("Gem Pack") = 1;  // offered
        ZQScoreStore::getInstance().entry("").coins.total = row.coinsBefore;

        ZQPScreenUi* screen = open(shop);
        runFrames(1);
        ZQPObjectButton* button = onlyButton(*screen);
        ASSERT_NE(button, nullptr);
        button->activate();
        runFrames(1);

        EXPECT_EQ(inventory(powerup), row.inventoryAfter);
        EXPECT_EQ(ZQScoreStore::getInstance().entry("").coins.total, row.coinsAfter);
        EXPECT_EQ(ZQPSettingsController::getInstance()->isAdsRemoved(), row.adsRemoved);
        // A button that is hidden or disabled, either one, counts as no longer offered.
        EXPECT_EQ(button->isVisible() && button->isEnabled(), row.offeredAfter);
        EXPECT_NE(screen->phase(), ZQPScreen::kPhaseClosing);

        runner->reset();
        // The ads removed in one row must be back for the next, which expects them not removed,
        // and the rows share the name "Gem Pack", so its lock flag and the coins have to go too.
        ZQPSettingsController::destroyInstance();
        ZQScoreStore::getInstance().clearAll();
        ZQModelController::getInstance()->clear();
    }
}

// The completion is called directly, with no press before it. The button must compare the product
// with its own "Store Identifier": "gems" is ignored, and "noads" on the same button then removes
// the ads, which shows that the first call was refused for its product and not for a button set up
// wrongly.
TEST_F(ZQPScreenButtonsTest, AStoreCompletionForAnotherProductChangesNothing) {
    auto shop = screenModel("Shop");
    auto model = addButton(*shop, ZQModelObjectButtonPurchase::create("No Ads"));
    setText(*model, "Type", "kPurchaseRemoveAds");
    setText(*model, "Purchase Method", "kInAppPurchase");
    setText(*model, "Store Identifier", "noads");
    ZQPScreenUi* screen = open(shop);
    // Null when there is not exactly one button or when it is of another class; the check below
    // covers both.
    auto* button = dynamic_cast<ZQPObjectButtonPurchase*>(onlyButton(*screen));
    ASSERT_NE(button, nullptr);
    button->purchaseDidComplete("gems");
    EXPECT_FALSE(ZQPSettingsController::getInstance()->isAdsRemoved());
    button->purchaseDidComplete("noads");
    EXPECT_TRUE(ZQPSettingsController::getInstance()->isAdsRemoved());
}

}  // namespace
