#pragma once

#include <memory>
#include <string>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelCompound.h"

class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributeInt;
class ZQAttributePoint;
class ZQModelPolygon;
class ZQModelSpriteContainer;

// Anything placed on a 2D screen or in a 2D world: where it stands and how it looks, each
// value animatable per animation id, and what the runtime asks of every placed object (its
// picture, its physics outline, its size, its spawner). Positions are in design units.
class ZQBaseModelObject : public ZQModelCompound {
public:
    explicit ZQBaseModelObject(const std::string& name);
    ZQBaseModelObject(const ZQBaseModelObject& source);

    // The image sequence that shows the object; none by default.
    virtual std::shared_ptr<ZQModelSpriteContainer> mainVisual() const { return nullptr; }
    // The outline of the object's physics body; none by default.
    virtual std::shared_ptr<ZQModelPolygon> collisionShape() const { return nullptr; }
    // By default the source size of the main visual's frame at `time`, or 100 by 100
    // without a main visual.
    virtual cocos2d::Size contentSize(float time) const;
    virtual bool hasSpawner() const { return false; }
    virtual float spawnerValue() const { return 0.0f; }

    // The stored values.
    const cocos2d::Vec2& position() const;
    float rotation() const;
    const cocos2d::Vec2& scale() const;
    float opacity() const;
    int zDepth() const;
    bool isHidden() const;

    // Stored value plus the offset of the value's curve for the animation id at `time`
    // (per axis; 0 where there is no curve), and that offset alone.
    cocos2d::Vec2 positionAt(float time, int animationId) const;
    cocos2d::Vec2 positionAnimationDelta(float time, int animationId) const;
    float rotationAt(float time, int animationId) const;
    float rotationAnimationDelta(float time, int animationId) const;
    cocos2d::Vec2 scaleAt(float time, int animationId) const;
    cocos2d::Vec2 scaleAnimationDelta(float time, int animationId) const;
    float opacityAt(float time, int animationId) const;

    // The random spread of "Position", and one draw of the stored value with it (per axis).
    const cocos2d::Vec2& positionVariableValue() const;
    cocos2d::Vec2 randomPosition() const;
    float randomRotation() const;

    // Each clamps, and stores and reports only a change.
    void setPosition(const cocos2d::Vec2& position);
    void setScale(const cocos2d::Vec2& scale);
    void setZDepth(int zDepth);

    // The animated position moved toward the visible edges: a coordinate in the outer 30%
    // of the design size on either side keeps its distance to that edge of the visible
    // area, others stay. Images and labels that stick to the edge are placed there.
    cocos2d::Vec2 stickToEdgePosition(float time, int animationId) const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributePoint* m_position = nullptr;
    ZQAttributeFloat* m_rotation = nullptr;
    ZQAttributePoint* m_scale = nullptr;
    ZQAttributeFloat* m_opacity = nullptr;
    ZQAttributeInt* m_zDepth = nullptr;
    ZQAttributeBool* m_hidden = nullptr;
};

class ZQModelObject : public ZQBaseModelObject {
    ZQ_MODEL_IDENTITY(ZQModelObject, ZQBaseModelObject)

public:
    explicit ZQModelObject(const std::string& name) : ZQBaseModelObject(name) {}
    ZQModelObject(const ZQModelObject& source) = default;
    static std::shared_ptr<ZQModelObject> create(const std::string& name = "Untitled") {
        return zqMakeModel<ZQModelObject>(name);
    }
};
