// Where the screen's button presses go: plain buttons follow their link after the closing
// animation, powerup buttons use their powerup, purchase buttons buy by their "Purchase
// Method". Only a press that leads somewhere closes the screen, so no press can leave it
// closing for good.
#include <memory>

#include "game2d/ZQPObjectButtonLock.h"
#include "game2d/ZQPObjectButtonPowerup.h"
#include "game2d/ZQPObjectCharacterSelector.h"
#include "game2d/ZQPObjectButtonPurchase.h"
#include "screens/ZQPScreenScene.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelObjectButtonCharacterUnlock.h"
#include "schema/ZQModelObjectButtonControl.h"
#include "schema/ZQModelObjectButtonPowerup.h"
#include "schema/ZQModelObjectButtonPurchase.h"
#include "screens/ZQPScreen.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenRunner.h"
#include "screens/ZQPScreenUi.h"
#include "services/ZQAdController.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQPurchaseController.h"

namespace {

// The purchase buttons' calls into the screens.
void installPurchaseHooks() {
    ZQPObjectButtonPurchase::ScreenHooks hooks;
    // The running screen is looked up at each call, not when the hook is installed, so one
    // installation also serves screens made later. Without a running screen the powerup goes
    // unused and the caller is not told.
    hooks.activateOnRunningScreen = [](const std::shared_ptr<ZQModelAssetPowerup>& powerup) {
        if (ZQPScreen* screen = ZQPScreen::getRunningScreen()) screen->activatePowerup(powerup, true);
    };
    hooks.activateOnGameField = [](const std::shared_ptr<ZQModelAssetPowerup>& powerup) {
        ZQPScreenScene* field = ZQPScreenNavigator::getInstance().getGameField();
        if (field) field->activatePowerup(powerup, true);
        return field != nullptr;
    };
    hooks.refreshUnlockCharacterButton = [] {
        if (auto* screen = dynamic_cast<ZQPScreenUi*>(ZQPScreenNavigator::getInstance().getActiveScreen()))
            screen->refreshUnlockCharacterButton();
    };
    hooks.removeAdsFromUiScreen = [] {
        if (ZQPScreenUi* screen = ZQPScreenRunner::getInstance()->uiScreen()) screen->onRemoveAdsPurchase();
    };
    ZQPObjectButtonPurchase::setScreenHooks(std::move(hooks));

    ZQPObjectButton::ScreenQueries queries;
    queries.gameFieldRunning = [] { return ZQPScreenNavigator::getInstance().getGameField() != nullptr; };
    // Only a ZQPScreenUi that has its input off answers false. Inside a world the active screen is
    // the field's overlay, so a field without one leaves the buttons enabled.
    queries.screenButtonsEnabled = [] {
        auto* screen = dynamic_cast<ZQPScreenUi*>(ZQPScreenNavigator::getInstance().getActiveScreen());
        return !screen || screen->isInputEnabled();
    };
    queries.selectorPage = [] {
        ZQPScreen* screen = ZQPScreenNavigator::getInstance().getActiveScreen();
        ZQPObjectCharacterSelector* selector = screen ? screen->characterSelector() : nullptr;
        return selector ? selector->currentIndex() : -1;
    };
    ZQPObjectButton::setScreenQueries(std::move(queries));

    ZQPObjectButtonLock::NavigatorHooks navigator;
    navigator.destination = [] { return ZQPScreenNavigator::getInstance().getDestinationId(); };
    navigator.setDestination = [](int id) { ZQPScreenNavigator::getInstance().setDestinationId(id); };
    navigator.nextSection = [](int id) { return ZQPScreenNavigator::getInstance().nextLevelSectionId(id); };
    ZQPObjectButtonLock::setNavigatorHooks(std::move(navigator));
}

}  // namespace

