/*
 * Gives component models their "Self" port and keeps a direct pointer to it.
 */
#include "schema/ZQBaseModelComponent.h"

#include "model/ZQAttribute.h"

const ZQAttributeTable& ZQBaseModelComponent::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::port("Self", 2),
    };
    return table;
}

ZQBaseModelComponent::ZQBaseModelComponent(const std::string& name) : ZQModel(name) {
    declareAttributes(this, attributeTable());
    m_self = static_cast<ZQAttribute*>(attribute("Self"));
}

ZQBaseModelComponent::ZQBaseModelComponent(const ZQBaseModelComponent& source) : ZQModel(source) {
    // Looked up again by name, since the source's pointer leads to the source's own port.
    m_self = static_cast<ZQAttribute*>(attribute("Self"));
}
