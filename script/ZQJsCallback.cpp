/*
 * Keeps a script function and its global rooted, so that native code can call it after the native
 * that received it has returned. create gives a ready callback or null, call does nothing once the
 * script host has gone, and release drops both roots for good.
 */
#include "script/ZQJsCallback.h"

#include <new>

#include "script/ZQScriptController.h"

std::shared_ptr<ZQJsCallback> ZQJsCallback::create(JSContext* cx, JS::HandleObject function) {
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    auto callback = std::shared_ptr<ZQJsCallback>(new (std::nothrow) ZQJsCallback(cx, global, function));
    // The constructor cannot report a failed allocation, so a half-made callback is turned into
    // null here.
    if (callback && (!callback->m_global || !callback->m_function)) return nullptr;
    return callback;
}

ZQJsCallback::ZQJsCallback(JSContext* cx, JS::HandleObject global, JS::HandleObject function)
    : m_global(new (std::nothrow) ZQJsRoot<JSObject*>(cx, global)),
      m_function(new (std::nothrow) ZQJsRoot<JSObject*>(cx, function)) {}

void ZQJsCallback::call(const JS::HandleValueArray& args) {
    ZQScriptController* host = ZQScriptController::current();
    // The host is tested first because its context is needed for the rooting below.
    if (!host || !host->isAvailable() || !m_global || !m_function || !m_function->alive()) return;
    JSContext* cx = host->getContext();
    JS::RootedObject global(cx, m_global->get());
    JS::RootedValue function(cx, JS::ObjectValue(*m_function->get()));
    JS::RootedValue ignored(cx);
    // The function's return value is dropped.
    host->callFunctionValue(global, function, args, &ignored);
}

void ZQJsCallback::release() {
    m_global.reset();
    m_function.reset();
}
