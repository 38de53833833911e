/*
 * Draws a button from a per-name lock flag in the score store and routes its press by that flag.
 * The store holds the real state and m_lockedShown is a copy, refreshed by bindLockFlag when the
 * model or the lock table changes and by update on each frame; a changed copy rebuilds the
 * pictures. activate reads the copy, so code that writes the flag and then presses must run update
 * in between, as purchaseDidComplete does.
 */
#include "game2d/ZQPObjectButtonLock.h"

#include <utility>

#include "engine/2d/Sprite.h"
#include "game2d/ZQ2DUtilities.h"
#include "game2d/ZQModelValues.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelObjectLockButton.h"
#include "schema/ZQModelSpriteContainer.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQPurchaseController.h"
#include "services/ZQScoreStore.h"
#include "services/ZQServices.h"

namespace {

// One set of hooks serves all lock buttons. The local static is built on first use, so it exists
// whenever setNavigatorHooks is called.
ZQPObjectButtonLock::NavigatorHooks& navigatorHooks() {
    static ZQPObjectButtonLock::NavigatorHooks hooks;
    return hooks;
}

// A missing attribute gives an empty string, which matches no destination name in activate, so no
// hook runs.
std::string optionOf(const ZQModel& model, const std::string& name) {
    const auto* option = model.exactAttribute<ZQAttributeStringList>(name);
    return option ? option->value() : std::string();
}

cocos2d::Sprite* tintedPicture(const std::shared_ptr<ZQModelSpriteContainer>& container, float speed,
                               const cocos2d::Color3B* tint) {
    if (!container) return nullptr;
    cocos2d::Sprite* sprite = container->getSprite(speed, true);
    if (sprite && tint) sprite->setColor(*tint);
    return sprite;
}

const cocos2d::Color3B kLockSelectedTint(128, 128, 128);
const cocos2d::Color3B kLockDisabledTint(60, 60, 60);
constexpr float kLockSelectedSpeed = 0.2f;
constexpr float kLockStandInSize = 100.0f;

}  // namespace

void ZQPObjectButtonLock::setNavigatorHooks(NavigatorHooks hooks) { navigatorHooks() = std::move(hooks); }

ZQPObjectButtonLock::ZQPObjectButtonLock() {
    // The listener captures this and is keyed by it; the destructor has to remove it, or a later
    // notification would call into a destroyed button.
    ZQScoreStore::getInstance().addLockListener(this, [this] { bindLockFlag(); });
}

ZQPObjectButtonLock::~ZQPObjectButtonLock() { ZQScoreStore::getInstance().removeLockListeners(this); }

std::shared_ptr<ZQModelObjectLockButton> ZQPObjectButtonLock::lockModel() const {
    return std::dynamic_pointer_cast<ZQModelObjectLockButton>(buttonModel());
}

uint8_t ZQPObjectButtonLock::lockFlag() const {
    auto model = buttonModel();
    // Without a model the answer is 1, so a button that is not set up yet counts as locked.
    return model ? ZQScoreStore::getInstance().lockFlag(model->name()) : 1;
}

void ZQPObjectButtonLock::setLockFlag(uint8_t value) {
    if (auto model = buttonModel()) ZQScoreStore::getInstance().lockFlag(model->name()) = value;
}

void ZQPObjectButtonLock::setModel(const std::shared_ptr<ZQModelObjectButton>& model) {
    ZQPObjectButton::setModel(model);
    bindLockFlag();
}

void ZQPObjectButtonLock::bindLockFlag() {
    m_lockedShown = buttonModel() ? lockFlag() != 0 : true;
    rebuildImages();
}

