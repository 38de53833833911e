/*
 * Records a touch's points in both coordinate forms; setTouchInfo must come first, as moveTo
 * leaves the start points alone.
 */
#include "engine/base/Touch.h"

namespace cocos2d {

void Touch::setTouchInfo(int id, const Vec2& locationInView, const Vec2& location) {
    _id = id;
    // getDelta is therefore zero until moveTo runs.
    _location = _previousLocation = _startLocation = location;
    _locationInView = _previousLocationInView = _startLocationInView = locationInView;
}

void Touch::moveTo(const Vec2& locationInView, const Vec2& location) {
    // Must precede the overwrite below, or getDelta would give zero.
    _previousLocation = _location;
    _previousLocationInView = _locationInView;
    _location = location;
    _locationInView = locationInView;
}

}  // namespace cocos2d
