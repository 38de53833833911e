/*
 * Lays the characters out in a row that is dragged, flung or tapped sideways, with the one at the
 * centre as the current choice. Touches change m_targetOffset and m_velocity; update smooths them
 * into m_smoothedOffset, places the icons and, while the row moves, takes the icon at the centre
 * as m_currentIndex. showCharacterInfo then shows that character and stores it as selected if it
 * is unlocked. m_lastSelected remembers the stored choice, so update can tell a selection made
 * elsewhere from its own. Unlocks go through ZQCharacterUnlock, whose callbacks keep these fields
 * in step.
 */
#include "game2d/ZQPObjectCharacterSelector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/ZQLog.h"
#include "common/ZQTruncateToInt.h"
#include "engine/2d/LabelBMFont.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItemSprite.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Touch.h"
#include "game2d/ZQ2DUtilities.h"
#include "game2d/ZQCharacterUnlock.h"
#include "game2d/ZQModelValues.h"
#include "game2d/ZQPAnimationObject.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQModelController.h"
#include "platform/ZQRandom.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelComponentCharacterIcon.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelObjectCharacterSelector.h"
#include "schema/ZQModelSpriteContainer.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQPurchaseController.h"
#include "services/ZQScoreStore.h"
#include "services/ZQSound.h"

