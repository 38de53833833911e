/*
 * Connects the layers below to the script host by handing them plain functions to call. Through
 * these they get the engine's context, make script objects and detach them from their owners, and
 * pass a script value on to a component as a typed call. The maker of script components goes to
 * the factory separately, and it starts the host if none runs yet.
 */
#include "script/ZQScriptHostInstall.h"

#include <memory>
#include <string>

#include "components/ZQComponentFactory.h"
#include "model/ZQBaseAttribute.h"
#include "scene3d/ZQComponent.h"
#include "scene3d/ZQScriptHostHooks.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelMesh.h"
#include "script/ZQComponentScript.h"
#include "script/ZQJsConversions.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsModelReference.h"
#include "script/ZQJsNative.h"
#include "script/ZQScriptController.h"

namespace {

// With start false only a host that already runs is asked, so a mere query does not start the
// engine. Callers must expect null, also from a host whose engine is unavailable.
JSContext* hostContext(bool start) {
    ZQScriptController* host = start ? ZQScriptController::getInstance() : ZQScriptController::current();
    return host && host->isAvailable() ? host->getContext() : nullptr;
}

// Null alone reports the failure: an exception left pending would surface in a later, unrelated
// engine call.
JSObject* newObject(JSContext* cx, ZQJsClassId scriptClass, void* owner) {
    JSObject* object = zqJsNewObject(cx, scriptClass, owner);
    if (!object) JS_ClearPendingException(cx);
    return object;
}

// A script may still hold the object after its owner is gone; the null keeps it from pointing at
// freed memory.
void clearOwner(JSObject* object) { zqJsSetPrivate(object, nullptr); }

// The cast is unchecked, so the model passed in must really be a ZQModelComponentScript.
ZQComponent* makeScriptComponent(const std::shared_ptr<ZQModel>& model) {
    return ZQScriptController::getInstance()->createComponentScript(
        std::static_pointer_cast<ZQModelComponentScript>(model));
}

// Picks the receiver's handler by the value's type; null and undefined reach none. Model objects
// are tested first, because an object of any other kind is tried as a vector.
void sortValue(ZQComponent* receiver, ZQComponent* sender, ZQBaseAttribute* port, JS::HandleValue value) {
    ZQScriptController* host = ZQScriptController::current();
    if (!host || !host->isAvailable()) return;
    JSContext* cx = host->getContext();
    if (value.isBoolean()) {
        receiver->onBool(sender, port, value.toBoolean());
    } else if (value.isNumber()) {
        receiver->onNumber(sender, port, static_cast<float>(value.toNumber()));
    } else if (value.isString()) {
        receiver->onString(sender, port, zqJsBytes(cx, value.toString()));
    } else if (value.isObject()) {
        JS::RootedObject object(cx, &value.toObject());
        if (zqJsIsInstance(object, ZQJsClassId::kAnimationModel)) {
            receiver->onAnimationModel(sender, port, std::dynamic_pointer_cast<ZQModelAnimation>(zqJsModelOf(object)));
        } else if (zqJsIsInstance(object, ZQJsClassId::kAssetModel)) {
            receiver->onAssetModel(sender, port, std::dynamic_pointer_cast<ZQModelAsset>(zqJsModelOf(object)));
        } else if (zqJsIsInstance(object, ZQJsClassId::kMeshModel)) {
            receiver->onMeshModel(sender, port, std::dynamic_pointer_cast<ZQModelMesh>(zqJsModelOf(object)));
        } else {
            bool hasZ = false;
            // The presence of z decides, not its value: {x: 1, y: 2, z: 0} is tried as a Vec3, {x:
            // 1, y: 2} as a Vec2.
            if (!JS_HasProperty(cx, object, "z", &hasZ)) JS_ClearPendingException(cx);
            if (hasZ) {
                cocos2d::Vec3 vector;
                if (jsToVec3(cx, value, &vector)) receiver->onVec3(sender, port, vector);
            } else {
                cocos2d::Vec2 vector;
                if (jsToVec2(cx, value, &vector)) receiver->onVec2(sender, port, vector);
            }
            // A value that does not read is dropped without a word.
            JS_ClearPendingException(cx);
        }
    }
}

}  // namespace

void zqInstallScriptHost() {
    ZQScriptHostHooks hooks;
    hooks.context = hostContext;
    hooks.newObject = newObject;
    hooks.clearOwner = clearOwner;
    hooks.sortValue = sortValue;
    ZQScriptHostHooks::set(hooks);
    zqSetScriptComponentMaker(makeScriptComponent);
}
