#pragma once

#include <memory>

#include "engine/math/Size.h"
#include "schema/ZQModelPolygon.h"

// A box outline of the given size centred on the origin, not registered: the physics
// outline that flags, gatekeepers and logic objects keep for themselves (it is no
// attribute and is not stored).
inline std::shared_ptr<ZQModelPolygon> zqMakeBoxPolygon(const cocos2d::Size& size) {
    auto polygon = ZQModelPolygon::create();
    polygon->addBoxPoints(size, cocos2d::Vec2::ZERO, false);
    return polygon;
}
