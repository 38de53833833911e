#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace cocos2d {

class SpriteFrame;

// A frame sequence for Animate: sprite frames shown for `delayPerUnit` seconds each.
class Animation : public Ref {
public:
    static Animation* create();
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<SpriteFrame*>& getFrames() const { return _frames; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    float getDuration() const { return _delayPerUnit * static_cast<float>(_frames.size()); }

private:
    std::vector<SpriteFrame*> _frames;
    float _delayPerUnit = 0.0f;
};

}  // namespace cocos2d
