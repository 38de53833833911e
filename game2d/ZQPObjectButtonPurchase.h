#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game2d/ZQPObjectButton.h"

class ZQModelAssetPowerup;
class ZQModelObjectButtonPurchase;
class ZQSound;

// The button that sells something: units of a powerup for the inventory ("Type"
// "kPurchasePowerup", the powerup's id in "Powerup Selection") or the removal of the ads
// ("kPurchaseRemoveAds"). The screen's purchase-button handler picks the road by "Purchase
// Method" and calls back into the button, which does the purchase's bookkeeping: coins,
// inventory, ads, the one-time lock flag, the save and the "Purchase Complete" sound. Its
// visibility rules while shown (rewarded-video availability, "Visibility Threshold") come
// with the shop's buttons.
//
// A one-time purchase ("One Time Purchase" other than "kDefault", "Interval" at most 1)
// keeps its state in the score store's lock flag of the model's "Name": 1 offered, 0
// bought. The flag is looked up by name each time, so a reloaded lock table is always
// the one read.
class ZQPObjectButtonPurchase : public ZQPObjectButton {
public:
    // What a purchase does beyond the button, in the screens above it. Set by the screens;
    // an empty hook does nothing (activateOnGameField then answers that no field runs).
    struct ScreenHooks {
        // The running screen uses the powerup, above the characters.
        std::function<void(const std::shared_ptr<ZQModelAssetPowerup>&)> activateOnRunningScreen;
        // The running game field uses the powerup; false when no game field runs.
        std::function<bool(const std::shared_ptr<ZQModelAssetPowerup>&)> activateOnGameField;
        // The active screen shows or hides its character-unlock button.
        std::function<void()> refreshUnlockCharacterButton;
        // The UI screen shown takes its ads away.
        std::function<void()> removeAdsFromUiScreen;
    };
    static void setScreenHooks(ScreenHooks hooks);

    // The product id a purchase completes with when it went through no store.
    static constexpr const char* kNonStorePurchase = "non IAP purchase";

    ~ZQPObjectButtonPurchase() override;
    void setModel(const std::shared_ptr<ZQModelObjectButton>& model) override;
    std::shared_ptr<ZQModelObjectButtonPurchase> purchaseModel() const;

    // A purchase paid with coins ("kInGameCurrency"; nothing without enough of them) or
    // earned by a rewarded video.
    void purchaseWithoutStore();
    // The store bought the product. Ids other than this button's "Store Identifier" (and
    // the non-store id) belong to another purchase and change nothing here.
    void purchaseDidComplete(const std::string& productId);
    // The end of the rewarded video shown for this button: the reward buys.
    void onRewardedVideo(bool rewarded, bool completed);

private:
    friend class ZQPObjectButton;
    ZQPObjectButtonPurchase() = default;

    bool isOneTime() const;
    // A one-time purchase is bought: its flag says so, and the button goes.
    void markBought();
    void withdraw();
    void playCompleteSound();

    std::shared_ptr<ZQModelAssetPowerup> m_powerupModel;
    bool m_rewardedVideo = false;
    bool m_lockFlagBound = false;
    ZQSound* m_completeSound = nullptr;
};
