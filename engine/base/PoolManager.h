#pragma once

#include <memory>
#include <vector>

#include "engine/base/AutoreleasePool.h"

namespace cocos2d {

// The stack of autorelease pools. One pool always exists (the per-frame pool); code that
// makes many temporary objects in one go may push its own and pop it when done.
class PoolManager {
public:
    static PoolManager* getInstance();

    AutoreleasePool* getCurrentPool() { return _pools.back().get(); }
    void push();
    // The per-frame pool is never popped.
    void pop();

private:
    PoolManager();
    std::vector<std::unique_ptr<AutoreleasePool>> _pools;
};

}  // namespace cocos2d
