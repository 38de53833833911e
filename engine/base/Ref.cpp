/*
 * Defines Ref's destructor and hands objects to the current autorelease pool.
 */
#include "engine/base/Ref.h"

#include "engine/base/PoolManager.h"

namespace cocos2d {

Ref::~Ref() = default;

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

}  // namespace cocos2d
