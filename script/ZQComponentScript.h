#pragma once

#include <string>

#include <js/TypeDecls.h>

namespace JS {
class HandleValueArray;
}

#include "engine/math/Size.h"
#include "scene3d/ZQComponent.h"
#include "script/ZQScriptFunction.h"
#include "services/ZQPObjectTouchHandler.h"

// The component whose behaviour is a game script. It does nothing by itself: every hook,
// signal and touch is handed to a function of its script object (of the class
// "ComponentScript", which the script knows as `this` and as `component`), called by name
// through the script host, quietly (a missing function is skipped) or loudly (a missing
// function is logged). Made only by the host, while it runs the model's wrapped script.
class ZQComponentScript : public ZQComponent, public ZQPObjectTouchHandler {
public:
    // Adopts the script object that `new ComponentScript()` made.
    explicit ZQComponentScript(JS::HandleObject scriptObject);
    // Removes the touch listener, calls onRemove(), then tells the host it goes.
    ~ZQComponentScript() override;

    // screenResize(width, height) when the window's frame size changed, then update(dt).
    void update(float dt) override;
    void init() override;
    // Records the frame size (no screenResize), then start().
    void start() override;

    // Every signal goes to signal(port name, value, sender object), loudly.
    void onValue(ZQComponent* sender, ZQBaseAttribute* port, JS::HandleValue value) override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;
    void onNumber(ZQComponent* sender, ZQBaseAttribute* port, float value) override;
    void onVec2(ZQComponent* sender, ZQBaseAttribute* port, cocos2d::Vec2 value) override;
    void onVec3(ZQComponent* sender, ZQBaseAttribute* port, cocos2d::Vec3 value) override;
    void onString(ZQComponent* sender, ZQBaseAttribute* port, const std::string& value) override;
    void onEntity(ZQComponent* sender, ZQBaseAttribute* port, ZQEntityCc* entity) override;

    // touchBegan(position, id): a boolean answer is the claim, anything else claims the
    // touch. Positions have their origin at the top left of the window.
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

    // A new touch listener with the fixed priority (an earlier one goes) and the swallow
    // flag.
    void enableTouch(bool swallow, int priority);
    // The script's requested(port name, value, caller object), quietly: its answer, or
    // undefined.
    void requestAttribute(const std::string& portName, JS::HandleValue value, ZQComponent* caller,
                          JS::MutableHandleValue answer);

private:
    // Calls the script object's function through the host; false without a host.
    bool call(ZQScriptFunction function, bool quiet, const JS::HandleValueArray& args, JS::MutableHandleValue result);
    bool call(ZQScriptFunction function, bool quiet, const JS::HandleValueArray& args);
    // signal(port name, value, sender object), loudly.
    void signal(ZQComponent* sender, ZQBaseAttribute* port, JS::HandleValue value);
    // The touch's position and id as the two arguments of a touch callback.
    bool touchCall(ZQScriptFunction function, cocos2d::Touch* touch, JS::MutableHandleValue result);

    cocos2d::Size m_lastFrameSize;
};