namespace {

constexpr int kSelectorTouchPriority = 1;
constexpr float kSelectorAreaUnits = 100.0f;
constexpr float kPriceLabelScale = 0.9f;
const cocos2d::Color3B kSelectorSelectedTint(128, 128, 128);
const cocos2d::Color3B kSelectorDisabledTint(60, 60, 60);

void showNode(cocos2d::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Gives null for an animation without frames, and also when its first frame is not a
// ZQModelObject.
std::shared_ptr<ZQModelObject> firstFrame(const std::shared_ptr<ZQModelAnimation>& animation) {
    if (!ZQCharacterUnlock::hasFrames(animation)) return nullptr;
    return std::dynamic_pointer_cast<ZQModelObject>(animation->frames().front());
}

}  // namespace

ZQPObjectCharacterSelector* ZQPObjectCharacterSelector::create(const std::shared_ptr<ZQModelObjectCharacterSelector>& model) {
    auto* selector = new ZQPObjectCharacterSelector();
    selector->setModel(model);
    selector->autorelease();
    if (model) {
        // The start position is set after setModel, because setModel ends with an update that
        // places the row itself.
        selector->setPosition(model->randomPosition());
        selector->setRotation(model->randomRotation());
    }
    return selector;
}

ZQPObjectCharacterSelector::~ZQPObjectCharacterSelector() {
    delete m_yesSound;
    delete m_noSound;
    // makeIcon retained each of these icons, so each gets its matching release here.
    for (Icons& record : m_icons)
        for (ZQPAnimationObject* icon : {record.regular, record.selected, record.locked})
            if (icon) icon->release();
}

float ZQPObjectCharacterSelector::spread() const {
    return m_model ? zqAttributeValue<ZQAttributeFloat>(*m_model, "Spread", 100.0f) : 100.0f;
}

int ZQPObjectCharacterSelector::characterCount() const { return static_cast<int>(m_icons.size()); }

bool ZQPObjectCharacterSelector::isUnlocked(int position) const {
    // The sign is tested before the cast: -1 as unsigned would become a huge character number.
    return position >= 0 && ZQPSettingsController::getInstance()->isUnlocked(static_cast<unsigned>(position));
}

void ZQPObjectCharacterSelector::play(ZQSound* sound) {
    if (sound) sound->play(false, false);
}

ZQPAnimationObject* ZQPObjectCharacterSelector::makeIcon(const std::shared_ptr<ZQModelAnimation>& animation) {
    if (!ZQCharacterUnlock::hasFrames(animation)) return nullptr;
    ZQPAnimationObject* icon = ZQPAnimationObject::create(animation, false);
    if (!icon) return nullptr;
    // The icon records hold plain pointers, so this reference keeps the icons valid for as long as
    // the records use them.
    icon->retain();
    icon->setLocalZOrder(getLocalZOrder());
    icon->setAlpha(m_model->opacityAt(0.0f, 0));
    icon->setGameFieldLayer(nullptr);
    addChild(icon);
    return icon;
}

// Builds a press button from the first frame alone, in its own menu at the selector's origin, so
// that the frame's position, rotation and scale apply in the selector's space. A missing frame or
// image gives null before any menu is added.
cocos2d::MenuItemSprite* ZQPObjectCharacterSelector::makeFrameItem(const std::shared_ptr<ZQModelAnimation>& animation,
                                                                   bool keepScale,
                                                                   void (ZQPObjectCharacterSelector::*callback)()) {
    auto frame = firstFrame(animation);
    auto image = frame ? frame->mainVisual() : nullptr;
    if (!image) return nullptr;
    cocos2d::Sprite* normal = image->getSprite(1.0f, true);
    cocos2d::Sprite* selected = image->getSprite(1.0f, true);
    cocos2d::Sprite* disabled = image->getSprite(1.0f, true);
    if (!normal) return nullptr;
    // Each state has its own sprite, so tinting one leaves the other two unchanged.
    if (selected) selected->setColor(kSelectorSelectedTint);
    if (disabled) disabled->setColor(kSelectorDisabledTint);
    cocos2d::Menu* menu = cocos2d::Menu::create(true);
    menu->setAnchorPoint(cocos2d::Vec2::ZERO);
    menu->setPosition(cocos2d::Vec2::ZERO);
    addChild(menu);
    auto* item = cocos2d::MenuItemSprite::create(normal, selected, disabled,
                                                 [this, callback](cocos2d::Ref*) { (this->*callback)(); });
    menu->addChild(item);
    item->setPosition(frame->positionAt(0.0f, 0));
    item->setRotation(frame->rotationAt(0.0f, 0));
    const cocos2d::Vec2 scale = frame->scaleAt(0.0f, 0);
    item->setScale(scale.x, scale.y);
    // updateSuggestion multiplies this base scale, so it must be the frame's own scale before any
    // pulse.
    if (keepScale) m_suggestionScale = scale;
    return item;
}

void ZQPObjectCharacterSelector::setModel(const std::shared_ptr<ZQModelObjectCharacterSelector>& model) {
    m_model = model;
    if (!model) return;
    setTouchEnabled(kSelectorTouchPriority);
    // The stored choice may lie outside the list; it is checked further down, once the icon
    // records give the list its length.
    m_currentIndex = m_lastSelected = ZQPSettingsController::getInstance()->getSelectedCharacter();
    const float spacing = zqAttributeValue<ZQAttributeFloat>(*model, "Label Vertical Spacing", 100.0f);
    if (auto font = ZQModelController::getInstance()->modelById<ZQModelFont>(model->labelFontId())) {
        if ((m_priceLabel = font->createLabel())) {
            m_priceLabel->setAlignment(cocos2d::TextHAlignment::CENTER);
            m_priceLabel->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
            m_priceLabel->setScale(kPriceLabelScale);
            // The price sits below the row and the name above it. With the default spacing of 100
            // they are at -130 and 120.
            m_priceLabel->setPosition(0.0f, -30.0f - spacing);
            addChild(m_priceLabel);
        }
        if (model->labelVisibility() && (m_nameLabel = font->createLabel())) {
            m_nameLabel->setAlignment(cocos2d::TextHAlignment::CENTER);
            m_nameLabel->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
            m_nameLabel->setPosition(0.0f, spacing + 20.0f);
            addChild(m_nameLabel);
        }
    }
    for (const auto& character : ZQCharacterUnlock::characters()) {
        Icons record;
        if (auto icon = ZQCharacterUnlock::iconOf(*character)) {
            record.regular = makeIcon(icon->regularIcon());
            record.selected = makeIcon(icon->selectedIcon());
            record.locked = makeIcon(icon->lockedIcon());
        }
        // A character without a regular icon uses its default animation. A record is added even if
        // all its icons are null, so that an index into m_icons is always the character's
        // position.
        if (!record.regular) record.regular = makeIcon(character->defaultAnimation());
        m_icons.push_back(record);
    }
    // A stored choice beyond the list (the game's characters changed) starts at the first.
    if (m_currentIndex < 0 || m_currentIndex >= characterCount()) m_currentIndex = 0;
    // Both labels must exist by now, or the first character's name and price would not be filled
    // in. If that character is unlocked, this also stores it as the selection.
    showCharacterInfo(m_currentIndex);
    const auto* suggestion = model->exactAttribute<ZQAttributeAnimation>("Unlock Suggestion");
    if (suggestion) m_suggestionItem = makeFrameItem(suggestion->value(), true, &ZQPObjectCharacterSelector::acceptSuggestion);
    const auto* unlock = model->exactAttribute<ZQAttributeAnimation>("Unlock Button");
    auto unlockAnimation = unlock ? unlock->value() : nullptr;
    if (unlockAnimation && unlockAnimation->frames().size() == 1) {
        // A single frame is a still picture, so the button can draw it directly.
        m_unlockItem = makeFrameItem(unlockAnimation, false, &ZQPObjectCharacterSelector::unlockPressed);
    } else if (ZQCharacterUnlock::hasFrames(unlockAnimation)) {
        // Several frames play as an animation, which cannot be pressed itself. Transparent sprites
        // of the same size lie over it and take the press.
        m_unlockAnimation = ZQPAnimationObject::create(unlockAnimation);
        addChild(m_unlockAnimation);
        // The content rectangle is updated before it is read, because the press area is sized and
        // placed by it.
        m_unlockAnimation->updateContentRect();
        const cocos2d::Rect rect = m_unlockAnimation->contentRect();
        cocos2d::Menu* menu = cocos2d::Menu::create(true);
        menu->setAnchorPoint(cocos2d::Vec2::ZERO);
        menu->setPosition(rect.origin);
        addChild(menu);
        cocos2d::Sprite* normal = createSolidColorSprite(rect.size, cocos2d::Color4B(0, 0, 0, 0));
        cocos2d::Sprite* selected = createSolidColorSprite(rect.size, cocos2d::Color4B(0, 0, 0, 0));
        auto* item = cocos2d::MenuItemSprite::create(normal, selected, nullptr,
                                                     [this](cocos2d::Ref*) { unlockPressed(); });
        menu->addChild(item);
        // A menu item is placed by its middle: an 80 by 40 area puts it at (40, 20), which covers
        // the animation exactly.
        item->setPosition(rect.size.width * 0.5f, rect.size.height * 0.5f);
        m_unlockItem = item;
    }
    if (auto* yes = model->exactAttribute<ZQAttributeSound>("Unlock Yes"); yes && yes->value())
        m_yesSound = new ZQSound(yes->value(), 0);
    if (auto* no = model->exactAttribute<ZQAttributeSound>("Unlock No"); no && no->value())
        m_noSound = new ZQSound(no->value(), 0);
    refreshLockVisuals();
    updateSuggestion(0.0f);
    update(0.0f);
}

// Showing a character has a side effect: an unlocked one becomes the stored selection.
// m_lastSelected is set with it, so the next update does not take that for a change from outside.
// A position without a character changes nothing.
void ZQPObjectCharacterSelector::showCharacterInfo(int position) {
    auto character = ZQCharacterUnlock::characterAt(position);
    if (!character) return;
    const float price = character->price();
    if (m_priceLabel) {
        // The label is for coin prices only; a price of 0 or another purchase method hides it. The
        // number is truncated, so 249.9 reads 249.
        const bool coins = price != 0.0f && character->purchaseMethod() == "kInGameCurrency";
        m_priceLabel->setVisible(coins);
        if (coins) m_priceLabel->setString(std::to_string(zqTruncateToInt(price)));
    }
    if (m_nameLabel) m_nameLabel->setString(character->name());
    if (isUnlocked(position)) {
        ZQPSettingsController::getInstance()->setSelectedCharacter(position);
        m_lastSelected = position;
    }
}

// Changes the choice but not the offsets: the row glides to the new place over the following
// updates. A position outside the list is ignored.
void ZQPObjectCharacterSelector::moveTo(int position) {
    if (position < 0 || position >= characterCount()) return;
    m_currentIndex = position;
    showCharacterInfo(position);
    refreshLockVisuals();
}

void ZQPObjectCharacterSelector::refreshLockVisuals() {
    for (int i = 0; i < characterCount(); ++i) {
        const Icons& record = m_icons[static_cast<size_t>(i)];
        if (isUnlocked(i)) {
            showNode(record.selected, i == m_currentIndex);
            // This reads the visibility set on the line above, so the order matters: the regular
            // icon shows unless a selected icon is already showing.
            showNode(record.regular, !record.selected || !record.selected->isVisible());
            showNode(record.locked, false);
        } else {
            showNode(record.selected, false);
            showNode(record.locked, true);
            // A locked character without a locked icon still shows its regular one, so no place in
            // the row is empty if it has one.
            showNode(record.regular, !record.locked);
        }
    }
}

bool ZQPObjectCharacterSelector::onTouchBegan(cocos2d::Touch* touch, cocos2d::Event*) {
    return touchBeganAt(convertToNodeSpace(cocos2d::touchInWorld(this, touch)));
}

void ZQPObjectCharacterSelector::onTouchMoved(cocos2d::Touch* touch, cocos2d::Event*) {
    const cocos2d::Vec2 location = convertToNodeSpace(cocos2d::touchInWorld(this, touch));
    // The previous place goes through the same camera: a touch of its own at that place.
    cocos2d::Touch previous;
    previous.setTouchInfo(touch->getID(), touch->getPreviousLocationInView(), touch->getPreviousLocation());
    // Both points are converted to the selector's space before they are subtracted, so the
    // distance fits the row even when the node is scaled.
    touchMovedBy(location.x - convertToNodeSpace(cocos2d::touchInWorld(this, &previous)).x, location);
}

void ZQPObjectCharacterSelector::onTouchEnded(cocos2d::Touch* touch, cocos2d::Event*) {
    touchEndedAt(convertToNodeSpace(cocos2d::touchInWorld(this, touch)));
}

bool ZQPObjectCharacterSelector::touchBeganAt(const cocos2d::Vec2& location) {
    if (!isVisible() || !m_model) return false;
    // A new touch stops a running fling, even if it lands outside the area.
    m_velocity = 0.0f;
    const cocos2d::Vec2 scale = m_model->scaleAt(0.0f, 0);
    const float w = kSelectorAreaUnits * scale.x;
    const float h = kSelectorAreaUnits * scale.y;
    // The area is centred on the selector's origin. A scale of (3, 1) makes it 300 by 100, from
    // -150 to 150 across. The result tells the dispatcher whether this touch is taken.
    return cocos2d::Rect(-w * 0.5f, -h * 0.5f, w, h).containsPoint(location);
}

void ZQPObjectCharacterSelector::touchMovedBy(float dx, const cocos2d::Vec2& location) {
    if (!isVisible() || !m_model) return;
    const cocos2d::Vec2 scale = m_model->scaleAt(0.0f, 0);
    const float w = kSelectorAreaUnits * scale.x;
    const float h = kSelectorAreaUnits * scale.y;
    // A drag has to enter the area to begin, but once begun it goes on outside it until the touch
    // ends.
    if (cocos2d::Rect(-w * 0.5f, -h * 0.5f, w, h).containsPoint(location)) m_dragging = true;
    if (m_dragging) {
        const float moved = kDragFactor * dx;
        m_targetOffset += moved;
        // Only the speed kept for the fling is limited; the row itself follows the whole movement.
        m_velocity = std::clamp(moved, -kMaxVelocity, kMaxVelocity);
    }
    refreshLockVisuals();
}

void ZQPObjectCharacterSelector::touchEndedAt(const cocos2d::Vec2& location) {
    if (!isVisible()) return;
    if (!m_dragging) {
        const float half = spread() * 0.5f;
        // Half a spread is added away from the centre, so the division rounds to the nearest icon.
        // With a spread of 100, a tap at 130 gives 180 / 100, so one step right; 40 gives 0.9, so
        // no step; -60 gives -1.1, so one step left.
        const float x = location.x > 0.0f ? location.x + half : location.x - half;
        // A spread of 0 or one that is not a number pages beyond any character: no change.
        const long long i = static_cast<long long>(m_currentIndex) + zqTruncateToInt(x / spread());
        if (i >= 0 && i < characterCount()) {
            m_currentIndex = static_cast<int>(i);
            showCharacterInfo(m_currentIndex);
        }
    }
    // Ending the drag lets update carry on with the last speed as a fling, or settle the row.
    m_dragging = false;
    refreshLockVisuals();
}

// Runs in a fixed order: outside changes first, then the offset, then the icons and the choice,
// and last the controls that depend on the choice. The movement is worked out per update and does
// not scale with dt.
void ZQPObjectCharacterSelector::update(float dt) {
    if (!m_model) return;
    m_elapsedTime += dt;
    // Each update takes one from the delay, and only while a link is pending, so the unlock waits
    // a number of frames and not a time.
    if (m_webLinkPending && --m_webLinkDelay <= 0) {
        m_webLinkPending = false;
        unlockCurrent();
        refreshLockVisuals();
    }
    const int selected = ZQPSettingsController::getInstance()->getSelectedCharacter();
    // The stored selection differs from the one last seen here, so it was changed elsewhere and
    // the row follows it. A value outside the list is left alone.
    if (selected != m_lastSelected && selected >= 0 && selected < characterCount()) {
        m_currentIndex = m_lastSelected = selected;
        refreshLockVisuals();
    }
    const float step = spread();
    // Taken before the speed decays, so the last frame of a fling still counts as moving in the
    // loop below.
    const bool flung = std::fabs(m_velocity) > kRestingSpeed;
    if (!m_dragging) {
        if (flung) {
            m_velocity *= kFlingDecay;
            m_targetOffset += m_velocity;
            // At the first or last character the speed is reduced again, so a fling soon dies out
            // at the ends of the row.
            if (m_currentIndex == 0 || m_currentIndex == characterCount() - 1) m_velocity *= kEndDamping;
        } else {
            // Together with the smoothing below, this closes 7.5 percent of the gap to -step *
            // index on each update. With a step of 100 and index 2, an offset of 0 gets a target
            // of -60 and moves to -15, and over later updates it nears -200, where character 2 is
            // centred.
            m_targetOffset = m_smoothedOffset * 0.7f - step * static_cast<float>(m_currentIndex) * 0.3f;
        }
    }
    m_smoothedOffset = m_targetOffset * 0.25f + m_smoothedOffset * 0.75f;
    const float alpha = m_model->opacityAt(m_elapsedTime, m_animationId);
    const int halfSpread = zqTruncateToInt(step * 0.5f);
    for (int i = 0; i < characterCount(); ++i) {
        const float x = m_smoothedOffset + step * static_cast<float>(i);
        const Icons& record = m_icons[static_cast<size_t>(i)];
        for (ZQPAnimationObject* icon : {record.regular, record.selected, record.locked}) {
            if (!icon) continue;
            icon->setAlpha(alpha);
            icon->setPosition(x, 0.0f);
            // Hidden icons are placed and updated too, so one that becomes visible is already in
            // the right place.
            icon->update(dt);
        }
        // The icon within half a spread of the centre becomes the choice, but only during a drag
        // or fling. While the row settles after a tap this must not happen: the old icon is still
        // at the centre and would take the choice back. For positive spreads the open range, -50
        // to 50 for a spread of 100, holds at most one icon.
        if (-static_cast<float>(halfSpread) < x && x < static_cast<float>(halfSpread) && (m_dragging || flung) &&
            i != m_currentIndex) {
            m_currentIndex = i;
            // This also stores each unlocked character that passes the centre as the selection.
            showCharacterInfo(i);
            refreshLockVisuals();
        }
    }
    // Checked on every frame, so the price and the unlock button go as soon as the settings report
    // the character as unlocked.
    auto character = ZQCharacterUnlock::characterAt(m_currentIndex);
    if (character && isUnlocked(m_currentIndex)) {
        showNode(m_priceLabel, false);
        showNode(m_unlockItem, false);
        showNode(m_unlockAnimation, false);
    } else if (character) {
        showNode(m_priceLabel, character->price() != 0.0f && character->purchaseMethod() == "kInGameCurrency");
        showNode(m_unlockItem, true);
        showNode(m_unlockAnimation, true);
    }
    updateSuggestion(dt);
    // The row follows the position its model gives for the elapsed time, which replaces the random
    // start set in create.
    setPosition(m_model->positionAt(m_elapsedTime, m_animationId));
}

// Handles m_suggestedIndex: 0 or more is a suggested character, -1 asks for a new one, and -2, set
// by acceptSuggestion, stops further picks. While it is -1 the search repeats on each call, so
// coins earned later can still bring a suggestion.
void ZQPObjectCharacterSelector::updateSuggestion(float seconds) {
    if (m_suggestedIndex >= 0 && isUnlocked(m_suggestedIndex)) m_suggestedIndex = -1;
    if (m_suggestedIndex == -1) {
        std::vector<int> candidates;
        const int coins = ZQScoreStore::getInstance().entry("").coins.total;
        const auto all = ZQCharacterUnlock::characters();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]->purchaseMethod() == "kInGameCurrency" && !isUnlocked(static_cast<int>(i)) &&
                all[i]->price() <= static_cast<float>(coins))
                candidates.push_back(static_cast<int>(i));
        // The test for an empty list also guards the remainder, which cannot be taken by zero.
        if (!candidates.empty()) m_suggestedIndex = candidates[static_cast<size_t>(zqRand()) % candidates.size()];
    }
    if (!m_suggestionItem) return;
    if (m_suggestedIndex < 0) {
        m_suggestionItem->setVisible(false);
        return;
    }
    m_pulsePhase += seconds * 3.0f;
    m_suggestionItem->setVisible(true);
    // The sine is divided by 20, so the scale swings between 0.95 and 1.05 of the base; at 3
    // radians a second one pulse lasts about 2.1 seconds. Starting from the stored scale each time
    // keeps the swings from adding up.
    const float s = std::sin(m_pulsePhase) / 20.0f + 1.0f;
    m_suggestionItem->setScale(m_suggestionScale.x * s, m_suggestionScale.y * s);
}

