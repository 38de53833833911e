#include "script/ZQJsObject.h"

#include <new>

#include "script/ZQJsEngine.h"
#include "script/ZQJsNative.h"
#include "script/ZQJsRoot.h"
#include "script/ZQScriptController.h"

ZQJsObject::~ZQJsObject() { release(); }

void ZQJsObject::release() {
    if (!m_root) return;
    // The private pointer goes while the object is still rooted, so no native can reach
    // the owner through an object the owner no longer holds. A root the ending host
    // dropped holds nothing to clear.
    if (m_root->alive() && m_root->get()) zqJsSetPrivate(m_root->get(), nullptr);
    delete m_root;
    m_root = nullptr;
}

void ZQJsObject::createJsObject(ZQJsClassId scriptClass, void* owner) {
    release();
    ZQScriptController* host = ZQScriptController::getInstance();
    if (!host->isAvailable()) return;
    JSContext* cx = host->getContext();
    JS::RootedObject object(cx, zqJsNewObject(cx, scriptClass, owner));
    if (!object) {
        JS_ClearPendingException(cx);
        return;
    }
    m_root = new (std::nothrow) ZQJsRoot<JSObject*>(cx, object);
}

void ZQJsObject::setJsObject(JS::HandleObject object) {
    release();
    ZQScriptController* host = ZQScriptController::current();
    if (!host || !host->isAvailable() || !object) return;
    m_root = new (std::nothrow) ZQJsRoot<JSObject*>(host->getContext(), object);
}

JSObject* ZQJsObject::getJsObject() const { return m_root ? m_root->get() : nullptr; }
