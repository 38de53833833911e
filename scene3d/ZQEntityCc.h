#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>

#include "engine/2d/Node.h"
#include "model/ZQModelConsumer.h"
#include "scene3d/ZQJsObject.h"

class ZQModelEntity;
class ZQScreenScene3D;

namespace cocos2d {
class Camera;
}

// Base of every runtime 3D entity: an engine node showing one entity model and watching
// it, so that edits of the model's placement and visibility reach the node at once. It
// keeps what all entities share: the owning 3D scene (null on a 2D screen), the keyframe
// animation of the model's placement, the key of the level section it belongs to (0 for
// none), the removal request, the entities joined to it by linkers and the callbacks run
// when it goes.
//
// Units: models place entities in units of 50 scene units; rotations are three angles in
// degrees in the entity convention (quaternionFromRotationAngles). Main thread only.
class ZQEntityCc : public cocos2d::Node, public ZQModelConsumer, public ZQJsObject {
public:
    static constexpr float kSceneUnitsPerUnit = 50.0f;

    using RemoveCallback = std::function<void(const ZQEntityCc*)>;

    ZQEntityCc(std::shared_ptr<ZQModelEntity> model, ZQScreenScene3D* scene);
    ~ZQEntityCc() override;
    using cocos2d::Node::release;

    // The keyframe step of the model's placement, while animate is set.
    void update(float dt) override;
    // Runs once, when the scene attaches the entity; nothing in the base.
    virtual void activate() {}
    virtual void setLevelSectionIndex(int key) { m_levelSectionIndex = key; }
    // Whether the entity's origin (not its extent) is inside the camera's view volume.
    virtual bool isVisibleInFrustum(const cocos2d::Camera* camera) const;

    void attributeChanged(ZQBaseAttribute* attribute, int kind) override;

    // Asks the scene to drop the entity at the end of its next step.
    void remove() { m_removed = true; }
    bool isRemoved() const { return m_removed; }

    void addLinkedEntity(ZQEntityCc* entity) { m_linkedEntities.push_back(entity); }
    void removeLinkedEntity(ZQEntityCc* entity) { m_linkedEntities.remove(entity); }
    std::list<ZQEntityCc*> linkedEntities() const { return m_linkedEntities; }

    // Listeners (keyed by their address) told once when the entity is destroyed.
    std::map<const void*, RemoveCallback>& removeCallbacks() { return m_removeCallbacks; }

    // The world transform for the physics world: origin x 0.02; the basis orthonormalised
    // from the world matrix, the identity when asked for, or the node's own rotation when
    // a scale factor is zero.
    cocos2d::Mat4 physicsTransform(bool identityBasis) const;

    std::shared_ptr<ZQModelEntity> model() const { return m_model; }
    ZQScreenScene3D* screenScene() const { return m_scene; }
    int levelSectionIndex() const { return m_levelSectionIndex; }
    bool isAnimate() const { return m_animate; }
    void setAnimate(bool animate) { m_animate = animate; }
    float keyframeTime() const { return m_keyframeTime; }

protected:
    // Places the node at the model's placement plus the curves' part at `time`.
    void applyModelPlacement(float time);
    void addKeyframeTime(float dt) { m_keyframeTime += dt; }

private:
    std::shared_ptr<ZQModelEntity> m_model;
    ZQScreenScene3D* m_scene = nullptr;
    bool m_animate = false;
    float m_keyframeTime = 0.0f;
    bool m_removed = false;
    std::list<ZQEntityCc*> m_linkedEntities;
    int m_levelSectionIndex = 0;
    std::map<const void*, RemoveCallback> m_removeCallbacks;
};
