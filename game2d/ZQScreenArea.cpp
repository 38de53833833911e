#include "game2d/ZQScreenArea.h"

namespace {

// "Not set" thresholds (-1) stand for the defaults wherever they are read.
constexpr float kDefaultSidesThreshold = 550.0f;
constexpr float kDefaultBackThreshold = 300.0f;

float thresholdOrDefault(float value, float fallback) { return value == -1.0f ? fallback : value; }

}  // namespace

const cocos2d::Director* ZQScreenArea::s_director = nullptr;
const ZQGameFieldSettings* ZQScreenArea::s_settings = nullptr;
ZQScreenArea::Inputs ZQScreenArea::s_workedOutFrom;
cocos2d::Rect ZQScreenArea::s_area;

const cocos2d::Rect& ZQScreenArea::workOut(const cocos2d::Vec2& layerPosition) {
    s_director = cocos2d::Director::getInstance();
    s_settings = ZQGameFieldSettings::getInstance();
    const ZQGameFieldSettings::Values& values = s_settings->values();
    const Inputs now{layerPosition, s_director->getWinSize(), values.backDeletionThreshold,
                     values.sidesDeletionThreshold};
    const float back = thresholdOrDefault(now.back, kDefaultBackThreshold);
    const float sides = thresholdOrDefault(now.sides, kDefaultSidesThreshold);
    s_area = cocos2d::Rect(-now.layer.x - back, -now.layer.y - sides, now.window.width + 2.0f * back,
                           now.window.height + 2.0f * sides);
    s_workedOutFrom = now;
    return s_area;
}
