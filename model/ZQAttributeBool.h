#pragma once

#include "model/ZQBaseAttributeFundamental.h"

// A scalar attribute holding a truth value, such as "Hidden".
class ZQAttributeBool : public ZQBaseAttributeFundamental<bool> {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeBool)

public:
    ZQAttributeBool(const std::string& name, ZQModel* model, int flags = 0)
        : ZQBaseAttributeFundamental(name, model, flags) {}
    ZQAttributeBool(const std::string& name, ZQModel* model, const ZQAttributeBool& source)
        : ZQBaseAttributeFundamental(name, model, source) {}
};
