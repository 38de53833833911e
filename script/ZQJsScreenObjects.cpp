// The script classes of 2D screens: "Ui" (a UI screen, with the 3D entities it shows),
// "Button", "Image" and "Label", and the holders through which buttons, images and texts own
// their script objects.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <js/CallAndConstruct.h>

#include "common/ZQTruncateToInt.h"
#include "game2d/ZQPObjectButton.h"
#include "game2d/ZQPObjectImage.h"
#include "game2d/ZQPObjectText.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQJsObject.h"
#include "scene3d/ZQJsRoot.h"
#include "script/ZQJs3D.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsConversions.h"
#include "script/ZQJsNative.h"
#include "script/ZQJsScreenObjects.h"
#include "script/ZQJsUiScreen.h"
#include "script/ZQScriptController.h"

namespace {

// Node units per script unit for button positions: a button at (100, 25) reads as (2, 0.5). Label
// and node positions are passed on without this factor.
constexpr float kScriptUnits = 50.0f;

// The holder keeps its script object as an untyped pointer; the cast is valid because the object
// hook installed at the end of the file supplies a JSObject.
JSObject* heldObject(const ZQPScriptHolder* holder) { return static_cast<JSObject*>(holder->scriptObject()); }

// ---- Ui ----

bool uiFind(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - name");
    if (!args[0].isString()) return zqJsFail(cx, "expecting string argument");
    auto* screen = zqJsThis<ZQJsUiScreen>(args, ZQJsPrivateKind::kUiScreen);
    // Without a screen the answer is undefined, not an empty array, so scripts have to tell the
    // two apart.
    if (!screen) return zqJsNoResult(args);
    const std::vector<cocos2d::Node*> found = screen->findObjects(zqJsBytes(cx, args[0].toString()));
    // Rooted because the loop below creates values and sets elements, either of which may run the
    // garbage collector.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, found.size()));
    if (!array) return false;
    uint32_t next = 0;
    for (cocos2d::Node* node : found) {
        // The three classes share the holder base but are reached from a plain node, so each is
        // tried in turn until one cast succeeds.
        const ZQPScriptHolder* holder = dynamic_cast<ZQPObjectButton*>(node);
        if (!holder) holder = dynamic_cast<ZQPObjectImage*>(node);
        if (!holder) holder = dynamic_cast<ZQPObjectText*>(node);
        // An entity proxy answers with its entity's own object.
        auto* entity = holder ? nullptr : dynamic_cast<ZQEntityAssetCc*>(node);
        // Nodes that have no script class are left out; next moves on only for those stored, so
        // the stored elements stay side by side.
        if (!holder && !entity) continue;
        JS::RootedValue value(cx, entity ? zqJsEntityValue(entity) : zqJsObjectOrNull(heldObject(holder)));
        if (!JS_SetElement(cx, array, next++, value)) return false;
    }
    args.rval().setObject(*array);
    return true;
}

bool uiCreate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1 && args.length() != 2)
        return zqJsFail(cx, "expecting 1 or 2 arguments - Name of asset that can be created and optional parent");
    if (!args[0].isString()) return zqJsFail(cx, "expecting string argument");
    auto* screen = zqJsThis<ZQJsUiScreen>(args, ZQJsPrivateKind::kUiScreen);
    if (!screen) return zqJsNoResult(args);
    // The parent is optional, but a second argument that names no entity is refused below, so that
    // a script's mistake does not pass for a call without a parent.
    ZQEntityCc* parent = args.length() == 2 ? zqJsEntityOf(args[1]) : nullptr;
    if (args.length() == 2 && !parent) return zqJsFail(cx, "expecting Entity parent argument");
    ZQEntityCc* made = screen->createEntity(zqJsBytes(cx, args[0].toString()), parent);
    // A null result is turned into a script error, so a script that gets past this call has an
    // entity to work with.
    if (!made) return zqJsFail(cx, "Asset not found");
    args.rval().set(zqJsEntityValue(made));
    return true;
}

bool uiPlayBackgroundMusic(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    // The argument count is checked even when there is no screen; after that a missing screen
    // makes the call do nothing. Stopping the music works the same way.
    if (auto* screen = zqJsThis<ZQJsUiScreen>(args, ZQJsPrivateKind::kUiScreen)) screen->playBackgroundMusic();
    return zqJsNoResult(args);
}

