#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/PoolManager.h"

namespace cocos2d {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0 && "retain of a deleted object");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release of a deleted object");
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

}  // namespace cocos2d
