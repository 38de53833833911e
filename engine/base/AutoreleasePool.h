#pragma once

#include <cstddef>
#include <vector>

namespace cocos2d {

class Ref;

// Holds one reference for each object handed to it and drops them all on `clear`.
// The director clears the current pool once per frame, after drawing.
class AutoreleasePool {
public:
    AutoreleasePool() = default;
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every held reference; objects autoreleased while clearing wait for the
    // next clear.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

}  // namespace cocos2d
