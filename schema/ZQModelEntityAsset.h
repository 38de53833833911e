#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelEntity.h"

class ZQAttributeAsset;
class ZQModelAsset;

// An asset placed in a 3D scene. Beside the placement it refers to the asset, whose
// components the entity takes, and carries overrides: attributes of its own that stand in,
// for this entity's components, for attributes of the asset's component models (an
// override named "zq_" + a component model's id + "_" + a name for that one component,
// one with a plain name for every component). The data describes each override under
// "overrides" so that reading can make it before its value is read.
class ZQModelEntityAsset : public ZQModelEntity {
    ZQ_MODEL_IDENTITY(ZQModelEntityAsset, ZQModelEntity)

public:
    ZQModelEntityAsset(const std::string& name, const std::shared_ptr<ZQModelAsset>& asset);
    // The copy's overrides are its own attributes of the source overrides' names.
    ZQModelEntityAsset(const ZQModelEntityAsset& source);
    static std::shared_ptr<ZQModelEntityAsset> create(const std::string& name = "",
                                                      const std::shared_ptr<ZQModelAsset>& asset = nullptr) {
        return zqMakeModel<ZQModelEntityAsset>(name, asset);
    }

    std::shared_ptr<ZQModelAsset> asset() const;
    // Refers to the asset (reporting only a change) and drops every override, whether the
    // asset changed or not: overrides belong to the components of one asset.
    void setAsset(const std::shared_ptr<ZQModelAsset>& asset);
    const std::vector<ZQBaseAttribute*>& overrides() const { return m_overrides; }

    void collectKeys() override;
    void packAttributes(ZQPackContext& context) override;
    // Makes the described overrides the model lacks, then reads every attribute's value.
    void unpackAttributes(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeAsset* m_asset = nullptr;
    std::vector<ZQBaseAttribute*> m_overrides;
};

// Entity-asset children are listed by their exact class.
template <>
struct ZQExactTypeQuery<ZQModelEntityAsset> : std::true_type {};
