#pragma once

#include <memory>

#include "scene3d/ZQEntityCc.h"
#include "scene3d/physics/ZQStaticBody.h"

class ZQAlwaysVisibleSprite3D;
class ZQModelEntityGround;
class ZQModelSpriteContainer;

namespace cocos2d {
class GLProgramState;
}

// The floor of a 3D scene: a flat, shaded, shadow-receiving quad, either a rectangle of
// "Width" by "Length" or, when both are 0, the part of the unbounded plane that the camera
// sees (refitted every frame). It is never drawn into the shadow map. "kNoGround" hides it
// for good; "kNoTexture" draws it untextured. Unless there is no ground, a static body in
// the scene's physics world carries what falls on it: a flat box of "Width" by "Length", or
// an unbounded plane when both are 0. The body keeps the shape it was built with, and goes
// wherever the drawn ground goes, checked every step.
class ZQEntityGroundCc : public ZQEntityCc, public btMotionState {
public:
    static ZQEntityGroundCc* create(const std::shared_ptr<ZQModelEntityGround>& model, ZQScreenScene3D* scene);
    ~ZQEntityGroundCc() override;

    void update(float dt) override;
    // The body goes where the ground is once it is in the scene.
    void activate() override { placeBody(); }
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;
    void attributeChanged(ZQBaseAttribute* attribute, int kind) override;
    void setTextureModel(const std::shared_ptr<ZQModelSpriteContainer>& model);
    // The body's place: the entity's world transform in physics units, and back.
    void getWorldTransform(btTransform& transform) const override;
    void setWorldTransform(const btTransform& transform) override;
    btRigidBody* body() const { return m_body.body(); }
    // Where the camera's view meets the ground plane: smallest and largest x and z in the
    // entity's own units.
    void updateBorderCorners();

    ZQAlwaysVisibleSprite3D* sprite() const { return m_sprite; }
    cocos2d::GLProgramState* programState() const { return m_programState; }
    const cocos2d::Vec4& borderCorners() const { return m_borderCorners; }

    // The quad: four vertices of position, normal and texture coordinate.
    static const float kQuadVertices[32];
    static const uint32_t kQuadIndices[6];

private:
    ZQEntityGroundCc(const std::shared_ptr<ZQModelEntityGround>& model, ZQScreenScene3D* scene);
    void setSize();
    void setColor();
    void createBody();
    void placeBody();

    std::shared_ptr<ZQModelEntityGround> m_groundModel;
    ZQAlwaysVisibleSprite3D* m_sprite = nullptr;
    cocos2d::GLProgramState* m_programState = nullptr;
    std::shared_ptr<ZQModelSpriteContainer> m_textureModel;
    cocos2d::Vec4 m_borderCorners;
    ZQBodyOwner m_owner;
    ZQStaticBody m_body;
};
