#pragma once

#include <memory>
#include <string>

#include "engine/math/Vec3.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQModel.h"

class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributeInt;
class ZQAttributeVector3D;

// Base of every 3D entity model (placed assets, camera, lights, ground, labels, linkers,
// the level path and its borders): the placement in its scene, each part animatable by
// keyframe curves of animation id 0, visibility, a lock flag, the length and looping of
// the keyframe animation and a global drawing depth. Positions are in units of 50 scene
// units; rotations are Euler angles in degrees; "Duration" counts frames of 1/30 s.
class ZQModelEntity : public ZQModel {
    ZQ_MODEL_IDENTITY(ZQModelEntity, ZQModel)

public:
    explicit ZQModelEntity(const std::string& name);
    ZQModelEntity(const ZQModelEntity& source);

    // The stored values; the "At" forms give the curves' part alone at a time (0 for an
    // axis without a curve), which the entity adds to the stored value.
    virtual cocos2d::Vec3 position() const;
    virtual cocos2d::Vec3 positionAt(float time) const;
    virtual cocos2d::Vec3 rotation() const;
    virtual cocos2d::Vec3 rotationAt(float time) const;
    virtual cocos2d::Vec3 scale() const;
    virtual cocos2d::Vec3 scaleAt(float time) const;
    // Whether any axis of position, rotation or scale holds a curve, of any animation id.
    virtual bool isAnimated() const;
    // The setters clamp and report only a change; the key setters add a smoothed key to
    // the curves of animation id 0 and report always.
    virtual void setPosition(const cocos2d::Vec3& value);
    virtual void setPositionKey(const cocos2d::Vec3& value, float time);
    virtual void setRotation(const cocos2d::Vec3& value);
    virtual void setRotationKey(const cocos2d::Vec3& value, float time);
    virtual void setScale(const cocos2d::Vec3& value);
    virtual void setScaleKey(const cocos2d::Vec3& value, float time);

    bool isHidden() const;
    bool isLocked() const;
    bool isLooped() const;
    int duration() const;
    float globalZ() const;

    // The model as an entity when it is one (of any entity class), else empty.
    static std::shared_ptr<ZQModelEntity> fromModel(const std::shared_ptr<ZQModel>& model);

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeVector3D* m_position = nullptr;
    ZQAttributeVector3D* m_rotation = nullptr;
    ZQAttributeVector3D* m_scale = nullptr;
    ZQAttributeBool* m_hidden = nullptr;
    ZQAttributeBool* m_locked = nullptr;
    ZQAttributeInt* m_duration = nullptr;
    ZQAttributeBool* m_looped = nullptr;
    ZQAttributeFloat* m_globalZ = nullptr;
};
