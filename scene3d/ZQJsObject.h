#pragma once

#include <js/TypeDecls.h>

#include "scene3d/ZQJsClassId.h"

template <class T>
class ZQJsRoot;

// How a runtime object owns the one script object that stands for it (components,
// entities, the 3D scene, UI screens, buttons...). While held, the object is rooted, so
// natives return the same object each time, and its private pointer names the owner, so
// natives find their way back. Letting go clears the private pointer first: a script that
// kept the object then gets "null reference" from every native that needs the owner. The
// runtime object owns its script object, never the reverse.
//
// The script host above makes and lets go of the objects through its hooks
// (ZQScriptHostHooks). Without a host (none linked, or it could not start) the holder stays
// empty. Main thread only.
class ZQJsObject {
public:
    ZQJsObject() = default;
    ~ZQJsObject();
    ZQJsObject(const ZQJsObject&) = delete;
    ZQJsObject& operator=(const ZQJsObject&) = delete;

    // Lets go of any held object, then makes and holds a new object of the class, whose
    // private pointer is `owner`. A subclass calls it again for its own class.
    void createJsObject(ZQJsClassId scriptClass, void* owner);
    // Lets go of any held object, then holds this one; its private pointer stays as it is.
    void setJsObject(JS::HandleObject object);
    // The held object, or null.
    JSObject* getJsObject() const;

private:
    void release();

    ZQJsRoot<JSObject*>* m_root = nullptr;
};
