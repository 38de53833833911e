#include "scene3d/ZQJsObject.h"

#include <new>

#include "scene3d/ZQJsRoot.h"
#include "scene3d/ZQScriptHostHooks.h"

ZQJsObject::~ZQJsObject() { release(); }

void ZQJsObject::release() {
    if (!m_root) return;
    // The private pointer goes while the object is still rooted, so no native can reach
    // the owner through an object the owner no longer holds. A root the ending host
    // dropped holds nothing to clear.
    const ZQScriptHostHooks& host = ZQScriptHostHooks::get();
    if (m_root->alive() && m_root->get() && host.clearOwner) host.clearOwner(m_root->get());
    delete m_root;
    m_root = nullptr;
}

void ZQJsObject::createJsObject(ZQJsClassId scriptClass, void* owner) {
    release();
    const ZQScriptHostHooks& host = ZQScriptHostHooks::get();
    JSContext* cx = host.startedContext();
    if (!cx || !host.newObject) return;
    JS::RootedObject object(cx, host.newObject(cx, scriptClass, owner));
    if (!object) return;
    m_root = new (std::nothrow) ZQJsRoot<JSObject*>(cx, object);
}

void ZQJsObject::setJsObject(JS::HandleObject object) {
    release();
    JSContext* cx = ZQScriptHostHooks::get().runningContext();
    if (!cx || !object) return;
    m_root = new (std::nothrow) ZQJsRoot<JSObject*>(cx, object);
}

JSObject* ZQJsObject::getJsObject() const { return m_root ? m_root->get() : nullptr; }
