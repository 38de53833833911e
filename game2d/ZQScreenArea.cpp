/*
 * Computes the on-screen rectangle in layer space by undoing the layer's offset and widening the
 * window on all four sides.
 */
#include "game2d/ZQScreenArea.h"

#include "engine/base/Director.h"
#include "engine/math/Size.h"
#include "schema/ZQGameFieldSettings.h"

namespace {

float thresholdOrDefault(float value, float fallback) {
    // Only exactly -1 selects the default; a threshold of 0 is kept and adds no margin.
    return value == ZQScreenArea::kUnsetThreshold ? fallback : value;
}

}  // namespace

cocos2d::Rect ZQScreenArea::around(const cocos2d::Vec2& layerPosition) {
    // Both live as long as the process: asked for once, not once an object a frame.
    static const cocos2d::Director* const director = cocos2d::Director::getInstance();
    static const ZQGameFieldSettings* const fieldSettings = ZQGameFieldSettings::getInstance();
    const cocos2d::Size window = director->getWinSize();
    const ZQGameFieldSettings::Values& settings = fieldSettings->values();
    const float back = thresholdOrDefault(settings.backDeletionThreshold, kDefaultBackThreshold);
    const float sides = thresholdOrDefault(settings.sidesDeletionThreshold, kDefaultSidesThreshold);
    // For a layer at (-1000, 0), a 480 by 320 window and default thresholds, the area starts at
    // (700, -550) and measures 1080 by 1420.
    return cocos2d::Rect(-layerPosition.x - back, -layerPosition.y - sides, window.width + 2.0f * back,
                         window.height + 2.0f * sides);
}
