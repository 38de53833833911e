/*
 * Packs a rectangle as four floats under one key and gives the attribute class its constructors;
 * storing, comparing and unpacking are left to ZQAttributeValue.
 */
#pragma once

#include "engine/math/Rect.h"
#include "model/ZQAttributeValue.h"
#include "model/ZQPackValue.h"

// Must be visible before ZQAttributeValue's packing methods are instantiated for this type. A 30
// by 40 rectangle at (10, 20) is written as 10, 20, 30, 40, and both readers rely on that order.
template <>
struct ZQValuePacking<cocos2d::Rect> {
    static void put(ZQPackContext& c, ZQKeyRef k, const cocos2d::Rect& v) {
        const float values[4] = {v.origin.x, v.origin.y, v.size.width, v.size.height};
        c.putFloats(k, values, 4);
    }
    static bool get(const ZQPackContext& c, ZQKeyRef k, cocos2d::Rect& v) {
        float values[4];
        // On failure v keeps what the caller had in it.
        if (!c.getFloats(k, values, 4)) return false;
        v = cocos2d::Rect(values[0], values[1], values[2], values[3]);
        return true;
    }
    static void read(const msgpack_object& o, cocos2d::Rect& v) {
        float values[4];
        zqpack::readFloats(o, values, 4);
        v = cocos2d::Rect(values[0], values[1], values[2], values[3]);
    }
};

// A rectangle: origin x, origin y, width, height.
class ZQAttributeRect : public ZQAttributeValue<cocos2d::Rect> {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeRect)

public:
    ZQAttributeRect(const ZQKeyName& name, ZQModel* model) : ZQAttributeValue(name, model, 0) {}
    ZQAttributeRect(const ZQKeyName& name, ZQModel* model, const ZQAttributeRect& source)
        : ZQAttributeValue(name, model, source) {}
};
