#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/OBB.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "scene3d/ZQComponent.h"

class ZQModelAnimation;
class ZQPAnimationObject;

namespace cocos2d {
class Node;
}

// Shows a 2D animation on a placed 3D asset. In 3D mode the animation object sits in the
// entity's space inside a billboard facing the camera, or inside an empty 3D sprite
// holder; in 2D mode it is a plain child of the entity ordered by "Depth Order". It plays
// while enabled, advances every scene step and sends true on "End" each time the
// animation passes its end. Works only on a placed asset.
class ZQComponentAnimation : public ZQComponent {
public:
    ZQComponentAnimation();
    ~ZQComponentAnimation() override;

    void attach(ZQCompound* compound) override;
    void update(float dt) override;
    void setEnabled(bool enabled) override;
    float setGlobalDepth(float depth) override;
    float globalDepth() const override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;
    void onVec3(ZQComponent* sender, ZQBaseAttribute* port, cocos2d::Vec3 value) override;
    cocos2d::AABB transformedAabb() const override;
    cocos2d::AABB worldAabb() const override;

    ZQPAnimationObject* animationObject() const { return m_object; }
    void setAnimation(const std::shared_ptr<ZQModelAnimation>& model);
    void set3DMode(bool mode3D);
    void setBillboardMode(bool billboard);
    void setDepth(int depth);
    // Channels 0 to 255.
    void setColor(const cocos2d::Color4F& color);
    // Script units: the object is placed at 50 times the value.
    void setPosition3D(const cocos2d::Vec3& position);
    void setRotation3D(const cocos2d::Vec3& degrees);
    void setScale(const cocos2d::Vec2& scale);

    // Boxes of the object's parts at z 0, in script units; empty without an object.
    cocos2d::AABB localAabb() const;
    cocos2d::OBB transformedObb() const;
    cocos2d::OBB worldObb() const;

    bool is3DMode() const { return m_mode3D; }
    bool isBillboard() const { return m_billboard; }
    const std::shared_ptr<ZQModelAnimation>& animationModel() const { return m_animationModel; }
    // The values last set, kept while there is no object too.
    const cocos2d::Vec3& position3D() const { return m_position3D; }
    const cocos2d::Vec3& rotation3D() const { return m_rotation3D; }
    const cocos2d::Vec2& scale() const { return m_scale; }
    const cocos2d::Color4F& color() const { return m_color; }
    int depth() const { return m_depthOrder; }

private:
    void rebuild();
    void attachObject();
    void retire();
    bool essential2D() const;
    cocos2d::AABB partsBox() const;
    cocos2d::AABB boxThrough(const cocos2d::Mat4& transform) const;
    cocos2d::OBB obbThrough(const cocos2d::Mat4& transform) const;

    ZQPAnimationObject* m_object = nullptr;
    std::vector<cocos2d::Node*> m_retiredObjects;
    std::shared_ptr<ZQModelAnimation> m_animationModel;
    cocos2d::Vec3 m_position3D;
    cocos2d::Vec3 m_rotation3D;
    cocos2d::Vec2 m_scale;
    cocos2d::Color4F m_color;
    bool m_mode3D = true;
    bool m_billboard = false;
    int m_depthOrder = 0;
};
