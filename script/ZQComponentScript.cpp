/*
 * Turns engine hooks, signals and touches into calls of functions on one script object. The typed
 * signal methods wrap their value for the script and pass it to signal(), which builds the
 * arguments; touches go through touchCall(), and both end in call(), which asks the script host.
 * The host is looked up again at each stage, so a component without a working host makes no script
 * calls. The last frame size is kept between updates to detect a resize.
 */
#include "script/ZQComponentScript.h"

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "engine/platform/GLView.h"
#include "model/ZQBaseAttribute.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQEntityCc.h"
#include "script/ZQJsConversions.h"
#include "script/ZQJsNative.h"
#include "script/ZQScriptController.h"

namespace {

// Without a GL view the size is zero by zero, so start() and update() still have a value to
// compare.
cocos2d::Size frameSize() {
    cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    return view ? view->getFrameSize() : cocos2d::Size();
}

// The host's context, or null when there is no working host (never builds one).
JSContext* hostContext() {
    ZQScriptController* host = ZQScriptController::current();
    return host && host->isAvailable() ? host->getContext() : nullptr;
}

JS::Value senderObject(ZQComponent* sender) { return zqJsObjectOrNull(sender ? sender->getJsObject() : nullptr); }

// A string that cannot be made reaches the script as null, and the call still goes ahead.
JS::Value stringOrNull(JSContext* cx, const std::string& bytes) {
    JSString* string = zqJsNewString(cx, bytes);
    return string ? JS::StringValue(string) : JS::NullValue();
}

// The entity's own script object: scripts compare it with what Scene and Entity give.
// Kinds of entity that hold none reach a script as null.
JSObject* entityScriptObject(const ZQEntityCc* entity) { return entity->getJsObject(); }

}  // namespace

ZQComponentScript::ZQComponentScript(JS::HandleObject scriptObject) { setJsObject(scriptObject); }

// The listener goes first, so no touch can arrive during the teardown. The script's onRemove runs
// before the host is told, while the host still counts this component. The host may already be
// gone, hence the check.
ZQComponentScript::~ZQComponentScript() {
    removeTouchListener();
    call(ZQScriptFunction::kOnRemove, true, JS::HandleValueArray::empty());
    if (ZQScriptController* host = ZQScriptController::current()) host->componentGoes(*this);
}

bool ZQComponentScript::call(ZQScriptFunction function, bool quiet, const JS::HandleValueArray& args,
                             JS::MutableHandleValue result) {
    JSContext* cx = hostContext();
    if (!cx) return false;
    // Rooted because the script call can run the garbage collector, which may move or free an
    // object held by a bare pointer.
    JS::RootedObject object(cx, getJsObject());
    // A component without a script object gives false here. The host cannot be null at this point,
    // since hostContext() has just found it.
    return object && ZQScriptController::current()->callComponentFunction(*this, object, function, args, result, quiet);
}

// For callers that need no result: the host still needs a rooted place to write one, so a
// throwaway value is supplied.
bool ZQComponentScript::call(ZQScriptFunction function, bool quiet, const JS::HandleValueArray& args) {
    JSContext* cx = hostContext();
    if (!cx) return false;
    JS::RootedValue ignored(cx);
    return call(function, quiet, args, &ignored);
}

void ZQComponentScript::update(float dt) {
    JSContext* cx = hostContext();
    if (!cx) return;
    const cocos2d::Size size = frameSize();
    // If start() recorded 800 by 600 and the window becomes 1024 by 600, the next update sends
    // screenResize(1024, 600) once, before that frame's update. While no host works the method has
    // already returned, so the change is reported once one is back.
    if (size != m_lastFrameSize) {
        // Stored before the call, so a script without screenResize, or one that fails in it, is
        // not asked again every frame.
        m_lastFrameSize = size;
        JS::RootedValueArray<2> dimensions(cx);
        dimensions[0].set(zqJsNumberValue(size.width));
        dimensions[1].set(zqJsNumberValue(size.height));
        call(ZQScriptFunction::kScreenResize, true, dimensions);
    }
    // dt always goes as a double, even when it happens to be integral.
    JS::RootedValueArray<1> args(cx);
    args[0].set(JS::CanonicalizedDoubleValue(dt));
    call(ZQScriptFunction::kUpdate, true, args);
}

void ZQComponentScript::init() { call(ZQScriptFunction::kInit, true, JS::HandleValueArray::empty()); }

void ZQComponentScript::start() {
    m_lastFrameSize = frameSize();
    call(ZQScriptFunction::kStart, true, JS::HandleValueArray::empty());
}

// The common end of the signal methods. A null port drops the signal, as there is no name to send,
// whereas a null sender is passed on as null. The value must already be rooted by the caller,
// because making the name string can trigger a collection.
void ZQComponentScript::signal(ZQComponent* sender, ZQBaseAttribute* port, JS::HandleValue value) {
    JSContext* cx = hostContext();
    if (!cx || !port) return;
    JS::RootedValueArray<3> args(cx);
    args[0].set(stringOrNull(cx, port->name()));
    args[1].set(value);
    args[2].set(senderObject(sender));
    call(ZQScriptFunction::kSignal, false, args);
}

void ZQComponentScript::onValue(ZQComponent* sender, ZQBaseAttribute* port, JS::HandleValue value) {
    signal(sender, port, value);
}