bool uiStopBackgroundMusic(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    if (auto* screen = zqJsThis<ZQJsUiScreen>(args, ZQJsPrivateKind::kUiScreen)) screen->stopBackgroundMusic();
    return zqJsNoResult(args);
}

bool uiCamera(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    auto* screen = zqJsThis<ZQJsUiScreen>(args, ZQJsPrivateKind::kUiScreen);
    // A camera has no neutral value to answer with, so here a missing screen is an error, unlike
    // in the other methods of this class.
    if (!screen) return zqJsFail(cx, kZQJsNullReference);
    args.rval().set(zqJsEntityValue(screen->cameraEntity()));
    return true;
}

// ---- Button ----

ZQPObjectButton* thisButton(const JS::CallArgs& args) { return zqJsThis<ZQPObjectButton>(args, ZQJsPrivateKind::kButton); }

bool buttonActivate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    // A missing button is accepted quietly here, as it is for position, setOpacity and setVisible;
    // the rotation and scale methods and setPosition report a null reference instead.
    if (ZQPObjectButton* button = thisButton(args)) button->activate();
    return zqJsNoResult(args);
}

bool buttonPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQPObjectButton* button = thisButton(args);
    // Without a button the answer is the zero vector, not an error.
    const cocos2d::Vec2 position = button ? button->getPosition() / kScriptUnits : cocos2d::Vec2::ZERO;
    JSObject* vector = jsNewVec2(cx, position);
    if (!vector) return false;
    args.rval().setObject(*vector);
    return true;
}

bool buttonSetPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - pos");
    if (!args[0].isObject()) return zqJsFail(cx, "expecting Vec2 argument");
    ZQPObjectButton* button = thisButton(args);
    if (!button) return zqJsFail(cx, kZQJsNullReference);
    cocos2d::Vec2 position;
    // The vector is converted in full before the button is touched, so a failed conversion leaves
    // it where it was.
    if (!jsToVec2(cx, args[0], &position)) return false;
    // The inverse of the division in buttonPosition: (2, 0.5) from a script puts the button at
    // (100, 25).
    button->setPosition(position * kScriptUnits);
    return zqJsNoResult(args);
}

bool buttonRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQPObjectButton* button = thisButton(args);
    if (!button) return zqJsFail(cx, kZQJsNullReference);
    // Rotation is an angle, so kScriptUnits plays no part here or in the setter.
    args.rval().set(zqJsNumberValue(button->getRotation()));
    return true;
}

bool buttonSetRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - rotation");
    if (!args[0].isNumber()) return zqJsFail(cx, "expecting number argument");
    ZQPObjectButton* button = thisButton(args);
    if (!button) return zqJsFail(cx, kZQJsNullReference);
    button->setRotation(static_cast<float>(args[0].toNumber()));
    return zqJsNoResult(args);
}

bool buttonScale(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQPObjectButton* button = thisButton(args);
    if (!button) return zqJsFail(cx, kZQJsNullReference);
    // The axes are read one by one because they may differ, while the single getScale of a cocos2d
    // node expects both to be equal.
    JSObject* vector = jsNewVec2(cx, cocos2d::Vec2(button->getScaleX(), button->getScaleY()));
    if (!vector) return false;
    args.rval().setObject(*vector);
    return true;
}

bool buttonSetScale(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - scale");
    if (!args[0].isObject()) return zqJsFail(cx, "expecting Vec2 argument");
    ZQPObjectButton* button = thisButton(args);
    if (!button) return zqJsFail(cx, kZQJsNullReference);
    cocos2d::Vec2 scale;
    // Both axes are known before the first is set, so a bad argument cannot leave the button
    // scaled on one axis only.
    if (!jsToVec2(cx, args[0], &scale)) return false;
    button->setScaleX(scale.x);
    button->setScaleY(scale.y);
    return zqJsNoResult(args);
}

bool buttonOpacity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQPObjectButton* button = thisButton(args);
    if (!button) return zqJsFail(cx, kZQJsNullReference);
    args.rval().setInt32(button->getOpacity());
    return true;
}

