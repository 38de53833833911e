#pragma once

#include "model/ZQAttributeString.h"

// An option: one option key ("kNone", "kDynamic", ...) as text. Which options are allowed
// is not stored; any text is accepted.
class ZQAttributeStringList : public ZQAttributeString {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeStringList)

public:
    ZQAttributeStringList(const ZQKeyName& name, ZQModel* model) : ZQAttributeString(name, model) {}
    ZQAttributeStringList(const ZQKeyName& name, ZQModel* model, const ZQAttributeStringList& source)
        : ZQAttributeString(name, model, source) {}
};
