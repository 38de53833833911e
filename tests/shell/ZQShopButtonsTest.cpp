// The shop's buttons and controls on UI screens: character unlock buttons and their unlock
// flow, lock buttons and the lock-flag registry, switches, link buttons, powerup counts and
// timers, the character selector's drag and taps, swipes, and event observers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "engine/2d/LabelBMFont.h"
#include "engine/2d/Scene.h"
#include "engine/base/Touch.h"
#include "game2d/ZQPObjectButton.h"
#include "game2d/ZQPObjectButtonLinks.h"
#include "game2d/ZQPObjectButtonLock.h"
#include "game2d/ZQPObjectButtonPowerup.h"
#include "game2d/ZQPObjectButtonUnlockCharacter.h"
#include "game2d/ZQPObjectCharacterSelector.h"
#include "game2d/ZQPObjectSwipeControl.h"
#include "game2d/ZQSwitchStates.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeUInt.h"
#include "platform/ZQMonotonicClock.h"
#include "platform/ZQQuestion.h"
#include "platform/ZQWebAddress.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelObjectButtonCharacterUnlock.h"
#include "schema/ZQModelObjectButtonFacebook.h"
#include "schema/ZQModelObjectButtonPowerup.h"
#include "schema/ZQModelObjectButtonSwitch.h"
#include "schema/ZQModelObjectButtonUrl.h"
#include "schema/ZQModelObjectCharacterSelector.h"
#include "schema/ZQModelObjectEventObserver.h"
#include "schema/ZQModelObjectLockButton.h"
#include "schema/ZQModelObjectSwipeControl.h"
#include "screens/ZQPObjectEventObserver.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQPurchaseController.h"
#include "services/ZQScoreStore.h"
#include "tests/shell/ZQScreenTestBase.h"

