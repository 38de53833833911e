#pragma once

#include "model/ZQBaseAttributeFundamental.h"

// A scalar attribute holding a truth value, such as "Hidden".
class ZQAttributeBool : public ZQBaseAttributeFundamental<bool> {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeBool)

public:
    ZQAttributeBool(const ZQKeyName& name, ZQModel* model, int flags = 0)
        : ZQBaseAttributeFundamental(name, model, flags) {}
    ZQAttributeBool(const ZQKeyName& name, ZQModel* model, const ZQAttributeBool& source)
        : ZQBaseAttributeFundamental(name, model, source) {}
};