void ZQPObjectCharacterSelector::unlockPressed() { unlockCharacter(m_currentIndex); }

void ZQPObjectCharacterSelector::acceptSuggestion() {
    if (m_suggestedIndex < 0) return;
    // The suggested character becomes the current one before the unlock, because unlockCurrent,
    // used by rewards and web links, works on m_currentIndex.
    m_currentIndex = m_suggestedIndex;
    unlockCharacter(m_currentIndex);
    m_suggestedIndex = -2;
    // Called after the unlock, so a character unlocked on the spot is also stored as selected.
    showCharacterInfo(m_currentIndex);
}

// Accepts the stored selection as already seen. Without this, the next update would take the
// selector's own unlock for an outside change and move the row.
void ZQPObjectCharacterSelector::takeStoreSelection() {
    m_lastSelected = ZQPSettingsController::getInstance()->getSelectedCharacter();
}

// Supplies what follows each way of unlocking and leaves the choice between them to
// ZQCharacterUnlock. Some callbacks may come much later, so the icons are refreshed here for an
// immediate result, and update or purchaseDidComplete refreshes them again later.
void ZQPObjectCharacterSelector::unlockCharacter(int position) {
    ZQCharacterUnlock::Outcome outcome;
    outcome.paidWithCoins = [this] {
        takeStoreSelection();
        play(m_yesSound);
    };
    outcome.notEnoughCoins = [this] { play(m_noSound); };
    outcome.buyFromStore = [this](const std::string& productId) {
        ZQPurchaseController* purchases = ZQPurchaseController::getInstance();
        purchases->setListener(this, static_cast<ZQPurchaseController::PurchaseHandler>(
                                         &ZQPObjectCharacterSelector::purchaseDidComplete));
        purchases->purchase(productId, nullptr);
    };
    // The video may end after the selector has gone: the reward keeps it alive until then.
    retain();
    // This pointer owns the reference just taken, and its deleter releases it instead of deleting
    // the selector. The reward callback carries a copy, so the selector can go once the last copy
    // is dropped.
    std::shared_ptr<ZQPObjectCharacterSelector> kept(this, [](ZQPObjectCharacterSelector* s) { s->release(); });
    outcome.rewarded = [kept] { kept->unlockCurrent(); };
    outcome.webLinkFollowed = [this] {
        m_webLinkPending = true;
        m_webLinkDelay = kWebLinkDelay;
    };
    ZQCharacterUnlock::run(position, outcome);
    refreshLockVisuals();
}

void ZQPObjectCharacterSelector::unlockCurrent() {
    if (!ZQCharacterUnlock::characterAt(m_currentIndex)) return;
    ZQCharacterUnlock::unlockAndSelect(m_currentIndex);
    // unlockAndSelect has changed the stored selection, so it is read back at once.
    takeStoreSelection();
    play(m_noSound);
}

void ZQPObjectCharacterSelector::purchaseDidComplete(const std::string& productId) {
    zqLog("[ZQPObjectButtonPurchase] purchase did complete: %s", productId.c_str());
    const auto all = ZQCharacterUnlock::characters();
    // The character sold under that product unlocks, wherever the row stands now.
    for (size_t i = 0; i < all.size(); ++i) {
        // Both the purchase method and the product have to match, so a character sold for coins is
        // passed over even if it carries the same identifier.
        if (all[i]->purchaseMethod() != "kInAppPurchase" || all[i]->storeIdentifier() != productId) continue;
        ZQCharacterUnlock::unlockAndSelect(static_cast<int>(i));
        // The unlocked character may not be the one at the centre; marking the selection as seen
        // leaves the row where the player put it.
        takeStoreSelection();
        play(m_yesSound);
    }
    refreshLockVisuals();
}
