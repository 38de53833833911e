/*
 * Shows one character as locked, unlocked or selected and turns a press into an unlock or a
 * selection. setModel finds the character and builds the icons; update then derives the state from
 * the settings on every frame, and activate acts on the state update left behind. Unlocks by
 * store, reward or web link meet in unlockCurrent, which changes the settings and the picture
 * together. m_characterIndex, the position in the character list, links the settings, the
 * selector's page and the unlock calls.
 */
#include "game2d/ZQPObjectButtonUnlockCharacter.h"

#include <utility>

#include "engine/2d/Sprite.h"
#include "game2d/ZQ2DUtilities.h"
#include "game2d/ZQCharacterUnlock.h"
#include "game2d/ZQPAnimationObject.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelComponentCharacterIcon.h"
#include "schema/ZQModelObjectButtonCharacterUnlock.h"
#include "schema/ZQModelSpriteContainer.h"
#include "schema/ZQReadInteger.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQPurchaseController.h"

namespace {

constexpr float kStandInSize = 100.0f;

void show(cocos2d::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

// Gives null for an animation without frames, and the callers treat a null icon as simply absent.
// The icon starts hidden, since update decides what shows, and sits at the middle of the image: a
// 100 by 100 image puts it at (50, 50).
ZQPAnimationObject* ZQPObjectButtonUnlockCharacter::makeIcon(const std::shared_ptr<ZQModelAnimation>& animation,
                                                              cocos2d::Node* image) {
    if (!ZQCharacterUnlock::hasFrames(animation)) return nullptr;
    ZQPAnimationObject* icon = ZQPAnimationObject::create(animation);
    if (!icon) return nullptr;
    icon->setVisible(false);
    const cocos2d::Size size = image ? image->getContentSize() : cocos2d::Size();
    icon->setPosition(size.width * 0.5f, size.height * 0.5f);
    icon->setGameFieldLayer(nullptr);
    addChild(icon);
    return icon;
}

void ZQPObjectButtonUnlockCharacter::setModel(const std::shared_ptr<ZQModelObjectButton>& model) {
    ZQPObjectButton::setModel(model);
    auto unlockModel = std::dynamic_pointer_cast<ZQModelObjectButtonCharacterUnlock>(model);
    if (!unlockModel) return;
    auto character = ZQModelController::getInstance()->modelById<ZQModelAssetCharacter>(zqReadInteger(unlockModel->character()));
    // m_hasCharacter stays false on this exit, so update runs only the base button's part.
    if (!character || character->classId() != ZQModelAssetCharacter::staticClassId()) return;
    m_hasCharacter = true;
    if (auto image = unlockModel->mainVisual()) m_imageSprite = image->getSprite(1.0f, true);
    cocos2d::Sprite* normal =
        m_imageSprite ? m_imageSprite
                      : createSolidColorSprite(cocos2d::Size(kStandInSize, kStandInSize), cocos2d::Color4B(0, 0, 0, 255));
    initWithImages(normal, nullptr, nullptr, nullptr);
    auto icon = ZQCharacterUnlock::iconOf(*character);
    m_regularIcon = makeIcon(icon && icon->regularIcon() ? icon->regularIcon() : character->defaultAnimation(), normal);
    // The button's own image already serves as the locked picture, so a locked icon is built only
    // without one.
    if (icon && !m_imageSprite) m_lockedIcon = makeIcon(icon->lockedIcon(), normal);
    if (icon) m_selectedIcon = makeIcon(icon->selectedIcon(), normal);
    // A character that is not found in the list gives a negative position, which is raised to 0 to
    // keep the index valid as unsigned.
    m_characterIndex = std::max(0, ZQCharacterUnlock::positionOf(character));
}

cocos2d::Node* ZQPObjectButtonUnlockCharacter::lockedPicture() const {
    if (m_imageSprite) return m_imageSprite;
    return m_lockedIcon;
}

void ZQPObjectButtonUnlockCharacter::showSelected() {
    m_unlockState = kSelected;
    show(lockedPicture(), false);
    show(m_selectedIcon, true);
    // Without a selected icon the regular one stays visible, so a selected character still has a
    // picture.
    show(m_regularIcon, !m_selectedIcon);
}

void ZQPObjectButtonUnlockCharacter::update(float dt) {
    ZQPObjectButton::update(dt);
    if (!m_hasCharacter) return;
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    const int selected = settings->getSelectedCharacter();
    if (!settings->isUnlocked(static_cast<unsigned>(m_characterIndex))) {
        m_unlockState = kLocked;
        show(lockedPicture(), true);
        // The regular icon stands in for a locked character only when there is neither a normal
        // image nor a locked icon.
        show(m_regularIcon, !getNormalImage() && !m_lockedIcon);
        show(m_selectedIcon, false);
    } else if (selected == m_characterIndex) {
        showSelected();
    } else {
        m_unlockState = kUnlocked;
        show(m_regularIcon, true);
        show(lockedPicture(), false);
        show(m_selectedIcon, false);
    }
    // Counts updates, not seconds: a delay of 10 unlocks on the tenth update. This runs after the
    // state is chosen above, so the selected picture set by unlockCurrent lasts for this frame.
    if (m_webLinkPending && --m_webLinkDelay <= 0) {
        m_webLinkPending = false;
        unlockCurrent();
    }
    const float alpha = buttonModel()->opacityAt(elapsedTime(), animationId());
    for (ZQPAnimationObject* icon : {m_regularIcon, m_lockedIcon, m_selectedIcon}) {
        if (!icon) continue;
        icon->setAlpha(alpha);
        icon->update(dt);
    }
    auto unlockModel = std::dynamic_pointer_cast<ZQModelObjectButtonCharacterUnlock>(buttonModel());
    if (unlockModel && unlockModel->showWhenSelected() && m_imageSprite) {
        // Only on the selector's page of its own locked character.
        const auto& pageOf = screenQueries().selectorPage;
        // Without a page query the page is -1, which hides the button. For character 2, page 2
        // shows it while locked; page 3 or an unlock hides it.
        const int page = pageOf ? pageOf() : -1;
        ZQPObjectButton::setVisible(m_unlockState == kLocked && page >= 0 && page == m_characterIndex);
        // The wish applies at the next update; apply it now so the page shows at once.
        Node::setVisible(m_unlockState == kLocked && page >= 0 && page == m_characterIndex && !buttonModel()->isHidden());
    }
}

void ZQPObjectButtonUnlockCharacter::activate() {
    if (!isEnabled()) return;
    // The base press runs the screen's action, which may drop the button; the extra reference
    // holds it until release.
    retain();
    if (m_unlockState == kLocked) {
        unlockCharacter(m_characterIndex);
    } else if (m_unlockState == kUnlocked && ZQCharacterUnlock::characterAt(m_characterIndex)) {
        ZQPSettingsController::getInstance()->setSelectedCharacter(m_characterIndex);
        showSelected();
    }
    ZQPObjectButton::activate();
    release();
}

void ZQPObjectButtonUnlockCharacter::unlockCurrent() {
    if (!ZQCharacterUnlock::characterAt(m_characterIndex)) return;
    ZQCharacterUnlock::unlockAndSelect(m_characterIndex);
    showSelected();
}

void ZQPObjectButtonUnlockCharacter::onStorePurchase(const std::string& productId) {
    auto character = ZQCharacterUnlock::characterAt(m_characterIndex);
    if (character && productId == character->storeIdentifier()) unlockCurrent();
}

// Hands the ways of unlocking to ZQCharacterUnlock as callbacks. The coin callbacks stay empty
// here: update rereads the settings each frame, so an unlock recorded there shows without them.
void ZQPObjectButtonUnlockCharacter::unlockCharacter(int index) {
    ZQCharacterUnlock::Outcome outcome;
    outcome.buyFromStore = [this](const std::string& productId) {
        ZQPurchaseController* purchases = ZQPurchaseController::getInstance();
        purchases->setListener(this, static_cast<ZQPurchaseController::PurchaseHandler>(
                                         &ZQPObjectButtonUnlockCharacter::onStorePurchase));
        purchases->purchase(productId, nullptr);
    };
    // The video may end after the button has gone: the reward keeps it alive until then.
    retain();
    // The deleter gives back the reference taken by retain instead of deleting the button. The
    // callback holds a copy of this pointer, so the release comes when the last copy is dropped,
    // whether or not a reward was given.
    std::shared_ptr<ZQPObjectButtonUnlockCharacter> kept(this, [](ZQPObjectButtonUnlockCharacter* b) { b->release(); });
    outcome.rewarded = [kept] { kept->unlockCurrent(); };
    outcome.webLinkFollowed = [this] {
        m_webLinkPending = true;
        m_webLinkDelay = kWebLinkDelay;
    };
    ZQCharacterUnlock::run(index, outcome);
}