// Works on the same byte scale that opacity returns, for example 128.7 sets 128. The setOpacity of
// images and labels instead passes its number on to setAlpha as a float.
bool buttonSetOpacity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - opacity");
    if (!args[0].isNumber()) return zqJsFail(cx, "expecting number argument");
    // The low 8 bits of the truncated value: 256 gives 0 and -1 gives 255.
    if (ZQPObjectButton* button = thisButton(args))
        button->setOpacity(zqLowByte(static_cast<float>(args[0].toNumber())));
    return zqJsNoResult(args);
}

// Answers for buttons only, whatever its name says: another receiver gives the null reference
// error, and only the button table lists it.
bool nodeIsVisible(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQPObjectButton* button = thisButton(args);
    if (!button) return zqJsFail(cx, kZQJsNullReference);
    args.rval().setBoolean(button->isVisible());
    return true;
}

// Shared by "Button" and "Image": a button records the wish, an image shows it at once.
bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - visible");
    if (!args[0].isBoolean()) return zqJsFail(cx, "expecting boolean argument");
    // The receiver's kind decides: the button is tried first, then the image, and a receiver that
    // is neither makes the call do nothing.
    if (ZQPObjectButton* button = thisButton(args)) button->setVisible(args[0].toBoolean());
    else if (auto* image = zqJsThis<ZQPObjectImage>(args, ZQJsPrivateKind::kImage)) image->setVisible(args[0].toBoolean());
    return zqJsNoResult(args);
}

// The two roots of an "onClick": the global of the script that set it and the value.
struct ClickRoots {
    // The click runs in this global's realm, so the global must outlive the script call that set
    // the handler.
    ZQJsRoot<JSObject*> self;
    // Held through a root because the collector does not see pointers kept in ordinary native
    // memory. It is stored as given, without a check that it can be called.
    ZQJsRoot<JS::Value> function;
    ClickRoots(JSContext* cx, JSObject* global, const JS::Value& value) : self(cx, global), function(cx, value) {}
};

// Reading "onClick" gives undefined even after a function was set; the property is in effect
// write-only.
bool buttonGetOnClick(JSContext*, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return zqJsNoResult(args);
}

bool buttonSetOnClick(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    ZQPObjectButton* button = thisButton(args);
    if (!button) return zqJsNoResult(args);
    // Taken now, while the setting script's realm is current; at click time there may be no
    // current realm to ask.
    JSObject* global = JS::CurrentGlobalOrNull(cx);
    if (!global) return zqJsNoResult(args);
    // args.get(0) gives undefined if no argument came. The shared pointer lets copies of the
    // handler use one pair of roots, which are freed together with the last copy.
    auto roots = std::make_shared<ClickRoots>(cx, global, args.get(0));
    // Captures the roots alone and not cx, as the click comes long after this call has returned;
    // the context is asked for again from the host of that moment.
    button->setClickHandler([roots] {
        ZQScriptController* host = ZQScriptController::current();
        // The order matters: the host is checked before the roots are used, and alive is asked
        // before get. A click after the scripts have ended then does nothing.
        if (!host || !host->isAvailable() || !roots->self.alive() || !roots->self.get()) return;
        JSContext* context = host->getContext();
        // Clicks start in native code, so the realm has to be entered here before the script
        // function is called.
        JSAutoRealm realm(context, roots->self.get());
        JS::RootedValue result(context);
        // The result is ignored; a failure goes to the host's error reporting.
        host->callFunctionValue(roots->self.handle(), roots->function.handle(), JS::HandleValueArray::empty(), &result);
    });
    return zqJsNoResult(args);
}

// ---- Image ----

bool imageSetOpacity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - alpha");
    if (!args[0].isNumber()) return zqJsFail(cx, "expecting number argument");
    // The number goes to setAlpha without being limited here, and a missing image is accepted
    // quietly.
    if (auto* image = zqJsThis<ZQPObjectImage>(args, ZQJsPrivateKind::kImage))
        image->setAlpha(static_cast<float>(args[0].toNumber()));
    return zqJsNoResult(args);
}

// ---- Label ----

ZQPObjectText* thisText(const JS::CallArgs& args) { return zqJsThis<ZQPObjectText>(args, ZQJsPrivateKind::kLabel); }

bool labelSetText(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - text");
    if (!args[0].isString()) return zqJsFail(cx, "expecting string argument");
    ZQPObjectText* text = thisText(args);
    // Label methods report a missing receiver as an error, in contrast to the setters of "Image".
    if (!text) return zqJsFail(cx, kZQJsNullReference);
    text->setText(zqJsBytes(cx, args[0].toString()));
    return zqJsNoResult(args);
}

