#pragma once

#include "model/ZQBaseAttributeFundamental.h"

// A scalar attribute holding a double-precision number (made only from class names in data).
class ZQAttributeDouble : public ZQBaseAttributeFundamental<double> {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeDouble)

public:
    ZQAttributeDouble(const ZQKeyName& name, ZQModel* model, int flags = 0)
        : ZQBaseAttributeFundamental(name, model, flags) {}
    ZQAttributeDouble(const ZQKeyName& name, ZQModel* model, const ZQAttributeDouble& source)
        : ZQBaseAttributeFundamental(name, model, source) {}
};
