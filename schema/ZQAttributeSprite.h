#pragma once

#include <memory>
#include <string>

#include "model/ZQAttribute.h"
#include "schema/ZQModelSpriteContainer.h"

// A reference to an image sequence (the picture of an image object, a texture). Works as
// the other model references, with its own rules: only a model of exactly the container
// class is accepted from data, a reference that data does not name keeps its target, and
// the "excluded from atlas" flag is mirrored into the target's "Excluded From Atlas".
// Containers are shared: one is registered with the tree of every model that refers to
// it, and stays registered when such a model is removed.
class ZQAttributeSprite : public ZQAttribute {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeSprite)

public:
    ZQAttributeSprite(const ZQKeyName& name, ZQModel* model);
    // Shares the source's target and copies the excluded flag (not the secondary flag).
    ZQAttributeSprite(const ZQKeyName& name, ZQModel* model, const ZQAttributeSprite& source);
    ~ZQAttributeSprite() override;

    const std::shared_ptr<ZQModelSpriteContainer>& value() const { return m_target; }
    std::shared_ptr<ZQModel> referencedModel() const override { return m_target; }
    // Refers to the container and applies the excluded flag to it; unless silent, the
    // change is reported, also when the container was already the target.
    void setValue(const std::shared_ptr<ZQModelSpriteContainer>& container, bool silent = false);

    bool isExcludedFromAtlas() const { return m_excludedFromAtlas; }
    // Stores the flag and applies it to the target, which reports its own change.
    void setExcludedFromAtlas(bool excluded);
    // Cleared on the textures of 3D components; nothing reads it and it is not packed.
    bool secondaryFlag() const { return m_secondaryFlag; }
    void setSecondaryFlag(bool flag) { m_secondaryFlag = flag; }

    TreeRole treeRole() const override { return TreeRole::kRegisteredWithTree; }

    void collectKeys() override;
    void packConnections(ZQPackContext& context) override;
    void unpackConnections(ZQPackContext& context) override;

private:
    void applyExcludedFlag();

    // The flags first: they take the room the base leaves at its end.
    bool m_excludedFromAtlas = false;
    bool m_secondaryFlag = false;
    std::shared_ptr<ZQModelSpriteContainer> m_target;
};
