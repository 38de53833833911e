#pragma once

#include <functional>

#include "engine/2d/Node.h"

namespace cocos2d {

// A touchable entry of a Menu. The menu highlights it while a touch is on it (selected),
// and activates it when the touch ends on it: activation calls the callback, if enabled.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);

    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Either binding replaces the other.
    void setCallback(const Callback& callback) { _callback = callback; }
    void setTarget(Ref* target, SEL_MenuHandler selector);

    // The item's area in its parent's (the menu's) coordinates.
    Rect rect() const;

protected:
    MenuItem() = default;

private:
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

}  // namespace cocos2d