void ZQComponentScript::onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) {
    JSContext* cx = hostContext();
    if (!cx) return;
    JS::RootedValue signalValue(cx, JS::BooleanValue(value));
    signal(sender, port, signalValue);
}

void ZQComponentScript::onNumber(ZQComponent* sender, ZQBaseAttribute* port, float value) {
    JSContext* cx = hostContext();
    if (!cx) return;
    JS::RootedValue signalValue(cx, zqJsNumberValue(value));
    signal(sender, port, signalValue);
}

void ZQComponentScript::onVec2(ZQComponent* sender, ZQBaseAttribute* port, cocos2d::Vec2 value) {
    JSContext* cx = hostContext();
    if (!cx) return;
    // If the vector object cannot be made, the signal is still sent, with null as its value.
    JS::RootedValue signalValue(cx, zqJsObjectOrNull(jsNewVec2(cx, value)));
    signal(sender, port, signalValue);
}

void ZQComponentScript::onVec3(ZQComponent* sender, ZQBaseAttribute* port, cocos2d::Vec3 value) {
    JSContext* cx = hostContext();
    if (!cx) return;
    JS::RootedValue signalValue(cx, zqJsObjectOrNull(jsNewVec3(cx, value)));
    signal(sender, port, signalValue);
}

void ZQComponentScript::onString(ZQComponent* sender, ZQBaseAttribute* port, const std::string& value) {
    JSContext* cx = hostContext();
    if (!cx) return;
    JS::RootedValue signalValue(cx, stringOrNull(cx, value));
    signal(sender, port, signalValue);
}

void ZQComponentScript::onEntity(ZQComponent* sender, ZQBaseAttribute* port, ZQEntityCc* entity) {
    JSContext* cx = hostContext();
    if (!cx) return;
    // A null entity and an entity that holds no script object both arrive as null, so the script
    // cannot tell them apart.
    JS::RootedValue signalValue(cx, zqJsObjectOrNull(entity ? entityScriptObject(entity) : nullptr));
    signal(sender, port, signalValue);
}

// The touch must not be null. The result is left to the caller, since only touchBegan has an
// answer that matters.
bool ZQComponentScript::touchCall(ZQScriptFunction function, cocos2d::Touch* touch, JS::MutableHandleValue result) {
    JSContext* cx = hostContext();
    if (!cx) return false;
    // Scripts get a top-left origin.
    cocos2d::Vec2 position = touch->getLocation();
    // Engine touch locations grow upwards from the bottom left. With a window height of 640, a
    // touch at y 600 is handed over as y 40; x stays the same.
    position.y = cocos2d::Director::getInstance()->getWinSize().height - position.y;
    JS::RootedValueArray<2> args(cx);
    args[0].set(zqJsObjectOrNull(jsNewVec2(cx, position)));
    args[1].setInt32(touch->getID());
    return call(function, false, args, result);
}

bool ZQComponentScript::onTouchBegan(cocos2d::Touch* touch, cocos2d::Event*) {
    // A hidden owner declines the touch without asking the script, and the engine then sends this
    // listener no move or end for it. A component with no entity, compound or owner node skips the
    // visibility test.
    cocos2d::Node* owner = entity() && compound() ? compound()->ownerNode() : nullptr;
    if (owner && !owner->isVisible()) return false;
    JSContext* cx = hostContext();
    if (!cx) return true;
    // Starts as undefined, which is not a boolean, so a call that never reaches the script leads
    // to a claim without checking what touchCall() returns.
    JS::RootedValue answer(cx);
    touchCall(ZQScriptFunction::kTouchBegan, touch, &answer);
    // Only a boolean answer can decline; no answer, a failure or any other value claims.
    return answer.isBoolean() ? answer.toBoolean() : true;
}

void ZQComponentScript::onTouchMoved(cocos2d::Touch* touch, cocos2d::Event*) {
    JSContext* cx = hostContext();
    if (!cx) return;
    JS::RootedValue ignored(cx);
    touchCall(ZQScriptFunction::kTouchMove, touch, &ignored);
}

void ZQComponentScript::onTouchEnded(cocos2d::Touch* touch, cocos2d::Event*) {
    JSContext* cx = hostContext();
    if (!cx) return;
    JS::RootedValue ignored(cx);
    touchCall(ZQScriptFunction::kTouchEnded, touch, &ignored);
}

void ZQComponentScript::enableTouch(bool swallow, int priority) {
    // Must come before the swallow flag is set, because the flag belongs to the listener this call
    // puts in place; set earlier, it would go to the one being replaced.
    setTouchEnabled(priority);
    if (touchListener()) touchListener()->setSwallowTouches(swallow);
}

void ZQComponentScript::requestAttribute(const std::string& portName, JS::HandleValue value, ZQComponent* caller,
                                         JS::MutableHandleValue answer) {
    // Cleared first, so that the early return below leaves no stale value from the caller in the
    // answer.
    answer.setUndefined();
    JSContext* cx = hostContext();
    if (!cx) return;
    JS::RootedValueArray<3> args(cx);
    args[0].set(stringOrNull(cx, portName));
    args[1].set(value);
    args[2].set(senderObject(caller));
    // Cleared again on failure, in case the call wrote something before failing. A script that
    // answers undefined therefore looks the same as one that did not answer.
    if (!call(ZQScriptFunction::kRequested, true, args, answer)) answer.setUndefined();
}
