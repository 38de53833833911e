#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectButton.h"

class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributeSound;
class ZQAttributeString;
class ZQAttributeStringList;

// A button that buys one item of the game's own store: a powerup ("Type"
// "kPurchasePowerup", the powerup's id in "Powerup Selection", the button's "Action" under
// another name) or the removal of advertising ("kPurchaseRemoveAds"), paid by
// "Purchase Method" "kInAppPurchase", "kInGameCurrency" or "kRewardedVideos".
class ZQBaseModelObjectButtonPurchase : public ZQModelObjectButton {
public:
    explicit ZQBaseModelObjectButtonPurchase(const std::string& name);
    ZQBaseModelObjectButtonPurchase(const ZQBaseModelObjectButtonPurchase& source);

    std::string type() const;
    float visibilityThreshold() const;
    bool buyAndUse() const;
    float quantity() const;
    std::shared_ptr<ZQModelSound> purchaseCompleteSound() const;
    const std::string& purchaseMethod() const;
    float price() const;
    // "kDefault", or "kPerGamePurchase" for a purchase taken back at every restart.
    const std::string& oneTimePurchase() const;
    const std::string& storeIdentifier() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_type = nullptr;
    ZQAttributeFloat* m_visibilityThreshold = nullptr;
    ZQAttributeBool* m_buyAndUse = nullptr;
    ZQAttributeFloat* m_quantity = nullptr;
    ZQAttributeSound* m_purchaseComplete = nullptr;
    ZQAttributeStringList* m_purchaseMethod = nullptr;
    ZQAttributeFloat* m_price = nullptr;
    ZQAttributeStringList* m_oneTimePurchase = nullptr;
    ZQAttributeString* m_storeIdentifier = nullptr;
};

class ZQModelObjectButtonPurchase : public ZQBaseModelObjectButtonPurchase {
    ZQ_MODEL_IDENTITY(ZQModelObjectButtonPurchase, ZQBaseModelObjectButtonPurchase)

public:
    explicit ZQModelObjectButtonPurchase(const std::string& name) : ZQBaseModelObjectButtonPurchase(name) {}
    ZQModelObjectButtonPurchase(const ZQModelObjectButtonPurchase& source) = default;
    static std::shared_ptr<ZQModelObjectButtonPurchase> create(const std::string& name = "Purchase Button") {
        return zqMakeModel<ZQModelObjectButtonPurchase>(name);
    }
};
