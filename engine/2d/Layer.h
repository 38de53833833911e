#pragma once

#include "engine/2d/Node.h"

namespace cocos2d {

// A full-window container: content size is the window's design size and its position
// places its lower-left corner.
class Layer : public Node {
public:
    CREATE_FUNC(Layer)
    bool init() override;

    // Whether the layer takes touches and the keypad's keys (the back key); flags that
    // subclasses read, no listener of their own.
    virtual void setTouchEnabled(bool enabled) { _touchEnabled = enabled; }
    bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setKeypadEnabled(bool enabled) { _keypadEnabled = enabled; }
    bool isKeypadEnabled() const { return _keypadEnabled; }

protected:
    Layer() = default;

private:
    bool _touchEnabled = false;
    bool _keypadEnabled = false;
};

}  // namespace cocos2d
