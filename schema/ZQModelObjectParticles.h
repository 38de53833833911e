#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQChildList.h"
#include "schema/ZQModelObjectAsset.h"
#include "schema/ZQModelObjectParticlesEmitter.h"

class ZQModelPolygon;

// A 2D particle system: its emitter children, each the settings of one engine particle
// system, are kept in the order they were added, which is the order the runtime builds
// them in. Its physics outline is a 10 by 10 box it keeps for itself.
class ZQBaseModelObjectParticles : public ZQModelObjectAsset {
public:
    explicit ZQBaseModelObjectParticles(const std::string& name);
    // The copy gets a box of its own; its emitter list refills from the copied children.
    ZQBaseModelObjectParticles(const ZQBaseModelObjectParticles& source);

    const std::vector<std::shared_ptr<ZQModelObjectParticlesEmitter>>& emitters() const { return m_emitters.items(); }

    std::shared_ptr<ZQModelPolygon> collisionShape() const override { return m_polygon; }
    cocos2d::Size contentSize(float time) const override;

    void notifyChildAdded(const std::shared_ptr<ZQModel>& child) override;
    void notifyChildRemoved(const std::shared_ptr<ZQModel>& child) override;
    void notifyChildChanged(int value) override;

private:
    static const ZQAttributeTable& attributeTable();

    std::shared_ptr<ZQModelPolygon> m_polygon;
    ZQChildList<ZQModelObjectParticlesEmitter, true> m_emitters;
};

class ZQModelObjectParticles : public ZQBaseModelObjectParticles {
    ZQ_MODEL_IDENTITY(ZQModelObjectParticles, ZQBaseModelObjectParticles)

public:
    explicit ZQModelObjectParticles(const std::string& name) : ZQBaseModelObjectParticles(name) {}
    ZQModelObjectParticles(const ZQModelObjectParticles& source) = default;
    static std::shared_ptr<ZQModelObjectParticles> create(const std::string& name = "Particle") {
        return zqMakeModel<ZQModelObjectParticles>(name);
    }
};
