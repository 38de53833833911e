#pragma once

#include <functional>

// The holder of the script object that mirrors a runtime object (a button, an image, a
// text) to the game's scripts. The script host, above the 2D objects, installs how such an
// object is made, found and let go. Objects built while no host runs hold nothing at first;
// when a host starts it gives every live holder its object (createMissingScriptObjects), so
// the screen a game opened before its first script ran is as reachable as any later one.
// The object's private pointer is its owner, cleared when the holder lets go.
class ZQPScriptHolder {
public:
    // The script classes of 2D objects.
    enum Kind { kButton, kImage, kLabel };
    struct Hooks {
        // A new holder of an object of that class for the owner; null when none can be made.
        std::function<void*(Kind kind, void* owner)> create;
        std::function<void(void* holder)> release;
        // The held script object (a JSObject*), or null.
        std::function<void*(void* holder)> object;
    };
    static void setHooks(Hooks hooks);
    // Every live holder that holds no script object (or one its host has let go of) takes
    // a new one, in the order the holders were made. The host calls it once it has started.
    static void createMissingScriptObjects();

    // The held script object (a JSObject*), or null.
    void* scriptObject() const;

protected:
    ZQPScriptHolder() = default;
    ~ZQPScriptHolder();
    ZQPScriptHolder(const ZQPScriptHolder&) = delete;
    ZQPScriptHolder& operator=(const ZQPScriptHolder&) = delete;

    // Lets go of any held object and holds a new one of that class for the owner.
    void createScriptObject(Kind kind, void* owner);
    void releaseScriptObject();

private:
    void forget();

    void* m_holder = nullptr;
    // Set by the first createScriptObject: what to make again for a new host.
    Kind m_kind = kButton;
    void* m_owner = nullptr;
    // The live holders, oldest first, linked through themselves.
    bool m_listed = false;
    ZQPScriptHolder* m_previous = nullptr;
    ZQPScriptHolder* m_next = nullptr;
};
