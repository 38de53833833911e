#pragma once

#include "engine/2d/Node.h"

namespace cocos2d {

// A full-window container: content size is the window's design size and its position
// places its lower-left corner.
class Layer : public Node {
public:
    CREATE_FUNC(Layer)
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace cocos2d
