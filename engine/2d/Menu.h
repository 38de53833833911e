#pragma once

#include <cstdint>
#include <vector>

#include "engine/2d/Layer.h"

namespace cocos2d {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// A layer of menu items that takes touches with the scene-graph priority of the menu. A
// touch that begins on an enabled, visible item is claimed: the item is highlighted while
// the touch stays on it and activated when the touch ends on it. A touch-blocking menu
// also keeps the touches it claims from every listener after it; a non-blocking one lets
// them through to the game below. Menus (and their ancestors) that are hidden take nothing.
// A touch's place in the world as seen through the camera that draws the node (a UI camera
// with an offset projection shows the world elsewhere in the window than the default one).
Vec2 touchInWorld(const Node* node, const Touch* touch);

class Menu : public Layer {
public:
    // A touch-blocking menu.
    static Menu* create();
    static Menu* create(bool blockTouch);
    static Menu* createWithArray(const std::vector<MenuItem*>& items, bool blockTouch = true);

    bool isTouchBlocking() const { return _blockTouch; }
    // A disabled menu takes no touch, and drops the one it holds: its item is let go of
    // without being activated.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Takes only touches made once the given frame was on the screen (InputFrames: the
    // count of frames shown right after it); a touch made earlier was aimed at what the
    // window showed before, and one on an item is logged as passed over. 0, the default,
    // takes every touch.
    void setFirstFrameTouched(uint64_t frame);

    ~Menu() override;
    void onExit() override;

private:
    void setSelectedItem(MenuItem* item);
    Menu() = default;
    bool initWithTouchBlocking(bool blockTouch);
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    MenuItem* itemForTouch(Touch* touch) const;
    bool isShown() const;

    bool _blockTouch = true;
    bool _enabled = true;
    MenuItem* _selectedItem = nullptr;
    bool _tracking = false;
    uint64_t _firstFrameTouched = 0;
};

}  // namespace cocos2d
