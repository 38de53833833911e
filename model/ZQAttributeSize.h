/*
 * Packs a size as two floats, width then height, and gives the attribute class its constructors;
 * the value itself is held and compared by ZQAttributeValue.
 */
#pragma once

#include "engine/math/Size.h"
#include "model/ZQAttributeValue.h"
#include "model/ZQPackValue.h"

// ZQAttributeValue packs through put and unpacks through read, so both must keep the same order:
// 30 by 40 is written as 30, 40.
template <>
struct ZQValuePacking<cocos2d::Size> {
    static void put(ZQPackContext& c, ZQKeyRef k, const cocos2d::Size& v) {
        const float values[2] = {v.width, v.height};
        c.putFloats(k, values, 2);
    }
    static bool get(const ZQPackContext& c, ZQKeyRef k, cocos2d::Size& v) {
        float values[2];
        // v is assigned only after both floats were read.
        if (!c.getFloats(k, values, 2)) return false;
        v = cocos2d::Size(values[0], values[1]);
        return true;
    }
    static void read(const msgpack_object& o, cocos2d::Size& v) {
        float values[2];
        zqpack::readFloats(o, values, 2);
        v = cocos2d::Size(values[0], values[1]);
    }
};

// A size: width and height.
class ZQAttributeSize : public ZQAttributeValue<cocos2d::Size> {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeSize)

public:
    ZQAttributeSize(const ZQKeyName& name, ZQModel* model) : ZQAttributeValue(name, model, 0) {}
    ZQAttributeSize(const ZQKeyName& name, ZQModel* model, const ZQAttributeSize& source)
        : ZQAttributeValue(name, model, source) {}
};
