/*
 * Lets an attribute hold a whole string map as its value, with the packing handed on to
 * ZQPackContext.
 */
#pragma once

#include "model/ZQAttributeValue.h"

template <>
struct ZQValuePacking<ZQStringMap> {
    static void put(ZQPackContext& c, ZQKeyRef k, const ZQStringMap& v) { c.putStringMap(k, v); }
    static bool get(const ZQPackContext& c, ZQKeyRef k, ZQStringMap& v) { return c.getStringMap(k, v); }
    // Unpacking reads into a fresh map through this and replaces the held one only when they
    // differ, so pairs are not merged into the old map.
    static void read(const msgpack_object& o, ZQStringMap& v) { ZQPackContext::readStringMap(o, v); }
};

// A table of text pairs (the SDK descriptions' field and argument maps).
class ZQAttributeStringMap : public ZQAttributeValue<ZQStringMap> {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeStringMap)

public:
    ZQAttributeStringMap(const ZQKeyName& name, ZQModel* model) : ZQAttributeValue(name, model, 0) {}
    ZQAttributeStringMap(const ZQKeyName& name, ZQModel* model, const ZQAttributeStringMap& source)
        : ZQAttributeValue(name, model, source) {}
};
