/*
 * Fixes the scalar base to unsigned; both constructors only pass their arguments on, so the
 * behaviour is that of the base.
 */
#pragma once

#include "model/ZQBaseAttributeFundamental.h"

// A scalar attribute holding an unsigned 32-bit number.
class ZQAttributeUInt : public ZQBaseAttributeFundamental<unsigned> {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeUInt)

public:
    ZQAttributeUInt(const ZQKeyName& name, ZQModel* model, int flags = 0)
        : ZQBaseAttributeFundamental(name, model, flags) {}
    ZQAttributeUInt(const ZQKeyName& name, ZQModel* model, const ZQAttributeUInt& source)
        : ZQBaseAttributeFundamental(name, model, source) {}
};
