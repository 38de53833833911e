// The script class "ComponentScript": what a component script knows as `this`. Through it
// a script emits signals from its component's outputs, reads its model's attributes (and
// asks connected scripts for values), finds what is connected to a port, lists its ports,
// and reaches its entity, its 3D scene and the running UI screen.
#include <string>
#include <vector>

#include "common/ZQTruncateToInt.h"
#include "components/ZQComponentAnimation.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "model/ZQBaseAttribute.h"
#include "model/ZQModel.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQJsObject.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeAsset.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelComponentScript.h"
#include "script/ZQComponentScript.h"
#include "script/ZQJsAnimation.h"
#include "script/ZQJsClassSpecs.h"
#include "script/ZQJsConversions.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQJsNative.h"
#include "script/ZQScriptController.h"
#include "script/ZQScriptHooks.h"

namespace {

// Null comes back when the receiver holds no component, and the methods below turn that into the
// kZQJsNullReference error. The slot is read as a ZQComponent, the type constructComponentScript
// stores, so the two must stay in step.
ZQComponent* thisComponent(const JS::CallArgs& args) {
    return zqJsThis<ZQComponent>(args, ZQJsPrivateKind::kComponent);
}

// A null holder gives null, so callers can pass on whatever ownerScriptObject() returned and let
// the script see null.
JSObject* heldObject(const ZQJsObject* holder) { return holder ? holder->getJsObject() : nullptr; }

// The steps run in a fixed order: the host's permission is used up first, then the script object
// is made, then the native component bound to it, and last the host is told. A refused call
// therefore leaves no object behind.
bool constructComponentScript(JSContext* cx, const JS::CallArgs& args) {
    ZQScriptController* host = ZQScriptController::getInstance();
    // Only the host's wrapper may make a component, once per component it builds: a
    // component made anywhere else would have no owner.
    if (!host->takeComponentCreation()) return zqJsFail(cx, "ComponentScript objects are made only by the script host");
    JS::RootedObject object(cx);
    // Under `new`, the object takes its prototype from the constructor that was invoked, so a
    // script class extending this one keeps its own methods. A plain call has no such constructor
    // and gets an ordinary object of the class.
    if (args.isConstructing()) {
        object = JS_NewObjectForConstructor(cx, zqJsClass(ZQJsClassId::kComponentScript), args);
    } else {
        object = zqJsNewObject(cx, ZQJsClassId::kComponentScript, nullptr);
    }
    // The engine has already raised its exception when no object could be made, so returning false
    // is enough to pass it on.
    if (!object) return false;
    auto* component = new (std::nothrow) ZQComponentScript(object);
    // The pointer is converted to the ZQComponent base before it is stored, because
    // thisComponent() reads the slot back as that type. Storing the derived pointer would rely on
    // both having the same address.
    zqJsSetPrivate(object, static_cast<ZQComponent*>(component));
    // The host hears of the component after the private is set, so from here on the script object
    // already leads to its component.
    host->componentCreated(component);
    args.rval().setObject(*object);
    return true;
}

// The arguments are checked before the receiver, so a bad argument is reported even when the
// component is gone. The value is handed to emitOutput as it came from the script, with no
// conversion here.
bool emitSignal(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 2) return zqJsFail(cx, "expecting 2 arguments - name, value");
    if (!args[0].isString()) return zqJsFail(cx, "expecting string as 1st argument");
    ZQComponent* component = thisComponent(args);
    if (!component) return zqJsFail(cx, kZQJsNullReference);
    component->emitOutput(zqJsBytes(cx, args[0].toString()), args[1]);
    args.rval().setUndefined();
    return true;
}

// The script object of the 3D scene the component lives in: its entity's scene, else the
// scene whose own compound holds it, else the running scene.
bool scene(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQComponent* component = thisComponent(args);
    if (!component) return zqJsFail(cx, kZQJsNullReference);
    ZQCompound* compound = component->compound();
    // The compound's owner record names the scene it belongs to; a component without a compound
    // goes straight to the running scene below.
    ZQCompound* sceneCompound = compound ? compound->owner().sceneCompound : nullptr;
    JSObject* object = sceneCompound ? heldObject(sceneCompound->ownerScriptObject()) : nullptr;
    // The running scene is asked for only when no scene compound was found. A scene compound whose
    // owner has no script object gives null, not the running scene. The hook may be unset, hence
    // the test before the call.
    if (!sceneCompound && ZQScriptHooks::get().runningSceneObject) object = ZQScriptHooks::get().runningSceneObject();
    args.rval().set(zqJsObjectOrNull(object));
    return true;
}

