#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQModel.h"

class ZQAttribute;

// Base of every component model: a sending "Self" port through which the component is
// linked to other models.
class ZQBaseModelComponent : public ZQModel {
public:
    explicit ZQBaseModelComponent(const std::string& name);
    ZQBaseModelComponent(const ZQBaseModelComponent& source);

    ZQAttribute* self() const { return m_self; }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttribute* m_self = nullptr;
};
