#pragma once

#include "model/ZQBaseAttribute.h"

// The attribute without a value: the ports of node-graph, button and component models.
// Model classes set its connection type (1 receiving, 2 sending) after construction.
class ZQAttribute : public ZQBaseAttribute {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttribute)

public:
    ZQAttribute(const ZQKeyName& name, ZQModel* model, int flags = 0) : ZQBaseAttribute(name, model, flags) {}
    ZQAttribute(const ZQKeyName& name, ZQModel* model, const ZQAttribute& source)
        : ZQBaseAttribute(name, model, source) {}

    bool sameStateAs(const ZQBaseAttribute& other) const override { return sameBaseStateAs(other); }
};
