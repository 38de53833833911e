#pragma once

#include <string>

namespace cocos2d {

// The GL driver's vendor and renderer strings, as the current GL context reports them;
// both empty without a context (headless runs).
struct GLDescription {
    std::string vendor;
    std::string renderer;
};
GLDescription getGLDescription();

}  // namespace cocos2d