// Each state prefers its own pair of images. The pressed and disabled pictures are separate
// sprites because a tint belongs to the sprite, not to the image.
void ZQPObjectButtonLock::rebuildImages() {
    auto model = lockModel();
    if (!model) return;
    const auto image = m_lockedShown ? model->lockedImage() : model->mainVisual();
    const auto imageSelected = m_lockedShown ? model->lockedImageSelected() : model->imageSelected();
    cocos2d::Sprite* selected = tintedPicture(imageSelected, kLockSelectedSpeed, nullptr);
    cocos2d::Sprite* normal = tintedPicture(image, 1.0f, nullptr);
    cocos2d::Sprite* disabled = tintedPicture(image, 1.0f, &kLockDisabledTint);
    // With no selected image of its own, the pressed state is the normal image darkened to half
    // brightness.
    if (!selected) selected = tintedPicture(image, 1.0f, &kLockSelectedTint);
    if (!normal) {
        // An invisible 100 by 100 sprite keeps the button's touch area when the model has no
        // image.
        normal = createSolidColorSprite(cocos2d::Size(kLockStandInSize, kLockStandInSize), cocos2d::Color4B(0, 0, 0, 0));
        disabled = nullptr;
    }
    // The screen's route (the engine callback) stays: only the pictures change.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    // The new sprites must take over the button's camera mask, or the camera that draws the button
    // would skip them.
    setCameraMask(getCameraMask(), true);
}

void ZQPObjectButtonLock::update(float dt) {
    if (buttonModel()) {
        const bool locked = lockFlag() != 0;
        // Comparing first keeps the sprites from being recreated every frame.
        if (locked != m_lockedShown) {
            m_lockedShown = locked;
            rebuildImages();
        }
    }
    ZQPObjectButton::update(dt);
}

void ZQPObjectButtonLock::activate() {
    auto model = lockModel();
    if (!model) return;
    if (m_lockedShown) {
        if (model->unlockMethod() == "kInAppPurchase") {
            if (!model->storeIdentifier().empty()) {
                ZQPurchaseController* purchases = ZQPurchaseController::getInstance();
                purchases->setListener(this, static_cast<ZQPurchaseController::PurchaseHandler>(
                                                 &ZQPObjectButtonLock::purchaseDidComplete));
                purchases->purchase(model->storeIdentifier(), nullptr);
            }
        } else if (model->unlockMethod() == "kInGameCurrency") {
            const float price = zqAttributeValue<ZQAttributeFloat>(*model, "Price", 0.0f);
            // The coins are taken by the test itself: success goes straight on to the same
            // completion as a store purchase, failure only shows the message.
            if (ZQScoreStore::getInstance().entry("").spendCoins(price)) {
                purchaseDidComplete("non IAP purchase");
            } else {
                ZQServices::getInstance()->showConfirmation(
                    ZQModelGeneralSettings::getInstance()->notEnoughCurrencyText(), nullptr, nullptr);
            }
        }
    } else {
        // The screen's action may replace the screen: stay alive until the end.
        retain();
        const std::string destination = optionOf(*model, "Destination");
        const NavigatorHooks& hooks = navigatorHooks();
        if (destination == "kSceneDestination") {
            if (hooks.setDestination) hooks.setDestination(model->sceneId());
        } else if (destination == "kNextSceneDestination") {
            // The next section is computed from the destination currently set, so all three hooks
            // are needed for this step.
            if (hooks.setDestination && hooks.nextSection && hooks.destination)
                hooks.setDestination(hooks.nextSection(hooks.destination()));
        }
        // This writes the store only. m_lockedShown is still false, so the current press finishes
        // as unlocked and the next update shows the locked picture.
        if (zqAttributeValue<ZQAttributeBool>(*model, "Auto Lock", false)) setLockFlag(1);
        ZQPObjectButton::activate();
        ZQPSettingsController::getInstance()->save();
        release();
        return;
    }
    ZQPSettingsController::getInstance()->save();
}

void ZQPObjectButtonLock::purchaseDidComplete(const std::string&) {
    setLockFlag(0);
    // update copies the new 0 into m_lockedShown. Without it, the activate below would take the
    // locked branch and start another purchase.
    update(0.0f);
    auto model = lockModel();
    // The followed press saves at its own end, so only the other path saves here.
    if (model && model->autoFollow()) activate();
    else ZQPSettingsController::getInstance()->save();
}
