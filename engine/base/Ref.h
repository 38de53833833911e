#pragma once

#include <cassert>

namespace cocos2d {

// Base of every engine object that is shared by reference count. A new object holds one
// reference, owned by its creator. `create` factories hand that reference to the current
// autorelease pool, which drops it at the end of the frame: an object nobody retained by
// then is deleted. Main thread only (the count is not atomic).
class Ref {
public:
    virtual ~Ref();

    // Inline: the game field retains and releases each object it walks, every frame.
    void retain() {
        assert(_referenceCount > 0 && "retain of a deleted object");
        ++_referenceCount;
    }
    // Deletes the object when the last reference goes.
    void release() {
        assert(_referenceCount > 0 && "release of a deleted object");
        if (--_referenceCount == 0) delete this;
    }
    // Gives one reference to the current autorelease pool; it is released at frame end.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    unsigned int _referenceCount = 1;
};

// Member-function callback types bound to a Ref target.
class Node;
using SEL_SCHEDULE = void (Ref::*)(float);
using SEL_CallFunc = void (Ref::*)();
using SEL_MenuHandler = void (Ref::*)(Ref*);

}  // namespace cocos2d

#define CC_SCHEDULE_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_SCHEDULE>(&_SELECTOR)
#define CC_CALLFUNC_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_CallFunc>(&_SELECTOR)
#define CC_MENU_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_MenuHandler>(&_SELECTOR)
