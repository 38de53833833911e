#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQModelComponent.h"

// A 3D particle effect on an entity: its placement, size, the switch that starts and stops
// it, and the text of its particle script. The effect itself is loaded from a file named
// after the model.
class ZQBaseModelComponentParticles : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQBaseModelComponentParticles, ZQModelComponent)

public:
    explicit ZQBaseModelComponentParticles(const std::string& name);
    ZQBaseModelComponentParticles(const ZQBaseModelComponentParticles& source);

    cocos2d::Vec3 position() const { return m_position->value(); }
    float scale() const { return m_scale->value(); }

    const std::string& script() const { return m_script; }
    void setScript(const std::string& script) { m_script = script; }
    // "data/effects/ZQModelComponentParticles_ID" + id + ".pu", the id being the model's
    // own or, for a copy, that of the model it was copied from: only the models that came
    // with the game have an effect file.
    std::string effectFileName() const;

    void collectKeys() override;
    void packAttributes(ZQPackContext& context) override;
    void unpackAttributes(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();
    int effectFileId() const { return m_effectFileId != 0 ? m_effectFileId : id(); }

    ZQAttributeVector3D* m_position = nullptr;
    ZQAttributeFloat* m_scale = nullptr;
    std::string m_script;
    int m_effectFileId = 0;  // 0: the model's own id
};

// The particles component model as the registry makes it.
class ZQModelComponentParticles : public ZQBaseModelComponentParticles {
    ZQ_MODEL_IDENTITY(ZQModelComponentParticles, ZQBaseModelComponentParticles)

public:
    explicit ZQModelComponentParticles(const std::string& name) : ZQBaseModelComponentParticles(name) {}
    ZQModelComponentParticles(const ZQModelComponentParticles& source) = default;
    static std::shared_ptr<ZQModelComponentParticles> create(const std::string& name = "Particles") {
        return zqMakeModel<ZQModelComponentParticles>(name);
    }
};
