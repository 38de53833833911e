#pragma once

#include <memory>
#include <string>
#include <vector>

#include "schema/ZQModelObjectAsset.h"

class ZQModelEntityAsset;

// A placed 2D object that stands for a 3D entity asset held as its child, so that a 2D
// screen or world can place a 3D entity. It lists its own place with the entity's other
// attributes, and shows what the entity's asset shows.
class ZQModelObjectEntityProxy : public ZQModelObjectAsset {
    ZQ_MODEL_IDENTITY(ZQModelObjectEntityProxy, ZQModelObjectAsset)

public:
    explicit ZQModelObjectEntityProxy(const std::string& name) : ZQModelObjectAsset(name) {}
    ZQModelObjectEntityProxy(const ZQModelObjectEntityProxy& source) = default;
    static std::shared_ptr<ZQModelObjectEntityProxy> create(const std::string& name = "") {
        return zqMakeModel<ZQModelObjectEntityProxy>(name);
    }

    // The first child that is exactly an entity asset, or empty.
    std::shared_ptr<ZQModelEntityAsset> entityAsset() const;

    // With an entity asset: the proxy's own "Name", "Position", "Rotation" and "Scale", then
    // the entity's attributes of other names, in the entity's order; made afresh at every
    // call. Without one: the proxy's own list. Packing and copying use the own list only.
    std::vector<ZQBaseAttribute*> attributes() const override;
    // The picture of the entity's asset; none without an entity asset or an asset.
    std::shared_ptr<ZQModelSpriteContainer> mainVisual() const override;
};