bool labelSetOpacity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - alpha");
    if (!args[0].isNumber()) return zqJsFail(cx, "expecting number argument");
    ZQPObjectText* text = thisText(args);
    if (!text) return zqJsFail(cx, kZQJsNullReference);
    // Like the image's setter this passes an alpha as a float, not the byte that buttons use.
    text->setAlpha(static_cast<float>(args[0].toNumber()));
    return zqJsNoResult(args);
}

bool labelSetPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - position");
    if (!args[0].isObject()) return zqJsFail(cx, "expecting Vec2 argument");
    ZQPObjectText* text = thisText(args);
    if (!text) return zqJsFail(cx, kZQJsNullReference);
    cocos2d::Vec2 position;
    if (!jsToVec2(cx, args[0], &position)) return false;
    // The position is used as it comes: (100, 25) from a script is (100, 25) on the text, where a
    // button would go to (5000, 1250). labelPosition reads it back unscaled too, so the pair
    // agrees.
    text->setPosition(position);
    return zqJsNoResult(args);
}

bool labelPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQPObjectText* text = thisText(args);
    if (!text) return zqJsFail(cx, kZQJsNullReference);
    JSObject* vector = jsNewVec2(cx, text->getPosition());
    if (!vector) return false;
    args.rval().setObject(*vector);
    return true;
}

// ---- Node (no native hands these out; natives without a receiver do nothing) ----

cocos2d::Node* thisNode(const JS::CallArgs& args) { return zqJsThis<cocos2d::Node>(args, ZQJsPrivateKind::kNode); }

bool nodePosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    cocos2d::Node* node = thisNode(args);
    // Answers with three axes, and with a zero vector when there is no node.
    JSObject* vector = jsNewVec3(cx, node ? node->getPosition3D() : cocos2d::Vec3());
    if (!vector) return false;
    args.rval().setObject(*vector);
    return true;
}

bool nodeSetPosition(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2 && args.length() != 3) return zqJsFail(cx, "expecting 2 or 3 arguments - x, y[, z]");
    cocos2d::Node* node = thisNode(args);
    if (!node) return zqJsNoResult(args);
    // The arguments have no type check of their own here; zqJsNumber turns each into a number. The
    // count check above makes sure that the first two exist.
    const float x = static_cast<float>(zqJsNumber(args[0])), y = static_cast<float>(zqJsNumber(args[1]));
    // Only the call with three arguments sets z; with two, the node keeps the depth it had.
    if (args.length() == 3) node->setPosition3D(cocos2d::Vec3(x, y, static_cast<float>(zqJsNumber(args[2]))));
    else node->setPosition(x, y);
    return zqJsNoResult(args);
}

bool nodeSetRotation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - rotation");
    if (cocos2d::Node* node = thisNode(args)) node->setRotation(static_cast<float>(zqJsNumber(args[0])));
    return zqJsNoResult(args);
}

bool nodeSetScale(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2) return zqJsFail(cx, "expecting 2 arguments - x, y");
    if (cocos2d::Node* node = thisNode(args)) {
        // Each axis has its own argument, so uneven scales are possible.
        node->setScaleX(static_cast<float>(zqJsNumber(args[0])));
        node->setScaleY(static_cast<float>(zqJsNumber(args[1])));
    }
    return zqJsNoResult(args);
}

// Turns a holder's kind into the script class its object gets. Whatever is neither button nor
// image becomes a label, so a new kind needs its own case here.
ZQJsClassId classOf(ZQPScriptHolder::Kind kind) {
    switch (kind) {
        case ZQPScriptHolder::kButton: return ZQJsClassId::kButton;
        case ZQPScriptHolder::kImage: return ZQJsClassId::kImage;
        default: return ZQJsClassId::kLabel;
    }
}

}  // namespace

