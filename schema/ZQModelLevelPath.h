#pragma once

#include <map>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelEntity.h"

// The generated track of a 3D scene (a strip, a cylinder, or the inside or outside of a
// cube) along which the level sections stream: its shape, surface material and texture,
// whether it collides, and the positions along it of the entities placed as its children
// (by child model id, packed under "childrenPosMap").
class ZQModelLevelPath : public ZQModelEntity {
    ZQ_MODEL_IDENTITY(ZQModelLevelPath, ZQModelEntity)

public:
    explicit ZQModelLevelPath(const std::string& name);
    ZQModelLevelPath(const ZQModelLevelPath& source);
    static std::shared_ptr<ZQModelLevelPath> create(const std::string& name = "") {
        return zqMakeModel<ZQModelLevelPath>(name);
    }

    // "kStrip" 0, "kCylinder" 1, "kCubeInside" 2, "kCubeOutside" 3, any other text 4.
    int shape() const;
    std::string material() const { return m_material->value(); }
    bool hasPhysics() const { return m_physics->value(); }
    float incandescence() const { return m_incandescence->value(); }
    float specularIntensity() const { return m_specularIntensity->value(); }
    float specularHardness() const { return m_specularHardness->value(); }

    // The position along the path of the child entity with that id, when the path holds
    // one; `position` is left alone otherwise.
    bool childPosition(unsigned id, float& position) const;
    void setChildPosition(unsigned id, float position) { m_childrenPositions[id] = position; }
    const std::map<unsigned, float>& childrenPositions() const { return m_childrenPositions; }

    // The model as a level path when its class is exactly that, else empty.
    static std::shared_ptr<ZQModelLevelPath> fromModel(const std::shared_ptr<ZQModel>& model) { return castFrom(model); }

    void collectKeys() override;
    void packAttributes(ZQPackContext& context) override;
    // A "childrenPosMap" read from data replaces the positions as a whole.
    void unpackAttributes(ZQPackContext& context) override;
    // A deep copy keys the positions by the ids of the children's copies; a shallow copy
    // shares the children and so their positions.
    void copyChildren(const std::shared_ptr<ZQModel>& source, bool deep, bool registerClones, bool silent) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeSprite* m_texture = nullptr;
    ZQAttributeStringList* m_shape = nullptr;
    ZQAttributeBool* m_physics = nullptr;
    ZQAttributeStringList* m_material = nullptr;
    ZQAttributeFloat* m_incandescence = nullptr;
    ZQAttributeFloat* m_specularIntensity = nullptr;
    ZQAttributeFloat* m_specularHardness = nullptr;
    std::map<unsigned, float> m_childrenPositions;
};
