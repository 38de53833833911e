#pragma once

#include <cstring>

#include "engine/base/Director.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "schema/ZQGameFieldSettings.h"

// Where a game field's objects count as on screen: the window widened by the deletion
// thresholds (the back one on the left and right, the sides one below and above), in the
// space of the layer the objects live in. Every object asks for it every frame, and it hangs
// on four things only (the layer's place, the window and the two thresholds): it is worked
// out again when one of them changes, not once an object.
class ZQScreenArea {
public:
    // The area for a layer at `layerPosition`, with the window and thresholds as they are.
    static const cocos2d::Rect& around(const cocos2d::Vec2& layerPosition) {
        if (!s_director) return workOut(layerPosition);
        const ZQGameFieldSettings::Values& values = s_settings->values();
        const Inputs now{layerPosition, s_director->getWinSize(), values.backDeletionThreshold,
                         values.sidesDeletionThreshold};
        // Bit for bit: the same inputs give the very same area, whatever they hold.
        if (std::memcmp(&now, &s_workedOutFrom, sizeof(Inputs)) == 0) return s_area;
        return workOut(layerPosition);
    }

private:
    struct Inputs {
        cocos2d::Vec2 layer;
        cocos2d::Size window;
        float back, sides;  // as set: -1 stands for the default
    };
    static const cocos2d::Rect& workOut(const cocos2d::Vec2& layerPosition);

    // Both live as long as the process; null until the first area is worked out.
    static const cocos2d::Director* s_director;
    static const ZQGameFieldSettings* s_settings;
    static Inputs s_workedOutFrom;
    static cocos2d::Rect s_area;
};