// The result does not depend on which component asks, but a receiver without a component is still
// an error. Null means that the hook is unset or that it returned no object.
bool ui(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    if (!thisComponent(args)) return zqJsFail(cx, kZQJsNullReference);
    JSObject* object = ZQScriptHooks::get().runningUiObject ? ZQScriptHooks::get().runningUiObject() : nullptr;
    args.rval().set(zqJsObjectOrNull(object));
    return true;
}

// A component without an entity is an error here, whereas scene() and ui() answer null when they
// have nothing to give. Scripts that may run without an entity have to expect the exception.
bool entity(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQComponent* component = thisComponent(args);
    if (!component) return zqJsFail(cx, kZQJsNullReference);
    if (!component->entity()) return zqJsFail(cx, "component has no entity");
    args.rval().set(zqJsObjectOrNull(heldObject(component->compound()->ownerScriptObject())));
    return true;
}

// Builds the mask that jsNewVec2 and jsNewVec3 take. With x and z empty it is kZQJsNullX |
// kZQJsNullZ, and the script's vector is constructed from (null, y, null).
unsigned emptyAxes(bool x, bool y, bool z) {
    return (x ? kZQJsNullX : 0u) | (y ? kZQJsNullY : 0u) | (z ? kZQJsNullZ : 0u);
}

// A plain attribute's value, by its exact class; null for classes scripts do not read.
JS::Value attributeValue(JSContext* cx, ZQBaseAttribute* attribute) {
    // Ids are compared for equality, so a subclass is not caught by its parent's branch. A new
    // attribute class needs its own test here or a row in kReferences, or scripts read it as null.
    const unsigned classId = attribute->classId();
    if (classId == ZQAttributeFloat::staticClassId()) {
        auto* number = static_cast<ZQAttributeFloat*>(attribute);
        // Emptiness is tested before the value is read, so a script can tell an unset number
        // (null) from a real 0.
        if (number->isEmpty()) return JS::NullValue();
        return zqJsNumberValue(number->randomizedValue());
    }
    if (classId == ZQAttributeBool::staticClassId())
        return JS::BooleanValue(static_cast<ZQAttributeBool*>(attribute)->value());
    if (classId == ZQAttributePoint::staticClassId()) {
        auto* point = static_cast<ZQAttributePoint*>(attribute);
        // Emptiness is kept per axis: with x empty and y at 5 the script gets (null, 5), not null
        // for the whole point. A point has no third axis, so the z flag is passed as false.
        const unsigned empty = emptyAxes(point->isXEmpty(), point->isYEmpty(), false);
        return zqJsObjectOrNull(jsNewVec2(cx, point->randomizedValue(), empty));
    }
    if (classId == ZQAttributeVector3D::staticClassId()) {
        auto* vector = static_cast<ZQAttributeVector3D*>(attribute);
        // As for points, an empty axis becomes null by itself and the other axes keep their
        // numbers.
        const unsigned empty = emptyAxes(vector->isAxisEmpty(0), vector->isAxisEmpty(1), vector->isAxisEmpty(2));
        return zqJsObjectOrNull(jsNewVec3(cx, vector->randomizedValue(), empty));
    }
    if (classId == ZQAttributeColor::staticClassId()) {
        // Colours have no empty state here. The four float channels are reduced to bytes by
        // zqLowByte, and the script gets a plain object with r, g, b and a.
        const cocos2d::Color4F& c = static_cast<ZQAttributeColor*>(attribute)->value();
        return zqJsObjectOrNull(
            jsNewColor4B(cx, cocos2d::Color4B(zqLowByte(c.r), zqLowByte(c.g), zqLowByte(c.b), zqLowByte(c.a))));
    }
    if (classId == ZQAttributeString::staticClassId() || classId == ZQAttributeStringList::staticClassId()) {
        JSString* text = zqJsNewString(cx, static_cast<ZQAttributeString*>(attribute)->value());
        return text ? JS::StringValue(text) : JS::NullValue();
    }
    // Attributes that refer to another model are told apart by this table, which pairs the
    // attribute class with the script class wrapping its model. It holds the id functions, not
    // their results, so ids are fetched at lookup time and not when the static table is set up.
    static const struct {
        unsigned (*attributeClass)();
        ZQJsClassId wrapper;
    } kReferences[] = {
        {ZQAttributeAnimation::staticClassId, ZQJsClassId::kAnimationModel},
        {ZQAttributeMesh::staticClassId, ZQJsClassId::kMeshModel},
        {ZQAttributeSprite::staticClassId, ZQJsClassId::kSpriteModel},
        {ZQAttributeAsset::staticClassId, ZQJsClassId::kAssetModel},
        {ZQAttributeSound::staticClassId, ZQJsClassId::kSoundModel},
    };
    for (const auto& reference : kReferences) {
        if (classId != reference.attributeClass()) continue;
        // The local shared_ptr keeps the model alive while its wrapper is made. A reference that
        // points to no model reads as null.
        std::shared_ptr<ZQModel> model = attribute->referencedModel();
        return zqJsObjectOrNull(model ? zqJsNewModelWrapper(cx, reference.wrapper, model) : nullptr);
    }
    return JS::NullValue();
}

