#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelComponent.h"

// Keeps "Copies" copies of the mesh of the entity's 3D-model component named by "Model To
// Copy" strung "Space" apart along the way the entity has travelled.
class ZQModelComponentFollow : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentFollow, ZQModelComponent)

public:
    explicit ZQModelComponentFollow(const std::string& name);
    ZQModelComponentFollow(const ZQModelComponentFollow& source);
    static std::shared_ptr<ZQModelComponentFollow> create(const std::string& name = "Follow") {
        return zqMakeModel<ZQModelComponentFollow>(name);
    }

    std::string modelToCopy() const { return m_modelToCopy->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_modelToCopy = nullptr;
};
