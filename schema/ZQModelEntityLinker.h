#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeEntityAsset.h"
#include "schema/ZQModelEntity.h"

// A joint between the bodies of two placed assets of a 3D scene: the two entity assets,
// the kind of joint ("kPoint", "kHinge", "kFixed") and a hinge's axis ("kX", "kY", "kZ").
// Older data name the ends under the model's own keys "entityA" and "entityB".
class ZQModelEntityLinker : public ZQModelEntity {
    ZQ_MODEL_IDENTITY(ZQModelEntityLinker, ZQModelEntity)

public:
    explicit ZQModelEntityLinker(const std::string& name);
    ZQModelEntityLinker(const ZQModelEntityLinker& source);
    static std::shared_ptr<ZQModelEntityLinker> create(const std::string& name = "Linker") {
        return zqMakeModel<ZQModelEntityLinker>(name);
    }

    std::shared_ptr<ZQModelEntityAsset> entityA() const { return m_entityA->value(); }
    std::shared_ptr<ZQModelEntityAsset> entityB() const { return m_entityB->value(); }
    std::string type() const { return m_type->value(); }
    std::string hingeAxis() const { return m_hingeAxis->value(); }

    // The model as a linker when its class is exactly that, else empty.
    static std::shared_ptr<ZQModelEntityLinker> fromModel(const std::shared_ptr<ZQModel>& model) {
        return castFrom(model);
    }

    // After the references read their own entries, an older "entityA" or "entityB" names
    // the end again (exactly an entity asset, else none); read last, it wins.
    void unpackConnections(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeEntityAsset* m_entityA = nullptr;
    ZQAttributeEntityAsset* m_entityB = nullptr;
    ZQAttributeStringList* m_type = nullptr;
    ZQAttributeStringList* m_hingeAxis = nullptr;
};
