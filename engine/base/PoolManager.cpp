#include "engine/base/PoolManager.h"

namespace cocos2d {

PoolManager* PoolManager::getInstance() {
    // Never destroyed: objects may still be autoreleased during static destruction.
    static PoolManager* instance = new PoolManager();
    return instance;
}

PoolManager::PoolManager() { _pools.push_back(std::make_unique<AutoreleasePool>()); }

void PoolManager::push() { _pools.push_back(std::make_unique<AutoreleasePool>()); }

void PoolManager::pop() {
    if (_pools.size() > 1) _pools.pop_back();
}

}  // namespace cocos2d
