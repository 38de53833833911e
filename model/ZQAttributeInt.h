/*
 * Fixes the shared fundamental-value attribute to int without adding state; ZQAttributeKey derives
 * from it and passes 0 for the flags.
 */
#pragma once

#include "model/ZQBaseAttributeFundamental.h"

// A scalar attribute holding a signed 32-bit number.
class ZQAttributeInt : public ZQBaseAttributeFundamental<int> {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeInt)

public:
    ZQAttributeInt(const ZQKeyName& name, ZQModel* model, int flags = 0)
        : ZQBaseAttributeFundamental(name, model, flags) {}
    ZQAttributeInt(const ZQKeyName& name, ZQModel* model, const ZQAttributeInt& source)
        : ZQBaseAttributeFundamental(name, model, source) {}
};
