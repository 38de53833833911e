/*
 * Keeps handed-over references in the order they came and drops them in one batch.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace cocos2d {

AutoreleasePool::~AutoreleasePool() { clear(); }

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    std::vector<Ref*> releasing;
    // The swap empties _objects first, so a release() that adds objects never disturbs this loop.
    releasing.swap(_objects);
    for (Ref* object : releasing) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace cocos2d
