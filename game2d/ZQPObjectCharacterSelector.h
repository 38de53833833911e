#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/math/Vec2.h"
#include "services/ZQPObjectTouchHandler.h"

class ZQModelAnimation;
class ZQModelObjectCharacterSelector;
class ZQPAnimationObject;
class ZQSound;

namespace cocos2d {
class LabelBMFont;
class MenuItem;
class MenuItemSprite;
}  // namespace cocos2d

// The scrolling character chooser of a UI screen: the icons of all playable characters in
// a row "Spread" apart, dragged, flung or tapped left and right, the one in the middle
// being the current character. It shows the current character's name and coin price,
// selects it when it is unlocked, offers its unlock through the "Unlock Button" (the
// character unlock flow) and points to a character the coins already pay for with a
// pulsing "Unlock Suggestion".
class ZQPObjectCharacterSelector : public cocos2d::Node, public ZQPObjectTouchHandler {
public:
    static constexpr float kDragFactor = 1.2f;
    static constexpr float kMaxVelocity = 50.0f;
    static constexpr float kFlingDecay = 0.94f;
    static constexpr float kEndDamping = 0.7f;
    static constexpr float kRestingSpeed = 2.0f;
    static constexpr int kWebLinkDelay = 10;

    static ZQPObjectCharacterSelector* create(const std::shared_ptr<ZQModelObjectCharacterSelector>& model);
    ~ZQPObjectCharacterSelector() override;

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void update(float dt) override;

    void showCharacterInfo(int position);
    // The row goes to the character at that position (outside the list: nothing), which
    // becomes the current one.
    void moveTo(int position);
    void refreshLockVisuals();
    void updateSuggestion(float seconds);
    void unlockCharacter(int position);
    void unlockCurrent();
    // The store bought a product: the characters sold under that product unlock.
    void purchaseDidComplete(const std::string& productId);
    void unlockPressed();
    void acceptSuggestion();

    // Drag and tap in node space (the touch handlers convert the touch locations).
    bool touchBeganAt(const cocos2d::Vec2& location);
    void touchMovedBy(float dx, const cocos2d::Vec2& location);
    void touchEndedAt(const cocos2d::Vec2& location);

    int currentIndex() const { return m_currentIndex; }
    int suggestedIndex() const { return m_suggestedIndex; }
    float smoothedOffset() const { return m_smoothedOffset; }
    float targetOffset() const { return m_targetOffset; }
    float velocity() const { return m_velocity; }
    bool isDragging() const { return m_dragging; }
    float spread() const;
    cocos2d::LabelBMFont* priceLabel() const { return m_priceLabel; }
    cocos2d::LabelBMFont* nameLabel() const { return m_nameLabel; }
    cocos2d::MenuItem* unlockItem() const { return m_unlockItem; }
    cocos2d::MenuItem* suggestionItem() const { return m_suggestionItem; }

    struct Icons {
        ZQPAnimationObject* regular = nullptr;
        ZQPAnimationObject* selected = nullptr;
        ZQPAnimationObject* locked = nullptr;
    };
    const std::vector<Icons>& icons() const { return m_icons; }

private:
    ZQPObjectCharacterSelector() = default;
    void setModel(const std::shared_ptr<ZQModelObjectCharacterSelector>& model);
    ZQPAnimationObject* makeIcon(const std::shared_ptr<ZQModelAnimation>& animation);
    cocos2d::MenuItemSprite* makeFrameItem(const std::shared_ptr<ZQModelAnimation>& animation, bool keepScale,
                                           void (ZQPObjectCharacterSelector::*callback)());
    int characterCount() const;
    bool isUnlocked(int position) const;
    void play(ZQSound* sound);
    void takeStoreSelection();

    std::vector<Icons> m_icons;
    std::shared_ptr<ZQModelObjectCharacterSelector> m_model;
    float m_smoothedOffset = 0.0f;
    float m_targetOffset = 0.0f;
    int m_currentIndex = 0;
    int m_lastSelected = 0;
    int m_suggestedIndex = -1;
    bool m_dragging = false;
    bool m_webLinkPending = false;
    int m_webLinkDelay = 0;
    cocos2d::LabelBMFont* m_priceLabel = nullptr;
    cocos2d::LabelBMFont* m_nameLabel = nullptr;
    cocos2d::MenuItem* m_unlockItem = nullptr;
    ZQPAnimationObject* m_unlockAnimation = nullptr;
    cocos2d::MenuItem* m_suggestionItem = nullptr;
    float m_pulsePhase = 0.0f;
    float m_velocity = 0.0f;
    cocos2d::Vec2 m_suggestionScale;
    float m_elapsedTime = 0.0f;
    int m_animationId = 0;
    ZQSound* m_yesSound = nullptr;
    ZQSound* m_noSound = nullptr;
};