// A port reads as the components connected to it; a connected script may answer for
// itself through requested().
JS::Value portValue(JSContext* cx, ZQComponent* component, const std::string& name, JS::HandleValue passed) {
    // The list is held locally because requestAttribute() below runs script code; if that changes
    // the connections, this loop still walks its own list.
    const std::vector<ZQComponent::Connection> connections = component->connectedComponents(name);
    // An unconnected port reads as null, not as an empty array. The connectedComponents() method
    // differs: it returns an empty array.
    if (connections.empty()) return JS::NullValue();
    // Both are rooted because the connected scripts called in the loop can trigger garbage
    // collection while earlier elements are waiting here.
    JS::RootedValueVector elements(cx);
    JS::RootedValue element(cx);
    for (const auto& [connected, linkEnd] : connections) {
        // The component's own object is the default element, replaced only if a script answers.
        // With components a, b and c connected, where b is a script answering 7, the result is [a,
        // 7, c].
        element.set(zqJsObjectOrNull(connected->getJsObject()));
        const auto& model = connected->getModel();
        // The model's class id is what justifies the static_cast below. A component with no model
        // is treated as not being a script.
        if (model && model->classId() == ZQModelComponentScript::staticClassId()) {
            JS::RootedValue answer(cx);
            // The connected script is asked by the name of its link end, which need not be the
            // name this caller used. It also gets the caller's optional value and the asking
            // component. Undefined means "no answer"; null counts as an answer and replaces the
            // object.
            static_cast<ZQComponentScript*>(connected)->requestAttribute(linkEnd->name(), passed, component, &answer);
            if (!answer.isUndefined()) element.set(answer);
        }
        if (!elements.append(element)) return JS::NullValue();
    }
    return zqJsObjectOrNull(zqJsNewArray(cx, elements));
}

// An unknown name gives null, not an error. Otherwise the connection type decides: 0 is a plain
// attribute read by attributeValue(), anything else is a port read by portValue().
bool attribute(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1 && args.length() != 2)
        return zqJsFail(cx, "expecting 1 or 2 arguments - name, value[optional]");
    if (!args[0].isString()) return zqJsFail(cx, "expecting string argument");
    ZQComponent* component = thisComponent(args);
    if (!component) return zqJsFail(cx, kZQJsNullReference);
    const std::string name = zqJsBytes(cx, args[0].toString());
    ZQBaseAttribute* found = component->attribute(name);
    if (!found) {
        args.rval().setNull();
    } else if (found->connectionType() != 0) {
        // args.get(1) yields undefined when the script left out the second argument, where args[1]
        // would reach past the end. The value matters for ports alone; plain attributes ignore it.
        args.rval().set(portValue(cx, component, name, args.get(1)));
    } else {
        args.rval().set(attributeValue(cx, found));
    }
    return true;
}

bool animation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - name");
    if (!args[0].isString()) return zqJsFail(cx, "expecting string argument");
    ZQComponent* component = thisComponent(args);
    if (!component) return zqJsFail(cx, kZQJsNullReference);
    // Only when the first component of the name on the entity is a 2D animation component:
    // a wrapper of its animation object (while it has none, a wrapper that does nothing).
    const ZQEntityAssetCc* owner = component->entity();
    // A component without an entity finds nothing and so gets null, unlike entity(), which raises
    // an error.
    ZQComponent* found = owner ? owner->componentByName(zqJsBytes(cx, args[0].toString())) : nullptr;
    // The class id is checked on the model first because the static_cast below relies on it.
    if (!found || !found->getModel() || found->getModel()->classId() != ZQModelComponentAnimation::staticClassId()) {
        args.rval().setNull();
        return true;
    }
    JSObject* wrapper = zqJsNewAnimation(cx, static_cast<ZQComponentAnimation*>(found)->animationObject());
    args.rval().set(zqJsObjectOrNull(wrapper));
    return true;
}

// With no arguments the touch is not swallowed and the priority is 1. One argument must be a
// boolean and sets swallowing; two must be a boolean and a number and set both.
bool enableTouch(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    bool swallow = false;
    int priority = 1;
    if (args.length() == 1) {
        if (!args[0].isBoolean()) return zqJsFail(cx, "expecting bool argument");
        swallow = args[0].toBoolean();
    } else if (args.length() == 2) {
        if (!args[0].isBoolean() || !args[1].isNumber()) return zqJsFail(cx, "expecting 1 bool and 1 number argument");
        swallow = args[0].toBoolean();
        priority = zqJsSaturatingInt(args[1].toNumber());
    } else if (args.length() > 2) {
        // With three or more arguments there is no type check: the first is read as a number, any
        // value other than 0 turns swallowing on, and the rest are ignored, so the priority stays
        // 1.
        swallow = zqJsNumber(args[0]) != 0.0;
    }
    ZQComponent* component = thisComponent(args);
    if (!component) return zqJsFail(cx, kZQJsNullReference);
    // Only script components have touch; the class's receivers always are.
    if (auto* script = dynamic_cast<ZQComponentScript*>(component)) script->enableTouch(swallow, priority);
    args.rval().setUndefined();
    return true;
}

