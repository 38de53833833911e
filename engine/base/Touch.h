#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace cocos2d {

// One finger (or the left mouse button) on the view. Locations come in two forms: in the
// view (pixels of the frame, origin top left, y down) and in design units (origin bottom
// left, y up), which is what getLocation gives.
class Touch : public Ref {
public:
    Touch() = default;

    int getID() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }
    Vec2 getLocationInView() const { return _locationInView; }
    Vec2 getPreviousLocationInView() const { return _previousLocationInView; }
    Vec2 getStartLocationInView() const { return _startLocationInView; }

    // First report of a touch: all three locations are this one.
    void setTouchInfo(int id, const Vec2& locationInView, const Vec2& location);
    // Later reports: the current location becomes the previous one.
    void moveTo(const Vec2& locationInView, const Vec2& location);

private:
    int _id = 0;
    Vec2 _location, _previousLocation, _startLocation;
    Vec2 _locationInView, _previousLocationInView, _startLocationInView;
};

}  // namespace cocos2d
