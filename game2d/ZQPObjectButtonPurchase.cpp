/*
 * Applies the effects of a purchase once it is paid for. Coins and rewarded videos enter through
 * purchaseWithoutStore, store products through purchaseDidComplete, and the removal of ads passes
 * from the first into the second so that its effects are written once. Both entries use markBought
 * to retire a one-time offer and both save the settings. setModel must come first: it finds the
 * powerup, decides whether the lock flag is used and creates the sound.
 */
#include "game2d/ZQPObjectButtonPurchase.h"

#include <utility>

#include "common/ZQLog.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelObjectButtonPurchase.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelSound.h"
#include "schema/ZQReadInteger.h"
#include "common/ZQTruncateToInt.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"
#include "services/ZQSound.h"

namespace {

const char* const kPowerupPurchase = "kPurchasePowerup";
const char* const kRemoveAdsPurchase = "kPurchaseRemoveAds";
const char* const kInGameCurrency = "kInGameCurrency";
const char* const kRewardedVideos = "kRewardedVideos";
const char* const kDefaultPurchase = "kDefault";

ZQPObjectButtonPurchase::ScreenHooks& screenHooks() {
    static ZQPObjectButtonPurchase::ScreenHooks hooks;
    return hooks;
}

// The inventory of the powerup grows by the purchase's "Quantity".
void addToInventory(const std::shared_ptr<ZQModelAssetPowerup>& powerup, float quantity) {
    if (!powerup) return;
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    settings->setInventoryCount(powerup, zqTruncateToInt(static_cast<float>(settings->inventoryCount(powerup)) + quantity));
}

}  // namespace

void ZQPObjectButtonPurchase::setScreenHooks(ScreenHooks hooks) { screenHooks() = std::move(hooks); }

ZQPObjectButtonPurchase::~ZQPObjectButtonPurchase() {
    ZQSound* sound = m_completeSound;
    // The field is cleared before the delete, so a callback reached during the deletion finds no
    // dangling pointer.
    m_completeSound = nullptr;
    delete sound;
}

std::shared_ptr<ZQModelObjectButtonPurchase> ZQPObjectButtonPurchase::purchaseModel() const {
    return ZQModelObjectButtonPurchase::castFrom(buttonModel());
}

void ZQPObjectButtonPurchase::setModel(const std::shared_ptr<ZQModelObjectButton>& model) {
    ZQPObjectButton::setModel(model);
    auto purchase = purchaseModel();
    if (!purchase) return;
    if (purchase->type() == kPowerupPurchase) {
        m_powerupModel =
            ZQModelController::getInstance()->modelById<ZQModelAssetPowerup>(zqReadInteger(purchase->action()));
    } else if (purchase->type() == kRemoveAdsPurchase && ZQPSettingsController::getInstance()->isAdsRemoved()) {
        // Ads removed earlier leave nothing to sell, so the button goes at once.
        withdraw();
    }
    m_rewardedVideo = purchase->purchaseMethod() == kRewardedVideos;
    // An interval of 1 or less ties the offer to the stored flag, and a flag of 0 hides it from
    // the start. With an interval of 2, say, nothing is stored: buying hides this button, but a
    // new one offers it again.
    if (isOneTime() && purchase->interval() <= 1.0f) {
        m_lockFlagBound = true;
        if (ZQScoreStore::getInstance().lockFlag(purchase->name()) == 0) withdraw();
    }
    if (purchase->purchaseCompleteSound()) {
        m_completeSound = new ZQSound(purchase->purchaseCompleteSound(), 0);
        // The sound may be deleted elsewhere (every sound stopped and deleted): then the
        // button forgets it.
        m_completeSound->setOnFinished([this] { m_completeSound = nullptr; });
    }
}

bool ZQPObjectButtonPurchase::isOneTime() const {
    auto purchase = purchaseModel();
    return purchase && purchase->oneTimePurchase() != kDefaultPurchase;
}

