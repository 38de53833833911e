#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/AABB.h"
#include "engine/math/OBB.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec2.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQEntityCc.h"
#include "scene3d/physics/ZQPhysicsWorldLink.h"

class ZQDiscreteDynamicsWorld;
class ZQModelEntityAsset;
class ZQModelObjectEntityProxy;

// The entity that places an asset in a 3D scene: its entity-asset model gives the
// placement and names the asset, whose component models become the entity's components
// (the entity is their compound). Every entity showing one asset has components of its
// own over the asset's shared component models. A 2D screen builds one for an
// entity-proxy object: then it has no scene and follows the object's 2D keyframe
// animation besides.
class ZQEntityAssetCc : public ZQEntityCc, public ZQCompound {
public:
    static ZQEntityAssetCc* create(const std::shared_ptr<ZQModelEntityAsset>& model, ZQScreenScene3D* scene);
    // For a 2D screen's entity-proxy object (scene null there).
    static ZQEntityAssetCc* createForObject(const std::shared_ptr<ZQModelObjectEntityProxy>& object,
                                            ZQScreenScene3D* scene);
    ~ZQEntityAssetCc() override;
    using ZQEntityCc::model;

    // Initialises the components; the scene starts them right after.
    void activate() override;
    // Keyframe step, the components' step, then the object model's animation step.
    void update(float dt) override;
    // Acts only outside a 3D scene or in one with both "Essential Mode" and "2D Mode": the
    // node's global z, then the components' depths from it, 0.0001 apart, in the order of
    // their current depths.
    void setGlobalZOrder(float z) override;

    ZQComponent* addComponentByType(const std::string& typeName, const std::string& name) override;
    void removeComponent(ZQComponent* component) override;
    ZQJsObject* ownerScriptObject() const override { return const_cast<ZQEntityAssetCc*>(this); }
    cocos2d::Node* ownerNode() const override { return const_cast<ZQEntityAssetCc*>(this); }

    // The world its components' bodies live in; null from the moment that world goes.
    void setPhysicsWorld(ZQDiscreteDynamicsWorld* world) {
        m_physicsWorld = world;
        m_physicsWorldLink.set(world);
    }
    ZQDiscreteDynamicsWorld* physicsWorld() const { return m_physicsWorld; }
    // Attaches and activates the entity now if it still waits for the scene's next step.
    void forceInit();

    // Boxes in script units (positions / 50): the union of the 2D- and 3D-animation
    // components' boxes, then through this node's placement, then each ancestor's too.
    cocos2d::AABB localAABB() const;
    cocos2d::AABB transformedAABB() const;
    cocos2d::OBB transformedOBB() const;
    cocos2d::AABB worldAABB() const;
    cocos2d::OBB worldOBB() const;
    // Whether the ray meets a visual component's world box; the nearest distance (the
    // largest float when nothing is met).
    bool intersectsRay(const cocos2d::Ray& ray, float* distance) const;

    // The scene's shadow switch: each component that draws a mesh (or holds entities of its
    // own) follows it.
    void setShadowsEnabled(bool enabled);

    // 2D screens: switches the object model's animation, keeping what moved the node.
    void setObjectAnimation(unsigned animationId);

    const std::list<ZQComponent*>& model3DComponents() const { return m_model3DComponents; }
    std::shared_ptr<ZQModelEntityAsset> entityAssetModel() const;
    // The 2D screen's entity-proxy object it shows; null in a 3D scene.
    const std::shared_ptr<ZQModelObjectEntityProxy>& objectModel() const { return m_objectModel; }

private:
    ZQEntityAssetCc(const std::shared_ptr<ZQModelEntityAsset>& model, ZQScreenScene3D* scene);
    bool actsOnGlobalZ() const;
    void stepObjectAnimation(float dt);
    struct ObjectOffsets {
        cocos2d::Vec2 position;
        float rotation;
        cocos2d::Vec2 scale;
    };
    ObjectOffsets objectOffsets() const;
    void placeObject(const ObjectOffsets& offsets, float time, unsigned animationId);
    // The placement of one node as a matrix in script units.
    static cocos2d::Mat4 placementOf(const cocos2d::Node* node);

    ZQDiscreteDynamicsWorld* m_physicsWorld = nullptr;
    ZQPhysicsWorldLink m_physicsWorldLink{[this](ZQDiscreteDynamicsWorld&) { m_physicsWorld = nullptr; }};
    std::list<ZQComponent*> m_model3DComponents;
    std::shared_ptr<ZQModelObjectEntityProxy> m_objectModel;
    unsigned m_objectAnimationId = 0;
    float m_objectAnimationTime = 0.0f;
    cocos2d::Vec2 m_lastObjectPosition;
    float m_lastObjectRotation = 0.0f;
    cocos2d::Vec2 m_lastObjectScale;
};