// In this and the following tables the number is what scripts see as the function's length. It
// does not limit calls, as the natives count their arguments themselves: "create" shows 2 but
// accepts 1. The end marker closes the list for the engine.
const JSFunctionSpec kZQJsUiMethods[] = {
    JS_FN("find", uiFind, 1, kZQJsMemberFlags),
    JS_FN("create", uiCreate, 2, kZQJsMemberFlags),
    JS_FN("playBackgroundMusic", uiPlayBackgroundMusic, 0, kZQJsMemberFlags),
    JS_FN("stopBackgroundMusic", uiStopBackgroundMusic, 0, kZQJsMemberFlags),
    JS_FN("camera", uiCamera, 0, kZQJsMemberFlags),
    JS_FS_END,
};

const JSFunctionSpec kZQJsButtonMethods[] = {
    JS_FN("activate", buttonActivate, 0, kZQJsMemberFlags),
    JS_FN("position", buttonPosition, 0, kZQJsMemberFlags),
    JS_FN("setPosition", buttonSetPosition, 1, kZQJsMemberFlags),
    JS_FN("rotation", buttonRotation, 0, kZQJsMemberFlags),
    JS_FN("setRotation", buttonSetRotation, 1, kZQJsMemberFlags),
    JS_FN("scale", buttonScale, 0, kZQJsMemberFlags),
    JS_FN("setScale", buttonSetScale, 1, kZQJsMemberFlags),
    JS_FN("opacity", buttonOpacity, 0, kZQJsMemberFlags),
    JS_FN("setOpacity", buttonSetOpacity, 1, kZQJsMemberFlags),
    JS_FN("isVisible", nodeIsVisible, 0, kZQJsMemberFlags),
    JS_FN("setVisible", setVisible, 1, kZQJsMemberFlags),
    JS_FS_END,
};

// An accessor pair, so that assigning a function runs buttonSetOnClick. The permanent flag keeps
// scripts from deleting the property.
const JSPropertySpec kZQJsButtonProperties[] = {
    JS_PSGS("onClick", buttonGetOnClick, buttonSetOnClick, JSPROP_PERMANENT),
    JS_PS_END,
};

// Shares setVisible with the button table; that native tells the two classes apart by the
// receiver.
const JSFunctionSpec kZQJsImageMethods[] = {
    JS_FN("setOpacity", imageSetOpacity, 1, kZQJsMemberFlags),
    JS_FN("setVisible", setVisible, 1, kZQJsMemberFlags),
    JS_FS_END,
};

const JSFunctionSpec kZQJsLabelMethods[] = {
    JS_FN("setText", labelSetText, 1, kZQJsMemberFlags),
    JS_FN("setOpacity", labelSetOpacity, 1, kZQJsMemberFlags),
    JS_FN("setPosition", labelSetPosition, 1, kZQJsMemberFlags),
    JS_FN("position", labelPosition, 0, kZQJsMemberFlags),
    JS_FS_END,
};

// "setPosition" shows a length of 3 because of the optional z.
const JSFunctionSpec kZQJsNodeMethods[] = {
    JS_FN("position", nodePosition, 0, kZQJsMemberFlags),
    JS_FN("setPosition", nodeSetPosition, 3, kZQJsMemberFlags),
    JS_FN("setRotation", nodeSetRotation, 1, kZQJsMemberFlags),
    JS_FN("setScale", nodeSetScale, 2, kZQJsMemberFlags),
    JS_FS_END,
};

// Gives the 2D objects their script side through three callbacks on untyped pointers, so the
// holder code can create, read and release script objects without knowing ZQJsObject. The three
// belong together: release and object cast back exactly what create returned.
void zqInstallScriptHolders() {
    ZQPScriptHolder::Hooks hooks;
    hooks.create = [](ZQPScriptHolder::Kind kind, void* owner) -> void* {
        // Objects never start the script host: a game without scripts runs without one. The
        // host, once started, gives those made before it their objects.
        if (!ZQScriptController::current()) return nullptr;
        // If memory runs out, this gives null instead of throwing, and the caller receives that
        // null just as it does when there is no host.
        auto* holder = new (std::nothrow) ZQJsObject();
        if (holder) holder->createJsObject(classOf(kind), owner);
        return holder;
    };
    // Deleting null does nothing, so a holder that was never created may be passed here.
    hooks.release = [](void* holder) { delete static_cast<ZQJsObject*>(holder); };
    // Has no null check, so it must be called only with a holder that create really made.
    hooks.object = [](void* holder) -> void* { return static_cast<ZQJsObject*>(holder)->getJsObject(); };
    ZQPScriptHolder::setHooks(std::move(hooks));
}