void ZQPObjectButtonPurchase::withdraw() {
    setVisible(false);
    setEnabled(false);
}

void ZQPObjectButtonPurchase::markBought() {
    if (!isOneTime()) return;
    // isOneTime has already checked that the model exists, so it can be used here without another
    // test.
    if (m_lockFlagBound) ZQScoreStore::getInstance().lockFlag(purchaseModel()->name()) = 0;
    withdraw();
}

void ZQPObjectButtonPurchase::playCompleteSound() {
    if (m_completeSound) m_completeSound->play(false, false);
}

void ZQPObjectButtonPurchase::purchaseWithoutStore() {
    auto purchase = purchaseModel();
    if (!purchase) return;
    // Coins are spent before anything is granted, and a failed payment returns with no other
    // change. A rewarded video skips the payment because the first half of the test is false.
    if (purchase->purchaseMethod() == kInGameCurrency &&
        !ZQScoreStore::getInstance().entry("").spendCoins(purchase->price()))
        return;
    if (!purchase->buyAndUse()) {
        addToInventory(m_powerupModel, purchase->quantity());
    } else if (purchase->type() == kPowerupPurchase) {
        if (screenHooks().activateOnRunningScreen) screenHooks().activateOnRunningScreen(m_powerupModel);
    } else if (purchase->type() == kRemoveAdsPurchase) {
        // The non-store id lets the call pass the product check and skips both its powerup branch
        // and its sound; the sound is played once, below.
        purchaseDidComplete(kNonStorePurchase);
    }
    markBought();
    // The save comes after the grant and the flag, so both are stored together.
    ZQPSettingsController::getInstance()->save();
    playCompleteSound();
    // No interstitial right after a rewarded video.
    if (m_rewardedVideo)
        for (const auto& screen : ZQModelController::getInstance()->modelsOfType<ZQModelScreen>())
            screen->interstitialCounter = 0;
    if (screenHooks().refreshUnlockCharacterButton) screenHooks().refreshUnlockCharacterButton();
}

void ZQPObjectButtonPurchase::purchaseDidComplete(const std::string& productId) {
    auto purchase = purchaseModel();
    if (!purchase) return;
    const bool fromStore = productId != kNonStorePurchase;
    // A store id that differs from this button's identifier stops here, before the flag, the
    // inventory or the ads are touched.
    if (fromStore && productId != purchase->storeIdentifier()) return;
    markBought();
    zqLog("[ZQPObjectButtonPurchase] purchase did comlete: %s", productId.c_str());
    if (purchase->type() == kPowerupPurchase && fromStore) {
        if (!purchase->buyAndUse()) {
            // Bought for stock, the powerup is only counted. Otherwise the running game field gets
            // it first; a coin powerup that no field takes pays its coins and points straight into
            // the score entry.
            addToInventory(m_powerupModel, purchase->quantity());
        } else if (!(screenHooks().activateOnGameField && screenHooks().activateOnGameField(m_powerupModel)) &&
                   m_powerupModel && m_powerupModel->powerupType() == "kPowerupCoin") {
            ZQScoreStore::getInstance().entry("").addRewards(m_powerupModel->rewardCoins(),
                                                             m_powerupModel->rewardPoints());
        }
    } else if (purchase->type() == kRemoveAdsPurchase) {
        ZQPSettingsController::getInstance()->setAdsRemoved(true);
        withdraw();
        if (screenHooks().removeAdsFromUiScreen) screenHooks().removeAdsFromUiScreen();
    }
    ZQPSettingsController::getInstance()->save();
    // Without a store the caller plays the sound itself, so playing it here too would double it.
    if (fromStore) playCompleteSound();
}

void ZQPObjectButtonPurchase::onRewardedVideo(bool rewarded, bool) {
    // Only the reward counts; whether the video was completed is ignored.
    if (rewarded) purchaseWithoutStore();
}