// Runs after the screen's buttons exist, since it sets callbacks just on those that buttons()
// returns now. The callbacks capture the screen as a bare pointer, so it must still be alive when
// a button is pressed.
void ZQPScreen::bindButtonRoutes() {
    // The comma expression installs the hooks during the static's initialization, hence once per
    // program run, on the first screen that binds its buttons.
    static const bool hooksInstalled = (installPurchaseHooks(), true);
    (void)hooksInstalled;
    for (ZQPObjectButton* button : buttons()) {
        // A button without a model gets kind 0. If that matches no class id it takes the plain
        // route, where onButtonActivated drops the press for want of a model.
        const unsigned kind = button->buttonModel() ? button->buttonModel()->classId() : 0;
        if (kind == ZQModelObjectButtonPowerup::staticClassId()) {
            button->setCallback([this](cocos2d::Ref* sender) { onPowerupButton(static_cast<ZQPObjectButton*>(sender)); });
        } else if (kind == ZQModelObjectButtonPurchase::staticClassId()) {
            button->setCallback([this](cocos2d::Ref* sender) { onPurchaseButton(static_cast<ZQPObjectButton*>(sender)); });
        } else if (kind != ZQModelObjectButtonCharacterUnlock::staticClassId() &&
                   kind != ZQModelObjectButtonControl::staticClassId()) {
            // Character-unlock and control buttons bring their own handling.
            button->setCallback([this](cocos2d::Ref* sender) { onButtonActivated(static_cast<ZQPObjectButton*>(sender)); });
        }
    }
}

void ZQPScreen::onButtonActivated(ZQPObjectButton* sender) {
    // A second press during the closing animation, or while the screen is leaving, is dropped;
    // otherwise it could start another animation and follow a second link.
    if (m_phase == kPhaseClosing || m_leaving) return;
    std::shared_ptr<ZQModelObjectButton> model = sender ? sender->buttonModel() : nullptr;
    if (!model || !canFollowButtonLink(model)) return;
    // The closure holds the model and not the sender, so the link can be followed at the end of
    // the animation whatever has become of the button.
    runExitAnimation([this, model] { followButtonLink(model); });
}

void ZQPScreen::onPowerupButton(ZQPObjectButton* sender) {
    auto* button = dynamic_cast<ZQPObjectButtonPowerup*>(sender);
    if (!button) return;
    auto model = button->powerupButtonModel();
    auto powerup = button->getPowerupModel();
    // The powerup goes to the running game field, which need not be this screen: the button may
    // sit on an overlay. Elsewhere nothing is spent, yet afterUse below still runs.
    if (auto* field = dynamic_cast<ZQPScreenScene*>(getRunningScreen()); field && model) {
        ZQPSettingsController* settings = ZQPSettingsController::getInstance();
        if (model->unlimitedUse()) {
            field->activatePowerup(powerup, model->isAboveCharacter());
        } else if (const int count = settings->inventoryCount(powerup); count > 0) {
            field->activatePowerup(powerup, model->isAboveCharacter());
            // One use costs one item: a count of 3 is stored as 2. A count of 0 fails the test
            // above, so the stored number does not drop below zero here.
            settings->setInventoryCount(powerup, count - 1);
        }
    }
    button->afterUse();
}

void ZQPScreen::onPurchaseButton(ZQPObjectButton* sender) {
    auto* button = dynamic_cast<ZQPObjectButtonPurchase*>(sender);
    auto model = button ? button->purchaseModel() : nullptr;
    if (!model) return;
    if (model->purchaseMethod() == "kInAppPurchase") {
        if (model->storeIdentifier().empty()) return;
        ZQPurchaseController* purchases = ZQPurchaseController::getInstance();
        // The listener is set before the purchase starts, so that an early completion already
        // finds the button.
        purchases->setListener(button, static_cast<ZQPurchaseController::PurchaseHandler>(
                                           &ZQPObjectButtonPurchase::purchaseDidComplete));
        purchases->purchase(model->storeIdentifier(), nullptr);
    } else if (model->purchaseMethod() == "kRewardedVideos") {
        // The video may end after the screen and its button have gone: the completion
        // keeps the button alive until it runs or is dropped.
        button->retain();
        // Copies of the callback share this one pointer, so the single retain above is matched by
        // a single release when the last copy goes.
        std::shared_ptr<ZQPObjectButtonPurchase> kept(button, [](ZQPObjectButtonPurchase* b) { b->release(); });
        ZQAdController::getInstance()->showRewardedVideo(
            [kept](bool rewarded, bool completed) { kept->onRewardedVideo(rewarded, completed); });
    } else {
        button->purchaseWithoutStore();
    }
}