// Returns the components themselves and does not let connected scripts answer through requested(),
// as attribute() does for a port. A connected component without a script object still takes its
// place in the array, as null.
bool connectedComponents(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) return zqJsFail(cx, "expecting 1 argument - connection name");
    if (!args[0].isString()) return zqJsFail(cx, "expecting string argument");
    ZQComponent* component = thisComponent(args);
    if (!component) return zqJsFail(cx, kZQJsNullReference);
    JS::RootedValueVector elements(cx);
    for (const auto& connection : component->connectedComponents(zqJsBytes(cx, args[0].toString()))) {
        if (!elements.append(zqJsObjectOrNull(connection.first->getJsObject()))) return false;
    }
    args.rval().set(zqJsObjectOrNull(zqJsNewArray(cx, elements)));
    return true;
}

// Shared by inputSignals(), which passes 1, and outputSignals(), which passes 2; plain attributes
// have type 0 and appear in neither. Names come in the order of the model's attributes, and a
// component without a model gives an empty array.
bool portNames(JSContext* cx, const JS::CallArgs& args, int connectionType) {
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQComponent* component = thisComponent(args);
    if (!component) return zqJsFail(cx, kZQJsNullReference);
    JS::RootedValueVector names(cx);
    if (const auto& model = component->getModel()) {
        for (ZQBaseAttribute* attribute : model->attributes()) {
            if (attribute->connectionType() != connectionType) continue;
            JSString* name = zqJsNewString(cx, attribute->name());
            // A name that cannot be made or stored ends the call with the engine's exception, so
            // the script does not see a partial list.
            if (!name || !names.append(JS::StringValue(name))) return false;
        }
    }
    args.rval().set(zqJsObjectOrNull(zqJsNewArray(cx, names)));
    return true;
}

bool inputSignals(JSContext* cx, unsigned argc, JS::Value* vp) {
    return portNames(cx, JS::CallArgsFromVp(argc, vp), 1);
}

bool outputSignals(JSContext* cx, unsigned argc, JS::Value* vp) {
    return portNames(cx, JS::CallArgsFromVp(argc, vp), 2);
}

// Shared by every component class: the "Name" of the component's model.
bool name(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) return zqJsFail(cx, "expecting 0 arguments");
    ZQComponent* component = thisComponent(args);
    if (!component) return zqJsFail(cx, kZQJsNullReference);
    const std::shared_ptr<ZQModel> model = component->getModel();
    // Without a model the answer is the engine's shared empty string, so scripts get a string in
    // both cases and need no null test.
    JSString* text = model ? zqJsNewString(cx, model->name()) : JS_GetEmptyString(cx);
    if (!text) return false;
    args.rval().setString(text);
    return true;
}

}  // namespace

bool zqJsComponentScriptConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    return constructComponentScript(cx, JS::CallArgsFromVp(argc, vp));
}

// Gives the file-local name() external linkage, so that other component classes, such as
// ComponentSound and ComponentTrail, can list it in their own method tables.
bool zqJsComponentName(JSContext* cx, unsigned argc, JS::Value* vp) { return name(cx, argc, vp); }

// The number in an entry becomes the function's `length` in script and limits nothing; the natives
// check their own counts. For instance, attribute is listed with 1 and also accepts 2. JS_FS_END
// must stay last, as the engine reads up to it.
const JSFunctionSpec kZQJsComponentScriptMethods[] = {
    JS_FN("emitSignal", emitSignal, 2, kZQJsMemberFlags),
    JS_FN("scene", scene, 0, kZQJsMemberFlags),
    JS_FN("ui", ui, 0, kZQJsMemberFlags),
    JS_FN("entity", entity, 0, kZQJsMemberFlags),
    JS_FN("attribute", attribute, 1, kZQJsMemberFlags),
    JS_FN("animation", animation, 0, kZQJsMemberFlags),
    JS_FN("enableTouch", enableTouch, 2, kZQJsMemberFlags),
    JS_FN("connectedComponents", connectedComponents, 1, kZQJsMemberFlags),
    JS_FN("inputSignals", inputSignals, 0, kZQJsMemberFlags),
    JS_FN("outputSignals", outputSignals, 0, kZQJsMemberFlags),
    JS_FN("name", name, 0, kZQJsMemberFlags),
    JS_FS_END,
};
