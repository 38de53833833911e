/*
 * Holds one listener and one completion, so a purchase reports to whichever listener was set last,
 * all before purchase() returns.
 */
#include "services/ZQPurchaseController.h"

#include <utility>

ZQPurchaseController* ZQPurchaseController::getInstance() {
    static ZQPurchaseController* const instance = new ZQPurchaseController();
    return instance;
}

void ZQPurchaseController::setListener(cocos2d::Ref* target, PurchaseHandler handler) {
    m_listenerTarget = target;
    m_listenerHandler = handler;
}

void ZQPurchaseController::purchase(const std::string& productId, std::function<void()> completion) {
    m_completion = std::move(completion);
    // Both are null until setListener is called, and calling through a null member pointer is
    // undefined.
    if (m_listenerTarget && m_listenerHandler) (m_listenerTarget->*m_listenerHandler)(productId);
    // A copy: the listener or the completion may start the next purchase.
    if (std::function<void()> pending = m_completion) pending();
}
