#pragma once

#include <js/RootingAPI.h>
#include <js/Value.h>

// Every script object, script or value that native code keeps beyond one call is held by
// one of these persistent roots. They are listed together, so that the host can let go of
// them all at once before the engine ends: a root dropped that way holds nothing, and its
// later destruction touches no engine memory.
class ZQJsRootBase {
public:
    ZQJsRootBase();
    virtual ~ZQJsRootBase();
    ZQJsRootBase(const ZQJsRootBase&) = delete;
    ZQJsRootBase& operator=(const ZQJsRootBase&) = delete;

    // Unroots and forgets the value.
    virtual void drop() = 0;
    // Drops every root that exists.
    static void dropAll();

private:
    ZQJsRootBase* m_previous = nullptr;
    ZQJsRootBase* m_next = nullptr;
};

template <class T>
class ZQJsRoot final : public ZQJsRootBase {
public:
    ZQJsRoot(JSContext* cx, const T& initial) : m_root(cx, initial) {}

    // False once dropped.
    bool alive() const { return m_root.initialized(); }
    T get() const { return m_root.initialized() ? m_root.get() : T(); }
    JS::Handle<T> handle() const { return m_root; }
    void set(const T& value) { m_root = value; }
    void drop() override { m_root.reset(); }

private:
    JS::PersistentRooted<T> m_root;
};
