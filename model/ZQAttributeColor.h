/*
 * Defines the colour attribute and how its value is packed, as four floats in the order r, g, b,
 * a. put, get and read must agree on that order. Components are stored as they stand, without
 * scaling, so the default colour packs as 0, 0, 0, 255.
 */
#pragma once

#include "engine/math/Color.h"
#include "model/ZQAttributeValue.h"
#include "model/ZQPackValue.h"

template <>
struct ZQValuePacking<cocos2d::Color4F> {
    static void put(ZQPackContext& c, ZQKeyRef k, const cocos2d::Color4F& v) {
        const float values[4] = {v.r, v.g, v.b, v.a};
        c.putFloats(k, values, 4);
    }
    static bool get(const ZQPackContext& c, ZQKeyRef k, cocos2d::Color4F& v) {
        float values[4];
        // v is assigned only after all four floats were obtained, so on false the caller's colour
        // is unchanged.
        if (!c.getFloats(k, values, 4)) return false;
        v = cocos2d::Color4F(values[0], values[1], values[2], values[3]);
        return true;
    }
    static void read(const msgpack_object& o, cocos2d::Color4F& v) {
        float values[4];
        zqpack::readFloats(o, values, 4);
        v = cocos2d::Color4F(values[0], values[1], values[2], values[3]);
    }
};

// A colour whose components are on a 0-255 scale (alpha too): opaque black by default.
class ZQBaseAttributeColor : public ZQAttributeValue<cocos2d::Color4F> {
public:
    // cocos2d drawing takes Color4F components from 0 to 1, so a value from here needs dividing by
    // 255 first: 51 becomes 0.2.
    ZQBaseAttributeColor(const ZQKeyName& name, ZQModel* model)
        : ZQAttributeValue(name, model, 0, cocos2d::Color4F(0.0f, 0.0f, 0.0f, 255.0f)) {}
    ZQBaseAttributeColor(const ZQKeyName& name, ZQModel* model, const ZQBaseAttributeColor& source)
        : ZQAttributeValue(name, model, source) {}
};

class ZQAttributeColor : public ZQBaseAttributeColor {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeColor)

public:
    ZQAttributeColor(const ZQKeyName& name, ZQModel* model) : ZQBaseAttributeColor(name, model) {}
    ZQAttributeColor(const ZQKeyName& name, ZQModel* model, const ZQAttributeColor& source)
        : ZQBaseAttributeColor(name, model, source) {}
};
