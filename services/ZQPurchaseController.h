#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

// The in-app purchase bridge. Buttons, the character selector, lock buttons and scripts buy
// a product by its store identifier. The desktop has no store: every purchase completes at
// once, telling the listener that the product was bought and then running the caller's
// completion. Restoring purchases needs nothing here. Made on first use; main thread only.
class ZQPurchaseController {
public:
    // Called on the listener's target with the identifier of the product bought.
    using PurchaseHandler = void (cocos2d::Ref::*)(const std::string& productId);

    static ZQPurchaseController* getInstance();

    // Replaces the listener; callers set themselves right before they buy.
    void setListener(cocos2d::Ref* target, PurchaseHandler handler);
    // The completion replaces the earlier one and stays kept until the next purchase.
    void purchase(const std::string& productId, std::function<void()> completion);
    // The desktop has no store to restore purchases from.
    void restorePurchases() {}

private:
    ZQPurchaseController() = default;

    cocos2d::Ref* m_listenerTarget = nullptr;
    PurchaseHandler m_listenerHandler = nullptr;
    std::function<void()> m_completion;
};
