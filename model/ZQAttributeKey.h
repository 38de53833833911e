#pragma once

#include "model/ZQAttributeInt.h"

// An input key code, numbered as in the Qt toolkit's key enumeration (ASCII for letters
// and digits, 16777234..16777237 for the arrows left, up, right, down). Packs as an int
// but is a class of its own for the exact class checks of copies.
class ZQAttributeKey : public ZQAttributeInt {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeKey)

public:
    ZQAttributeKey(const ZQKeyName& name, ZQModel* model) : ZQAttributeInt(name, model, 0) {}
    ZQAttributeKey(const ZQKeyName& name, ZQModel* model, const ZQAttributeKey& source)
        : ZQAttributeInt(name, model, source) {}
};
