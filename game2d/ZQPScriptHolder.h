#pragma once

#include <functional>

// The holder of the script object that mirrors a runtime object (a button, an image, a
// text) to the game's scripts. The script host, above the 2D objects, installs how such an
// object is made, found and let go; until it does (and for objects made before), the holder
// holds nothing. The object's private pointer is its owner, cleared when the holder lets go.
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
    void* m_holder = nullptr;
};
