/*
 * Instantiates the shared fundamental-value attribute for float and hands each constructor's
 * arguments straight to that base, adding no state of its own.
 */
#pragma once

#include "model/ZQBaseAttributeFundamental.h"

// A scalar attribute holding a single-precision number.
class ZQAttributeFloat : public ZQBaseAttributeFundamental<float> {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeFloat)

public:
    ZQAttributeFloat(const ZQKeyName& name, ZQModel* model, int flags = 0)
        : ZQBaseAttributeFundamental(name, model, flags) {}
    ZQAttributeFloat(const ZQKeyName& name, ZQModel* model, const ZQAttributeFloat& source)
        : ZQBaseAttributeFundamental(name, model, source) {}
};
