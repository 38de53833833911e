// The script class "Input": the input handler's touch and mouse state.
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsConversions.h"
#include "script/ZQJsNative.h"
#include "services/ZQInputHandler.h"

namespace {

ZQInputHandler* input() { return ZQInputHandler::getInstance(); }

// Input.startTouchPosition and the other position getters.
template <const cocos2d::Vec2& (ZQInputHandler::*Position)() const>
bool position(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The count is checked before the input handler is asked, so a stray argument fails the call
    // instead of being ignored.
    if (args.length() != 0) return zqJsFail(cx, "expecting zero arguments");
    // The getter is a template argument, so each instantiation has the plain JSNative signature
    // that the table below needs.
    args.rval().set(zqJsObjectOrNull(jsNewVec2(cx, (input()->*Position)())));
    return true;
}

bool hasTouch(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting zero arguments");
    args.rval().setBoolean(input()->isTouchDown());
    return true;
}

// The button is read as a number without a kind check.
bool isMouseButtonPressed(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - button");
    // The number becomes an int before the handler sees it, and its fraction is dropped: 1.9 asks
    // about button 1.
    args.rval().setBoolean(input()->isMouseButtonPressed(zqJsSaturatingInt(zqJsNumber(args[0]))));
    return true;
}

}  // namespace

// The number after each native is just the length a script sees on the function. The engine does
// not enforce it, so the natives check args.length() themselves. JS_FS_END must stay last, since
// it ends the engine's walk of the table.
const JSFunctionSpec kZQJsInputStaticMethods[] = {
    JS_FN("hasTouch", hasTouch, 0, kZQJsMemberFlags),
    JS_FN("startTouchPosition", position<&ZQInputHandler::touchStart>, 0, kZQJsMemberFlags),
    JS_FN("currentTouchPosition", position<&ZQInputHandler::touchCurrent>, 0, kZQJsMemberFlags),
    JS_FN("isMouseButtonPressed", isMouseButtonPressed, 1, kZQJsMemberFlags),
    JS_FN("mousePosition", position<&ZQInputHandler::mousePosition>, 0, kZQJsMemberFlags),
    JS_FS_END,
};
