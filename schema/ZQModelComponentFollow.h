#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelComponent.h"

// Keeps "Copies" copies of the mesh of the entity's 3D-model component named by "Model To
// Copy" strung "Space" apart along the way the entity has travelled; the animation-curve
// component linked to its input "Curve" gives each copy its size by the copy's index.
class ZQModelComponentFollow : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentFollow, ZQModelComponent)

public:
    explicit ZQModelComponentFollow(const std::string& name);
    ZQModelComponentFollow(const ZQModelComponentFollow& source);
    static std::shared_ptr<ZQModelComponentFollow> create(const std::string& name = "Follow") {
        return zqMakeModel<ZQModelComponentFollow>(name);
    }

    std::string modelToCopy() const { return m_modelToCopy->value(); }

    // Each copy is a mesh node made and placed every frame, and the count comes from data
    // or from a signal: it is truncated and bounded to 0..kMaxCopies (NaN gives 0), here
    // for the stored value and by copyCount for a received one.
    static constexpr int kMaxCopies = 256;
    static int copyCount(float copies);
    int copies() const { return copyCount(m_copies->value()); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_modelToCopy = nullptr;
    ZQAttributeFloat* m_copies = nullptr;
};
