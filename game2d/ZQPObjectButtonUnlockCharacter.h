#pragma once

#include <functional>
#include <string>

#include "game2d/ZQPObjectButton.h"

class ZQModelAnimation;
class ZQPAnimationObject;

namespace cocos2d {
class Sprite;
}

// The button of one playable character ("Character" holds its asset's id). While the
// character is locked a press tries to unlock it by its "Purchase Method" (coins, store,
// rewarded video, web link); once unlocked a press selects it. It shows the character's
// icon in the state that fits (regular, locked, selected), recomputed every frame from the
// settings store, so an unlock made elsewhere shows at once.
class ZQPObjectButtonUnlockCharacter : public ZQPObjectButton {
public:
    enum State { kUnknown = 0, kUnlocked = 1, kLocked = 2, kSelected = 3 };
    static constexpr int kWebLinkDelay = 10;

    void setModel(const std::shared_ptr<ZQModelObjectButton>& model) override;
    void update(float dt) override;
    void activate() override;

    // Unlocks and selects the character (a store purchase, a reward, the web-link delay).
    void unlockCurrent();
    void unlockCharacter(int index);
    // The store bought a product: only this character's product unlocks it.
    void onStorePurchase(const std::string& productId);

    int unlockState() const { return m_unlockState; }
    int characterIndex() const { return m_characterIndex; }
    ZQPAnimationObject* regularIcon() const { return m_regularIcon; }
    ZQPAnimationObject* lockedIcon() const { return m_lockedIcon; }
    ZQPAnimationObject* selectedIcon() const { return m_selectedIcon; }

private:
    friend class ZQPObjectButton;
    ZQPObjectButtonUnlockCharacter() = default;

    ZQPAnimationObject* makeIcon(const std::shared_ptr<ZQModelAnimation>& animation, cocos2d::Node* image);
    // The locked picture: the button's image, else the locked icon.
    cocos2d::Node* lockedPicture() const;
    void showSelected();

    ZQPAnimationObject* m_regularIcon = nullptr;
    ZQPAnimationObject* m_lockedIcon = nullptr;
    ZQPAnimationObject* m_selectedIcon = nullptr;
    cocos2d::Sprite* m_imageSprite = nullptr;
    int m_unlockState = kUnknown;
    int m_characterIndex = 0;
    bool m_hasCharacter = false;
    bool m_webLinkPending = false;
    int m_webLinkDelay = 0;
};
