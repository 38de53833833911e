#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObject.h"

class ZQAttributeAsset;
class ZQModelAsset;
class ZQModelSound;

// A placed object that puts an asset into a 2D world and takes its look and its physics
// outline from it. The link is read from data or set at run time; every answer follows the
// current link.
class ZQModelObjectAsset : public ZQModelObject {
    ZQ_MODEL_IDENTITY(ZQModelObjectAsset, ZQModelObject)

public:
    explicit ZQModelObjectAsset(const std::string& name);
    ZQModelObjectAsset(const ZQModelObjectAsset& source);
    static std::shared_ptr<ZQModelObjectAsset> create(const std::string& name = "") {
        return zqMakeModel<ZQModelObjectAsset>(name);
    }

    std::shared_ptr<ZQModelAsset> asset() const;
    // Links another asset (or none); the same asset again changes nothing.
    void setAsset(const std::shared_ptr<ZQModelAsset>& asset);
    // Whether the asset's outline gives a physics shape at this object's scale at rest.
    bool hasValidCollisionShape() const;

    // The linked asset's picture and outline; none without an asset.
    std::shared_ptr<ZQModelSpriteContainer> mainVisual() const override;
    std::shared_ptr<ZQModelPolygon> collisionShape() const override;
    // The sound the object plays while idle; none here.
    virtual std::shared_ptr<ZQModelSound> idleSound() const { return nullptr; }

protected:
    // What `getter` answers for the linked asset when its class is exactly Exact, else the
    // neutral value (empty pointer, 0, false, empty text): the forwarding accessors of the
    // character, powerup and unit objects.
    template <class Exact, class Owner, class Result>
    std::decay_t<Result> fromAsset(Result (Owner::*getter)() const) const {
        auto linked = Exact::castFrom(std::static_pointer_cast<ZQModel>(asset()));
        return linked ? (linked.get()->*getter)() : std::decay_t<Result>();
    }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeAsset* m_asset = nullptr;
};
