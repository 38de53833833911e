#pragma once

#include <memory>
#include <string>

#include "engine/3d/Animation3D.h"

class ZQModelKeyframeAnimation;

// A clip read from a keyframe-animation model's file. Clips are kept in the engine's clip
// cache under the model's file path and name, so each file is parsed once.
class ZQAnimation3D : public cocos2d::Animation3D {
public:
    // Autoreleased; null, with a log line, when the file cannot be read.
    static ZQAnimation3D* create(const std::shared_ptr<ZQModelKeyframeAnimation>& model, bool skeletal);
    bool initWithModel(const std::shared_ptr<ZQModelKeyframeAnimation>& model, bool skeletal);
    ~ZQAnimation3D() override = default;

    // The key a model's clip is kept under.
    static std::string cacheKey(const ZQModelKeyframeAnimation& model);

private:
    ZQAnimation3D() = default;
};
