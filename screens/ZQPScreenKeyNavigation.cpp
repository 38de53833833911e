// Key navigation: one button of the screen is highlighted (the menu item's selected
// state), direction inputs move the highlight to the nearest button that way, and the
// press input activates it. Candidates are the screen's menu items in object-map order
// that the player can see and press: shown (they and all their parents visible) and
// enabled. A hidden or disabled button is never highlighted, and Enter never presses one.
#include <cmath>
#include <vector>

#include "common/ZQLog.h"
#include "engine/2d/MenuItem.h"
#include "schema/ZQModelObject.h"
#include "screens/ZQPScreen.h"
#include "screens/ZQPScreenScene.h"
#include "screens/ZQPScreenUi.h"
#include "game2d/ZQPObjectButton.h"

namespace {

// A button further to the side than this (design units) is out of reach of a direction.
constexpr float kMaxAcross = 100.0f;
constexpr float kFarAway = 1000000.0f;

// The menu item of an entry of the object map, when the player can see and press it.
cocos2d::MenuItem* candidateOf(const ZQPScreen::ObjectMap::value_type& entry) {
    auto* item = dynamic_cast<cocos2d::MenuItem*>(entry.second);
    return item && ZQPScreen::isPressable(*item) ? item : nullptr;
}

std::vector<cocos2d::MenuItem*> candidates(const ZQPScreen::ObjectMap& objects) {
    std::vector<cocos2d::MenuItem*> items;
    for (const auto& entry : objects)
        if (cocos2d::MenuItem* item = candidateOf(entry)) items.push_back(item);
    return items;
}

}  // namespace

bool ZQPScreen::isPressable(const cocos2d::MenuItem& item) {
    if (!item.isEnabled()) return false;
    for (const cocos2d::Node* node = &item; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

void ZQPScreen::navigateRunningScreen(int inputId) {
    ZQPScreen* screen = getRunningScreen();
    if (!screen) return;
    if (inputId == kInputPress) screen->pressHighlightedButton();
    else screen->moveHighlight(inputId);
}

void ZQPScreen::backKeyOfRunningScreen() {
    ZQPScreen* screen = getRunningScreen();
    // On a game field it pauses the game or steps back among the field's overlays.
    if (auto* field = dynamic_cast<ZQPScreenScene*>(screen)) {
        // A key made before the field's current overlay was shown was aimed at the one before.
        const ZQPScreen* overlay = field->overlayScreen();
        if (field->takesCurrentPress() && (!overlay || overlay->takesCurrentPress())) field->keyBackClicked();
        return;
    }
    auto* ui = dynamic_cast<ZQPScreenUi*>(screen);
    if (!ui || !ui->takesCurrentPress()) return;
    // A UI screen does as a desktop user expects of Escape: one with a shown pause button
    // (a 3D scene's display of play) pauses, as the button does; any other steps back to
    // the screen before it (from a 3D scene's pause screen back to play), when there is one.
    for (ZQPObjectButton* pause : ui->findButtonsByAction("kPauseButton")) {
        if (!isPressable(*pause)) continue;
        pause->activate();
        return;
    }
    ui->keyBackClicked();
}

void ZQPScreen::pressHighlightedButton() {
    zqLog("press hilight button");
    if (!takesCurrentPress()) return;
    for (cocos2d::MenuItem* item : candidates(m_objectsByModel)) {
        if (!item->isSelected()) continue;
        zqLog("button activated");
        item->activate();
        return;
    }
}

void ZQPScreen::moveHighlight(int inputId) {
    zqLog("hlight button: %d", inputId);
    const std::vector<cocos2d::MenuItem*> items = candidates(m_objectsByModel);
    cocos2d::MenuItem* current = nullptr;
    for (cocos2d::MenuItem* item : items) {
        if (item->isSelected()) {
            current = item;
            break;
        }
    }
    if (!current && !items.empty()) {
        current = items.front();
        current->selected();
    }
    const cocos2d::Vec2 origin = current ? current->getPosition() : cocos2d::Vec2::ZERO;
    const bool vertical = inputId == ZQPScreen::kInputUp || inputId == ZQPScreen::kInputDown;
    const bool towardsGreater = inputId == ZQPScreen::kInputUp || inputId == ZQPScreen::kInputRight;
    const bool known = vertical || inputId == ZQPScreen::kInputLeft || inputId == ZQPScreen::kInputRight;

    struct Candidate {
        cocos2d::MenuItem* item;
        float along;
        float across;
    };
    cocos2d::MenuItem* best = nullptr;
    float bestAlong = kFarAway;
    std::vector<Candidate> ties;
    for (cocos2d::MenuItem* item : items) {
        if (item->isSelected() || !known) continue;
        const cocos2d::Vec2 position = item->getPosition();
        const float along = vertical ? position.y - origin.y : position.x - origin.x;
        const float across = vertical ? position.x - origin.x : position.y - origin.y;
        if (std::fabs(across) > kMaxAcross) continue;
        const bool onSide = towardsGreater ? along > 0.0f : along < 0.0f;
        if (!onSide) continue;
        const float distance = std::fabs(along);
        if (distance < bestAlong) {
            best = item;
            bestAlong = distance;
        }
        if (distance == bestAlong) ties.push_back({item, along, across});
    }
    zqLog("selected button pos: %f %f", origin.x, origin.y);
    float bestAcross = kFarAway;
    for (const Candidate& tie : ties) {
        zqLog("checking buttons with same axis distance: %f %f", tie.item->getPositionX(), tie.item->getPositionY());
        if (std::fabs(tie.along) == bestAlong && std::fabs(tie.across) < bestAcross) {
            best = tie.item;
            bestAcross = std::fabs(tie.across);
        }
    }
    if (!best) return;
    if (current) current->unselected();
    if (!best->isSelected()) best->selected();
}

void ZQPScreen::highlightDefaultButton() {
    zqLog("ZQPScreenUi -  hilightDefaultButton");
    cocos2d::MenuItem* chosen = nullptr;
    int bestDepth = 0;
    for (const auto& entry : m_objectsByModel) {
        cocos2d::MenuItem* item = candidateOf(entry);
        if (!item || !entry.first->isKindOf(ZQModelObject::staticClassId())) continue;
        const int depth = std::static_pointer_cast<ZQModelObject>(entry.first)->zDepth();
        if (depth >= bestDepth) {
            bestDepth = depth;
            chosen = item;
        }
    }
    if (chosen) chosen->selected();
}
