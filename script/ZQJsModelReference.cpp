/*
 * Wraps a model in a script object through a weak reference and gets the model back from such an
 * object while it still lives.
 */
#include "script/ZQJsModelReference.h"

#include <new>

#include "script/ZQJsEngine.h"
#include "script/ZQJsNative.h"
#include "script/ZQJsReferenceStore.h"

JSObject* zqJsNewModelWrapper(JSContext* cx, ZQJsClassId id, const std::shared_ptr<ZQModel>& model) {
    if (zqJsPrivateKind(id) != ZQJsPrivateKind::kModel) return nullptr;
    auto* reference = ZQJsReferenceStore<ZQModel>::take(model);
    if (!reference) return nullptr;
    JSObject* object = zqJsNewObject(cx, id, reference);
    // No object took the reference over, so it has to be given back here.
    if (!object) ZQJsReferenceStore<ZQModel>::give(reference);
    return object;
}

std::shared_ptr<ZQModel> zqJsModelOf(JSObject* object) {
    auto* reference = zqJsPrivate<std::weak_ptr<ZQModel>>(object, ZQJsPrivateKind::kModel);
    return reference ? reference->lock() : nullptr;
}
