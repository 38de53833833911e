#pragma once

#include <memory>
#include <string>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelCompound.h"

class ZQAttributeAnimation;
class ZQAttributeShape;
class ZQAttributeStringList;
class ZQModelAnimation;
class ZQModelPolygon;
class ZQModelSpriteContainer;

// A reusable physical thing of a game (a character, an obstacle or enemy, a powerup, a 3D
// asset): its collision outline and its collision group, with components as children.
// Objects placed in a world link an asset and take their look and shape from it.
class ZQModelAsset : public ZQModelCompound {
    ZQ_MODEL_IDENTITY(ZQModelAsset, ZQModelCompound)

public:
    explicit ZQModelAsset(const std::string& name);
    ZQModelAsset(const ZQModelAsset& source);
    static std::shared_ptr<ZQModelAsset> create(const std::string& name = "") {
        return zqMakeModel<ZQModelAsset>(name);
    }

    // The image sequence that shows the asset: that of the first animation reference of
    // character, obstacle and powerup assets, the one it was last built from; empty for a
    // plain asset and before an image sequence was given (as after loading).
    virtual std::shared_ptr<ZQModelSpriteContainer> mainVisual() const;

    std::shared_ptr<ZQModelPolygon> collisionShape() const;
    // "Collision Group" as a number; not packed, read again whenever the text is read or
    // reported changed.
    int collisionGroup() const { return m_collisionGroupNumber; }

    // Whether the outline gives a physics shape at that scale; false without an outline
    // or with one without points.
    bool hasValidCollisionShape(float scaleX, float scaleY) const;
    // A box of the size of the container's frame at time 0, at the container's shape offset.
    void fitCollisionShape(const std::shared_ptr<ZQModelSpriteContainer>& container);
    // Adds a box to the outline, making (and registering) an outline first when there is
    // none.
    void setCollisionBox(const cocos2d::Size& size, const cocos2d::Vec2& offset);

    // Re-points the first animation reference; the same animation again changes nothing.
    // Assets without animation references ignore it.
    void setDefaultAnimation(const std::shared_ptr<ZQModelAnimation>& animation);
    // With a container: the first animation reference is rebuilt from it and the outline
    // gets a box fitted to it. Without one: a 10 by 10 box at the origin.
    void setDefaultAnimationAndShape(const std::shared_ptr<ZQModelSpriteContainer>& container);

    void unpackAttributes(ZQPackContext& context) override;
    void notifyAttributeChanged(ZQBaseAttribute* attribute, int kind) override;

protected:
    // The first animation reference of character, obstacle and powerup assets, which bind
    // it here from their own tables; null for other assets.
    ZQAttributeAnimation* m_firstAnimation = nullptr;

private:
    static const ZQAttributeTable& attributeTable();
    void readCollisionGroup();

    ZQAttributeShape* m_collisionShape = nullptr;
    ZQAttributeStringList* m_collisionGroup = nullptr;
    int m_collisionGroupNumber = 0;
};
