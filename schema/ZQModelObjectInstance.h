#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObject.h"

class ZQAttributeObjectAsset;
class ZQModelObjectAsset;
class ZQModelSpriteContainer;

// A second placement of another placed asset object ("Reference"): the runtime builds the
// referenced object and gives it this object's position, rotation and scale. Its picture
// and spawner are those of the referenced object.
class ZQBaseModelObjectInstance : public ZQModelObject {
public:
    explicit ZQBaseModelObjectInstance(const std::string& name);
    ZQBaseModelObjectInstance(const ZQBaseModelObjectInstance& source);

    std::shared_ptr<ZQModelObjectAsset> reference() const;

    // The referenced object's answers; none, false and 0 without one.
    std::shared_ptr<ZQModelSpriteContainer> mainVisual() const override;
    bool hasSpawner() const override;
    float spawnerValue() const override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeObjectAsset* m_reference = nullptr;
};

class ZQModelObjectInstance : public ZQBaseModelObjectInstance {
    ZQ_MODEL_IDENTITY(ZQModelObjectInstance, ZQBaseModelObjectInstance)

public:
    explicit ZQModelObjectInstance(const std::string& name) : ZQBaseModelObjectInstance(name) {}
    ZQModelObjectInstance(const ZQModelObjectInstance& source) = default;
    static std::shared_ptr<ZQModelObjectInstance> create(const std::string& name = "") {
        return zqMakeModel<ZQModelObjectInstance>(name);
    }
};
