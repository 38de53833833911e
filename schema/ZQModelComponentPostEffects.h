#pragma once

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Switches the 3D scene's post-effect chain on. Its children are the effect models, in the
// order the chain applies them; the first child of each effect kind configures that
// effect.
class ZQModelComponentPostEffects : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentPostEffects, ZQModelComponent)

public:
    explicit ZQModelComponentPostEffects(const std::string& name);
    ZQModelComponentPostEffects(const ZQModelComponentPostEffects& source);
    static std::shared_ptr<ZQModelComponentPostEffects> create(const std::string& name = "Post Effects") {
        return zqMakeModel<ZQModelComponentPostEffects>(name);
    }

    // A stored true counts only while nothing drives the port.
    bool startsEnabled() const { return m_enabled->value() && m_enabled->links().empty(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeBool* m_enabled = nullptr;
};