namespace {

void shopText(ZQModel& model, const char* name, const std::string& value) {
    auto* attribute = dynamic_cast<ZQAttributeString*>(model.attribute(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

void shopNumber(ZQModel& model, const char* name, float value) {
    auto* attribute = dynamic_cast<ZQAttributeFloat*>(model.attribute(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

void shopFlag(ZQModel& model, const char* name, bool value) {
    auto* attribute = dynamic_cast<ZQAttributeBool*>(model.attribute(name));
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

class ZQShopButtonsTest : public zqtest::ZQUiScreenTestBase {
protected:
    void SetUp() override {
        ZQUiScreenTestBase::SetUp();
        ZQScoreStore::getInstance().clearAll();
        ZQSwitchStates::clear();
        zqSetLogSink([this](const std::string& line) { log.push_back(line); });
        // No browser starts and no box appears: what would be opened or shown is kept.
        useStandInOpener();
        zqSetQuestionAnswerer([this](const std::string& message) {
            shown.push_back(message);
            return std::optional<bool>();
        });
    }
    void TearDown() override {
        zqSetQuestionAnswerer(nullptr);
        zqSetWebAddressLauncher(nullptr);
        zqSetLogSink(nullptr);
        zqSetMonotonicClockSource(nullptr);
        ZQSwitchStates::clear();
        ZQScoreStore::getInstance().clearAll();
        ZQUiScreenTestBase::TearDown();
    }

    // A registered character with its price and purchase method, in the list's order.
    static std::shared_ptr<ZQModelAssetCharacter> character(const std::string& name, const std::string& method,
                                                            float price, const std::string& product = "",
                                                            const std::string& webLink = "") {
        auto model = ZQModelAssetCharacter::create(name);
        shopText(*model, "Purchase Method", method);
        shopNumber(*model, "Price", price);
        shopText(*model, "Store Identifier", product);
        shopText(*model, "Web Link", webLink);
        ZQModelController::getInstance()->addModel(model);
        return model;
    }
    void useStandInOpener() {
        zqSetWebAddressLauncher([this](const std::string& address) {
            opened.push_back(address);
            return browserTakes;
        });
    }
    static void setCoins(int coins) { ZQScoreStore::getInstance().entry("").coins.total = coins; }
    static int coins() { return ZQScoreStore::getInstance().entry("").coins.total; }
    static ZQPSettingsController* settings() { return ZQPSettingsController::getInstance(); }
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    template <class Button>
    Button* onlyButtonOf(ZQPScreen& screen) {
        std::vector<ZQPObjectButton*> buttons = screen.buttons();
        return buttons.size() == 1 ? dynamic_cast<Button*>(buttons.front()) : nullptr;
    }
    ZQPObjectButtonUnlockCharacter* unlockButtonFor(const std::shared_ptr<ZQModelAssetCharacter>& hero) {
        auto shop = screenModel("Heroes");
        auto model = addButton(*shop, ZQModelObjectButtonCharacterUnlock::create("Unlock"));
        shopText(*model, "Character", std::to_string(hero->id()));
        ZQPScreenUi* screen = open(shop);
        runFrames(1);
        return screen ? onlyButtonOf<ZQPObjectButtonUnlockCharacter>(*screen) : nullptr;
    }

    // Between the rows of a table: no screen, no store, no models, nothing kept.
    void nextRow() {
        runner->reset();
        ZQPSettingsController::destroyInstance();
        ZQModelController::getInstance()->clear();
        log.clear();
        opened.clear();
        shown.clear();
    }

    std::vector<std::string> log;
    std::vector<std::string> opened;  // web addresses handed to the browser
    bool browserTakes = true;
    std::vector<std::string> shown;  // messages shown to the player
};

const char* const kNotEnoughText = "Sorry, you don't have enough currency!";

// The coin road of the unlock flow: a price the coins cover unlocks and selects the
// character and takes the coins; one cent more is refused with its log line and the
// not-enough-currency text shown to the player.
TEST_F(ZQShopButtonsTest, AnUnlockButtonPaysWithCoinsWhenTheyCoverThePrice) {
    struct Case {
        const char* description;
        int coinsBefore;
        float price;
        bool unlocked;
        int coinsAfter;
    } cases[] = {{"exactly enough", 100, 100.0f, true, 0}, {"one coin short", 100, 101.0f, false, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        character("Free", "kFree", 0.0f);
        auto hero = character("Knight", "kInGameCurrency", c.price);
        settings()->unlock(0);
        setCoins(c.coinsBefore);
        ZQPObjectButtonUnlockCharacter* button = unlockButtonFor(hero);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->unlockState(), ZQPObjectButtonUnlockCharacter::kLocked);
        button->activate();
        runFrames(1);
        EXPECT_EQ(settings()->isUnlocked(1), c.unlocked);
        EXPECT_EQ(settings()->getSelectedCharacter(), c.unlocked ? 1 : 0);
        EXPECT_EQ(coins(), c.coinsAfter);
        EXPECT_EQ(logged("not enought coins to unlock"), !c.unlocked);
        EXPECT_EQ(shown, c.unlocked ? std::vector<std::string>() : std::vector<std::string>{kNotEnoughText});
        EXPECT_EQ(button->unlockState(),
                  c.unlocked ? ZQPObjectButtonUnlockCharacter::kSelected : ZQPObjectButtonUnlockCharacter::kLocked);
        nextRow();
    }
}

// A web-link character is the reward for following its link, which no one can check: it
// unlocks and is selected exactly ten updates after the press, whatever became of the link.
// Only http and https addresses reach the desktop's opener; an opener that is not there or
// does not take the address unlocks the character all the same.
TEST_F(ZQShopButtonsTest, AWebLinkCharacterUnlocksTenUpdatesAfterThePressWhateverTheLink) {
    enum class Opener { kTakes, kRefuses, kMissing };
    struct Case {
        const char* description;
        const char* link;
        Opener opener;
        std::vector<std::string> opened;
    } cases[] = {
        {"an http address", "http://example.org/bard", Opener::kTakes, {"http://example.org/bard"}},
        {"an https address", "https://example.org/bard", Opener::kTakes, {"https://example.org/bard"}},
        {"an address without its scheme", "www.example.org/bard", Opener::kTakes, {}},
        {"a store link", "market://details?id=org.example.bard", Opener::kTakes, {}},
        {"no link", "", Opener::kTakes, {}},
        {"the opener does not take it", "https://example.org/bard", Opener::kRefuses, {"https://example.org/bard"}},
        {"no opener on the machine", "https://example.org/bard", Opener::kMissing, {}},
    };
    const std::string path = ::getenv("PATH") ? ::getenv("PATH") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        character("Free", "kFree", 0.0f);
        auto hero = character("Bard", "kWebLink", 0.0f, "", c.link);
        browserTakes = c.opener == Opener::kTakes;
        useStandInOpener();
        ZQPObjectButtonUnlockCharacter* button = unlockButtonFor(hero);
        ASSERT_NE(button, nullptr);
        // No opener: the real launch, with a search path that holds no program at all.
        if (c.opener == Opener::kMissing) {
            zqSetWebAddressLauncher(nullptr);
            ::setenv("PATH", folder.path().c_str(), 1);
        }
        button->activate();
        ::setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(opened, c.opened);
        if (c.opener == Opener::kMissing) {
            EXPECT_TRUE(logged("[ZQWebAddress] xdg-open could not be started: " + std::string(c.link)));
        }
        for (int i = 0; i < 9; ++i) button->update(0.0f);
        EXPECT_FALSE(settings()->isUnlocked(1));
        button->update(0.0f);
        EXPECT_TRUE(settings()->isUnlocked(1));
        EXPECT_EQ(settings()->getSelectedCharacter(), 1);
        EXPECT_EQ(button->unlockState(), ZQPObjectButtonUnlockCharacter::kSelected);
        // An unlocked character is selected by one press.
        settings()->unlock(0);
        settings()->setSelectedCharacter(0);
        button->update(0.0f);
        EXPECT_EQ(button->unlockState(), ZQPObjectButtonUnlockCharacter::kUnlocked);
        button->activate();
        EXPECT_EQ(settings()->getSelectedCharacter(), 1);
        EXPECT_EQ(button->unlockState(), ZQPObjectButtonUnlockCharacter::kSelected);
        nextRow();
    }
}

// "kUnlockCharacter" sells a random character the coins pay for. With a character selector
// on the screen, the selector moves to the character sold and sells it by its own road
// (the web-link road then unlocks the character it moved to); with none affordable the
// not-enough-currency text is shown.
TEST_F(ZQShopButtonsTest, UnlockCharacterGoesThroughTheScreensSelector) {
    struct Case {
        const char* description;
        const char* method;
        float price;
        int coinsBefore;
        int selectorIndex;  // after the press
        int updatesToUnlock;  // -1: never
        int coinsAfter;
        const char* link;
        std::vector<std::string> opened;
        std::vector<std::string> shown;
    } cases[] = {
        {"paid with coins by the selector", "kInGameCurrency", 100.0f, 150, 1, 0, 50, "", {}, {}},
        {"a web link opened by the selector", "kWebLink", 0.0f, 0, 1, 10, 0, "https://example.org/knight",
         {"https://example.org/knight"}, {}},
        {"a web link the selector cannot open", "kWebLink", 0.0f, 0, 1, 10, 0, "www.example.org/knight", {}, {}},
        {"nothing affordable", "kInGameCurrency", 100.0f, 50, 0, -1, 50, "", {}, {kNotEnoughText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        character("Free", "kFree", 0.0f);
        character("Knight", c.method, c.price, "", c.link);
        settings()->unlock(0);
        settings()->setSelectedCharacter(0);
        setCoins(c.coinsBefore);
        auto shop = screenModel("Heroes");
        auto selectorModel = ZQModelObjectCharacterSelector::create("Row");
        shop->addChild(selectorModel, true);
        ZQModelController::getInstance()->addModel(selectorModel);
        buttonOn(*shop, "kUnlockCharacter");
        ZQPScreenUi* screen = open(shop);
        runFrames(1);
        ZQPObjectCharacterSelector* selector = screen->characterSelector();
        ASSERT_NE(selector, nullptr);
        ASSERT_EQ(selector->currentIndex(), 0);

        screen->findButtonByAction("kUnlockCharacter")->activate();
        EXPECT_EQ(selector->currentIndex(), c.selectorIndex);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(shown, c.shown);
        for (int i = 0; i < c.updatesToUnlock; ++i) {
            EXPECT_FALSE(settings()->isUnlocked(1));
            selector->update(0.0f);
        }
        EXPECT_EQ(settings()->isUnlocked(1), c.updatesToUnlock >= 0);
        EXPECT_EQ(settings()->getSelectedCharacter(), c.updatesToUnlock >= 0 ? 1 : 0);
        EXPECT_EQ(coins(), c.coinsAfter);
        nextRow();
    }
}

// A store purchase unlocks only the character sold under the bought product.
TEST_F(ZQShopButtonsTest, AStorePurchaseUnlocksOnlyTheCharacterOfItsProduct) {
    character("Free", "kFree", 0.0f);
    auto hero = character("Wizard", "kInAppPurchase", 0.0f, "wizard");
    ZQPObjectButtonUnlockCharacter* button = unlockButtonFor(hero);
    ASSERT_NE(button, nullptr);
    button->onStorePurchase("gems");
    EXPECT_FALSE(settings()->isUnlocked(1)) << "another product";
    button->activate();  // the desktop store completes at once
    EXPECT_TRUE(settings()->isUnlocked(1));
}

// A lock button starts locked, unlocks with coins once, then leads to its level section;
// "Auto Lock" locks it again after each use; a reloaded lock table rebuilds its pictures,
// which stand centred on the button's place like any button's.
TEST_F(ZQShopButtonsTest, ALockButtonUnlocksOnceAndFollowsTheLockTable) {
    auto shop = screenModel("Worlds");
    auto model = addButton(*shop, ZQModelObjectLockButton::create("Desert"));
    shopText(*model, "Unlock", "kInGameCurrency");
    shopNumber(*model, "Price", 150.0f);
    shopText(*model, "Destination", "kSceneDestination");
    shopText(*model, "Scene", "42");
    setCoins(100);
    ZQPScreenUi* screen = open(shop);
    runFrames(1);
    auto* button = onlyButtonOf<ZQPObjectButtonLock>(*screen);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isLocked()) << "no saved state: locked";
    EXPECT_EQ(button->getAnchorPoint(), cocos2d::Vec2::ANCHOR_MIDDLE) << "its pictures are centred on its place";

    button->activate();
    EXPECT_TRUE(button->isLocked()) << "too few coins";
    EXPECT_EQ(coins(), 100);
    setCoins(200);
    button->activate();
    EXPECT_FALSE(button->isLocked());
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(ZQScoreStore::getInstance().lockFlag("Desert"), 0);
    EXPECT_NE(ZQPScreenNavigator::getInstance().getDestinationId(), 42) << "unlocking does not use it";
    button->activate();
    EXPECT_EQ(ZQPScreenNavigator::getInstance().getDestinationId(), 42);

    ZQScoreStore::getInstance().parseLockStates("Desert:1");
    EXPECT_TRUE(button->isLocked()) << "the registry rebinds the flag";

    shopFlag(*model, "Auto Lock", true);
    ZQScoreStore::getInstance().lockFlag("Desert") = 0;
    runFrames(1);
    ASSERT_FALSE(button->isLocked());
    button->activate();
    runFrames(1);
    EXPECT_TRUE(button->isLocked()) << "locked again after one use";
}

// A switch sends 12 at its first press and 11 at its second, and a switch built again for
// its model goes on from its state; another model's switch starts on; a switch set on again
// while it is touched goes on from on.
TEST_F(ZQShopButtonsTest, ASwitchTurnsOverAndRemembersItsStatePerModel) {
    std::vector<int> sent;
    // The listener's component pointer is only a key of the registration.
    static int key;
    auto* component = reinterpret_cast<ZQComponent*>(&key);
    ZQPInputController* input = ZQPInputController::getInstance();
    for (int action : {11, 12}) input->addActionListener(action, component, [&sent, action](cocos2d::Node*) { sent.push_back(action); }, 0);

    auto menu = screenModel("Controls");
    auto lights = addButton(*menu, ZQModelObjectButtonSwitch::create("Lights"));
    ZQPScreenUi* screen = open(menu);
    auto* first = onlyButtonOf<ZQPObjectButtonSwitch>(*screen);
    ASSERT_NE(first, nullptr);
    first->selected();
    first->unselected();
    first->selected();
    EXPECT_EQ(sent, (std::vector<int>{12, 11}));

    first->selected();  // off again
    runner->reset();
    screen = open(menu);
    auto* again = onlyButtonOf<ZQPObjectButtonSwitch>(*screen);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isOn());
    again->selected();
    EXPECT_EQ(sent.back(), 11) << "it goes on from off";

    auto other = ZQModelObjectButtonSwitch::create("Music");
    ZQPObjectButton* fresh = ZQPObjectButton::create(other, nullptr);
    ASSERT_NE(dynamic_cast<ZQPObjectButtonSwitch*>(fresh), nullptr);
    EXPECT_TRUE(static_cast<ZQPObjectButtonSwitch*>(fresh)->isOn());

    // On, a touch down (turned off), set on again while the touch is down (as a move with
    // "Forced Switch Button" turns every switch over), the touch up: the next touch turns
    // it off again.
    auto fan = ZQModelObjectButtonSwitch::create("Fan");
    ZQPObjectButton* held = ZQPObjectButton::create(fan, nullptr);
    ASSERT_NE(dynamic_cast<ZQPObjectButtonSwitch*>(held), nullptr);
    sent.clear();
    held->selected();
    ZQSwitchStates::invertAll();
    held->unselected();
    held->activate();
    held->selected();
    EXPECT_EQ(sent, (std::vector<int>{12, 12}));
    input->removeActionListeners(component);
}

// Link buttons open their web address in the browser (a social button its page's address)
// and refuse any other; they log what they lack and never run the screen's action or a
// click handler; a disabled plain button does nothing at all.
TEST_F(ZQShopButtonsTest, LinkButtonsAndDisabledButtonsRunNoAction) {
    auto facebook = ZQModelObjectButtonFacebook::create();
    shopText(*facebook, "Facebook URL", "https://example.org");
    for (const auto& model : std::vector<std::shared_ptr<ZQModelObjectButton>>{ZQModelObjectButtonUrl::create(), facebook}) {
        ZQPObjectButton* button = ZQPObjectButton::create(model, nullptr);
        ASSERT_NE(button, nullptr);
        int runs = 0;
        button->setCallback([&runs](cocos2d::Ref*) { ++runs; });
        button->setClickHandler([&runs] { ++runs; });
        button->activate();
        EXPECT_EQ(runs, 0);
    }
    EXPECT_TRUE(logged("Button URL is empty"));
    EXPECT_TRUE(logged("Facebook button URL and ID is empty"));
    EXPECT_TRUE(opened.empty());

    struct Link {
        const char* url;
        const char* facebookId;  // null: a plain link button
        std::vector<std::string> opened;
    } links[] = {
        {"https://example.org/news", nullptr, {"https://example.org/news"}},
        {"file:///home/player/.ssh/id_rsa", nullptr, {}},
        {"javascript:alert(1)", nullptr, {}},
        {"https://example.org/page", "1234", {"https://example.org/page"}},
        {"intent://page", "1234", {}},
    };
    for (const Link& link : links) {
        SCOPED_TRACE(link.url);
        opened.clear();
        std::shared_ptr<ZQModelObjectButton> model;
        if (link.facebookId) {
            auto page = ZQModelObjectButtonFacebook::create();
            shopText(*page, "Facebook URL", link.url);
            shopText(*page, "Facebook ID", link.facebookId);
            model = page;
        } else {
            auto plainLink = ZQModelObjectButtonUrl::create();
            shopText(*plainLink, "URL", link.url);
            model = plainLink;
        }
        ZQPObjectButton* button = ZQPObjectButton::create(model, nullptr);
        ASSERT_NE(button, nullptr);
        button->activate();
        EXPECT_EQ(opened, link.opened);
    }

    ZQPObjectButton* plain = ZQPObjectButton::create(ZQModelObjectButton::create("Play"), nullptr);
    std::vector<std::string> order;
    plain->setCallback([&order](cocos2d::Ref*) { order.push_back("action"); });
    plain->setClickHandler([&order] { order.push_back("onClick"); });
    plain->activate();
    EXPECT_EQ(order, (std::vector<std::string>{"onClick", "action"})) << "the click handler runs first";
    plain->setEnabled(false);
    plain->activate();
    EXPECT_EQ(order.size(), 2u) << "a disabled button does nothing";
}

// A powerup button is disabled with an empty inventory unless "Unlimited Use", and shows
// the time to its next refill while below "Max Refill".
TEST_F(ZQShopButtonsTest, APowerupButtonFollowsItsInventoryAndRefillTimer) {
    auto powerup = ZQModelAssetPowerup::create();
    ZQModelController::getInstance()->addModel(powerup);
    auto model = ZQModelObjectButtonPowerup::create("Shield");
    shopText(*model, "Powerup Selection", std::to_string(powerup->id()));
    settings()->setInventoryCount(powerup, 0);
    ZQPObjectButton* button = ZQPObjectButton::create(model, nullptr);
    button->update(0.0f);
    EXPECT_FALSE(button->isEnabled());
    shopFlag(*model, "Unlimited Use", true);
    auto* unlimited = static_cast<ZQPObjectButtonPowerup*>(ZQPObjectButton::create(model, nullptr));
    EXPECT_TRUE(unlimited->isEnabled());
    EXPECT_EQ(unlimited->countLabel(), nullptr);

    shopFlag(*model, "Unlimited Use", false);
    shopNumber(*model, "Max Refill", 3.0f);
    shopNumber(*model, "Refill Timeout", 10.0f);
    settings()->setInventoryCount(powerup, 1);
    auto* timed = static_cast<ZQPObjectButtonPowerup*>(ZQPObjectButton::create(model, nullptr));
    EXPECT_TRUE(timed->isEnabled());
    EXPECT_EQ(settings()->refillSecondsLeft(static_cast<unsigned>(powerup->id())), 600);
    settings()->setInventoryCount(powerup, 3);
    timed->update(0.0f);
    if (timed->timerLabel()) {
        EXPECT_FALSE(timed->timerLabel()->isVisible()) << "full: no timer";
    }
}

// The selector: taps page by whole spreads, drags move the row by 1.2 times the finger and
// leave a fling, and the row settles on the current character.
TEST_F(ZQShopButtonsTest, TheSelectorPagesByTapsAndSettlesAfterADrag) {
    for (int i = 0; i < 5; ++i) character("Hero " + std::to_string(i), "kFree", 0.0f);
    for (unsigned i = 0; i < 5; ++i) settings()->unlock(i);
    settings()->setSelectedCharacter(2);
    auto model = ZQModelObjectCharacterSelector::create("Heroes");
    shopNumber(*model, "Spread", 200.0f);
    ZQPObjectCharacterSelector* selector = ZQPObjectCharacterSelector::create(model);
    ASSERT_EQ(selector->currentIndex(), 2);

    struct Tap {
        float x;
        int index;
    } taps[] = {{90.0f, 2}, {120.0f, 3}, {-120.0f, 2}, {1000.0f, 2}};
    for (const Tap& tap : taps) {
        selector->touchEndedAt(cocos2d::Vec2(tap.x, 0.0f));
        EXPECT_EQ(selector->currentIndex(), tap.index) << tap.x;
    }
    EXPECT_EQ(settings()->getSelectedCharacter(), 2);

    ASSERT_TRUE(selector->touchBeganAt(cocos2d::Vec2::ZERO));
    const float before = selector->targetOffset();
    selector->touchMovedBy(10.0f, cocos2d::Vec2::ZERO);
    EXPECT_FLOAT_EQ(selector->targetOffset(), before + 12.0f);
    EXPECT_FLOAT_EQ(selector->velocity(), 12.0f);
    selector->touchEndedAt(cocos2d::Vec2::ZERO);
    for (int i = 0; i < 400; ++i) selector->update(1.0f / 60.0f);
    EXPECT_NEAR(selector->smoothedOffset(), -200.0f * static_cast<float>(selector->currentIndex()), 0.5f);
    EXPECT_EQ(settings()->getSelectedCharacter(), selector->currentIndex());
}

// A spread from the game's data that is 0, not a number or beyond any int pages nowhere:
// taps and drags keep the current character one that exists.
TEST_F(ZQShopButtonsTest, TheSelectorKeepsAValidCharacterWhateverItsSpread) {
    for (int i = 0; i < 3; ++i) character("Hero " + std::to_string(i), "kFree", 0.0f);
    for (unsigned i = 0; i < 3; ++i) settings()->unlock(i);
    settings()->setSelectedCharacter(1);
    const float spreads[] = {0.0f, std::nanf(""), std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 1e-30f};
    for (float spread : spreads) {
        auto model = ZQModelObjectCharacterSelector::create("Heroes");
        shopNumber(*model, "Spread", spread);
        ZQPObjectCharacterSelector* selector = ZQPObjectCharacterSelector::create(model);
        for (float x : {120.0f, -120.0f, 1e6f, -1e6f}) {
            selector->touchEndedAt(cocos2d::Vec2(x, 0.0f));
            EXPECT_GE(selector->currentIndex(), 0) << spread << " " << x;
            EXPECT_LT(selector->currentIndex(), 3) << spread << " " << x;
        }
        // A drag from the middle, which then flings the row.
        selector->touchBeganAt(cocos2d::Vec2::ZERO);
        selector->touchMovedBy(50.0f, cocos2d::Vec2::ZERO);
        for (int i = 0; i < 30; ++i) selector->update(1.0f / 60.0f);
        selector->touchEndedAt(cocos2d::Vec2::ZERO);
        for (int i = 0; i < 30; ++i) selector->update(1.0f / 60.0f);
        EXPECT_GE(selector->currentIndex(), 0) << spread;
        EXPECT_LT(selector->currentIndex(), 3) << spread;
    }
}

// The selector suggests only a locked character the coins pay for, and none once the
// player accepted one.
TEST_F(ZQShopButtonsTest, TheSelectorSuggestsOnlyAffordableCharacters) {
    character("Free", "kFree", 0.0f);
    character("Cheap", "kInGameCurrency", 300.0f);
    character("Dear", "kInGameCurrency", 800.0f);
    settings()->unlock(0);
    setCoins(500);
    ZQPObjectCharacterSelector* selector = ZQPObjectCharacterSelector::create(ZQModelObjectCharacterSelector::create("S"));
    EXPECT_EQ(selector->suggestedIndex(), 1);
    selector->acceptSuggestion();
    EXPECT_TRUE(settings()->isUnlocked(1));
    EXPECT_EQ(coins(), 200);
    setCoins(1000);
    selector->updateSuggestion(0.0f);
    EXPECT_EQ(selector->suggestedIndex(), -2) << "no further suggestion";
}

// A swipe passes 30 view units within 500 ms; x comes before y; a swipe may start on the
// view's edge.
TEST_F(ZQShopButtonsTest, SwipesNeedDistanceWithinTheTimeLimit) {
    int64_t now = 1000;
    zqSetMonotonicClockSource([&now] { return now; });
    std::vector<int> sent;
    static int key;
    auto* component = reinterpret_cast<ZQComponent*>(&key);
    for (int action = 13; action <= 16; ++action)
        ZQPInputController::getInstance()->addActionListener(
            action, component, [&sent, action](cocos2d::Node*) { sent.push_back(action); }, 0);
    auto model = ZQModelObjectSwipeControl::create("Swipe");
    model->setPosition(cocos2d::Vec2(240.0f, 160.0f));
    model->setScale(cocos2d::Vec2(10.0f, 10.0f));
    ZQPObjectSwipeControl* swipe = ZQPObjectSwipeControl::create(model);
    director->getRunningScene()->addChild(swipe);

    struct Case {
        cocos2d::Vec2 start;
        cocos2d::Vec2 end;
        int64_t afterTicks;
        std::vector<int> expected;
    } cases[] = {
        {{100, 100}, {140, 140}, 1000, {14}},
        {{100, 100}, {60, 100}, 1000, {13}},
        {{100, 100}, {100, 60}, 1000, {15}},
        {{100, 100}, {100, 131}, 1000, {16}},
        {{100, 100}, {120, 100}, 1000, {}},
        {{100, 100}, {131, 100}, 6000000, {}},
        {{0, 100}, {40, 100}, 1000, {14}},
    };
    for (const Case& c : cases) {
        sent.clear();
        cocos2d::Touch touch;
        const float height = director->getWinSize().height;
        touch.setTouchInfo(1, c.start, cocos2d::Vec2(c.start.x, height - c.start.y));
        ASSERT_TRUE(swipe->onTouchBegan(&touch, nullptr));
        now += c.afterTicks;
        touch.moveTo(c.end, cocos2d::Vec2(c.end.x, height - c.end.y));
        swipe->onTouchMoved(&touch, nullptr);
        // After a swipe, or once too late, later moves of the same touch send nothing.
        if (!c.expected.empty() || c.afterTicks >= ZQPObjectSwipeControl::kMaxTicks) {
            touch.moveTo(c.end + cocos2d::Vec2(50, 50), cocos2d::Vec2(c.end.x + 50, height - c.end.y - 50));
            swipe->onTouchMoved(&touch, nullptr);
        }
        swipe->onTouchEnded(&touch, nullptr);
        EXPECT_EQ(sent, c.expected) << c.start.x << "," << c.start.y << " -> " << c.end.x << "," << c.end.y;
    }
    ZQPInputController::getInstance()->removeActionListeners(component);
}

// Event observers of a UI screen: a timeout fires once when its time has passed, a score
// limit fires as soon as the value reaches it, and an observer without a target never fires.
TEST_F(ZQShopButtonsTest, EventObserversFireOnTheirEvents) {
    struct Case {
        const char* eventType;
        bool connected;
        std::function<void()> before;
        bool fires;
    } cases[] = {
        {"kTimeout", true, [] {}, true},
        {"kScoreSessionPoints", true, [] { ZQScoreStore::getInstance().currentEntry().points.current = 10; }, true},
        {"kScoreSessionPoints", true, [] { ZQScoreStore::getInstance().currentEntry().points.current = 9; }, false},
        {"kScoreTotalCoins", false, [] { ZQScoreStore::getInstance().entry("").coins.total = 50; }, false},
        {"kUnknownEvent", true, [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventType);
        auto menu = screenModel("Menu");
        auto target = screenModel("Target");
        auto observer = ZQModelObjectEventObserver::create("Watcher");
        shopText(*observer, "Event Type", c.eventType);
        shopNumber(*observer, "Limit Number", 10.0f);
        observer->exactAttribute<ZQAttributeUInt>("Time")->setValue(100, true);
        if (c.connected) observer->port()->connect(target->load(), true);
        menu->addChild(observer, true);
        ZQModelController::getInstance()->addModel(observer);
        c.before();
        open(menu);
        runFrames(10);
        ASSERT_NE(runner->uiScreen(), nullptr);
        EXPECT_EQ(runner->uiScreen()->screenModel() == target, c.fires);
        runner->reset();
        ZQScoreStore::getInstance().clearAll();
    }
}

}  // namespace
