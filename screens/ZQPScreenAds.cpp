// The screen's advertising, coin powerups, purchases restore and game services, and
// screens laid over screens.
#include "common/ZQLog.h"
#include "engine/2d/Menu.h"
#include "game2d/ZQObjectModelHolder.h"
#include "game2d/ZQPObjectButton.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelObjectButtonPurchase.h"
#include "schema/ZQModelScreen.h"
#include "screens/ZQPScreen.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenSceneStandIn.h"
#include "services/ZQAdController.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQPurchaseController.h"
#include "services/ZQScoreStore.h"
#include "services/ZQServices.h"

void ZQPScreen::onEnter() {
    Layer::onEnter();
    updateAdsVisibility();
}

bool ZQPScreen::shouldShowBanner() { return m_screenModel && m_screenModel->shouldShowBanner(); }

void ZQPScreen::hideBannerWithLog() {
    zqLog("[%s] hide ads", m_screenModel ? m_screenModel->key().c_str() : "");
    ZQAdController::getInstance()->hideBanner();
}

void ZQPScreen::hideAds() {
    stopBackgroundMusic();
    hideBannerWithLog();
}

// The counters live on the model, so they run on across screens that share it. Counting from 0
// with a frequency of 3, the first two calls only count, and the third shows the ad and sets the
// counter back to 0. Between shows an enabled banner is left as it is.
void ZQPScreen::updateAdsVisibility() {
    if (!m_screenModel || ZQPSettingsController::getInstance()->isAdsRemoved()) return;
    ZQModelScreen& model = *m_screenModel;
    zqLog("[%s] banner: %s interstitial: %s", model.key().c_str(), model.bannerAd().c_str(),
          model.interstitialAd().c_str());
    ZQAdController* ads = ZQAdController::getInstance();
    ++model.bannerCounter;
    if (model.bannerCounter >= model.bannerAdFrequency() && model.enableBannerAd()) {
        model.bannerCounter = 0;
        ads->showBanner();
    } else if (!model.enableBannerAd()) {
        ads->hideBanner();
    }
    // The banner request above has been counted; the skipped interstitial one is not, and the flag
    // holds for this one call.
    if (m_skipNextInterstitial) {
        m_skipNextInterstitial = false;
        return;
    }
    ++model.interstitialCounter;
    if (model.interstitialCounter >= model.interstitialAdFrequency() && model.enableInterstitialAd()) {
        model.interstitialCounter = 0;
        ads->showInterstitial(nullptr);
    }
}

void ZQPScreen::onRemoveAdsPurchase() {
    hideBannerWithLog();
    for (cocos2d::Node* child : m_uiLayer->getChildren()) {
        if (child->getTag() != kMenuTag) {
            // Screens inside the UI layer have menus of their own, so they handle the purchase
            // themselves.
            if (auto* screen = dynamic_cast<ZQPScreen*>(child)) screen->onRemoveAdsPurchase();
            continue;
        }
        for (cocos2d::Node* item : child->getChildren()) {
            auto* holder = dynamic_cast<ZQObjectModelHolder*>(item->getUserObject());
            // Compares the exact class, unlike isKindOf: a button of a class derived from the
            // purchase model is passed over.
            if (!holder || !holder->model() || holder->model()->classId() != ZQModelObjectButtonPurchase::staticClassId())
                continue;
            auto purchase = std::static_pointer_cast<ZQModelObjectButtonPurchase>(holder->model());
            // Hidden, not removed, so the object tables stay as they are.
            if (purchase->type() == "kPurchaseRemoveAds") item->setVisible(false);
        }
    }
}

void ZQPScreen::activatePowerup(const std::shared_ptr<ZQModelAssetPowerup>& powerup, bool) {
    if (!powerup || powerup->powerupType() != "kPowerupCoin") return;
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    ZQScoreEntry& global = scores.entry("");
    global.addRewards(powerup->rewardCoins(), powerup->rewardPoints());
    // The running world's entry gets the rewards too; with no 3D scene running that entry
    // is the global one, which must not count them twice.
    if (ZQPScreenNavigator::getInstance().getGameField()) {
        ZQScoreEntry& current = scores.currentEntry();
        // Compares addresses, not contents: with a reward of 50 coins and one shared entry, a
        // second call would add 100.
        if (&current != &global) current.addRewards(powerup->rewardCoins(), powerup->rewardPoints());
    }
    ZQPSettingsController::getInstance()->save();
}

void ZQPScreen::showGameServices(ZQPObjectButton*) { ZQServices::getInstance()->showGameServices(); }

void ZQPScreen::onRestorePurchases(ZQPObjectButton*) { ZQPurchaseController::getInstance(); }

// Looks at the direct parent only; without a parent the cast gives null.
ZQPScreenScene* ZQPScreen::getGameField() const { return dynamic_cast<ZQPScreenScene*>(getParent()); }

void ZQPScreen::addUiOverlay(ZQPScreen* overlay) {
    if (!overlay) return;
    if (!overlay->shouldShowBanner()) hideBannerWithLog();
    // Hides the layer and not the screen, because the overlay becomes a child of the screen and
    // would vanish with it.
    m_uiLayer->setVisible(false);
    addChild(overlay);
}

// The parent is needed until the end, so the removal, which may also delete this overlay, comes
// last. A parent that is a plain screen gets its UI layer back and counts a new ad request, so its
// banner may stay away until the count is due.
void ZQPScreen::closeOverlay() {
    stopBackgroundMusic();
    hideBannerWithLog();
    if (ZQPScreenScene* field = getGameField()) {
        field->resume();
    } else if (auto* parent = dynamic_cast<ZQPScreen*>(getParent())) {
        parent->setUiVisible(true);
        parent->updateAdsVisibility();
    }
    removeFromParent();
}
