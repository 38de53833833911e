#pragma once

#include <memory>

#include "scene3d/ZQEntityCc.h"

class ZQAlwaysVisibleSprite3D;
class ZQModelEntityGround;
class ZQModelSpriteContainer;

namespace cocos2d {
class GLProgramState;
}

// The floor of a 3D scene: a flat, shaded, shadow-receiving quad, either a rectangle of
// "Width" by "Length" or, when both are 0, the part of the unbounded plane that the camera
// sees (refitted every frame). It is never drawn into the shadow map. "kNoGround" hides it
// for good; "kNoTexture" draws it untextured.
class ZQEntityGroundCc : public ZQEntityCc {
public:
    static ZQEntityGroundCc* create(const std::shared_ptr<ZQModelEntityGround>& model, ZQScreenScene3D* scene);
    ~ZQEntityGroundCc() override;

    void update(float dt) override;
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;
    void attributeChanged(ZQBaseAttribute* attribute, int kind) override;
    void setTextureModel(const std::shared_ptr<ZQModelSpriteContainer>& model);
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

    std::shared_ptr<ZQModelEntityGround> m_groundModel;
    ZQAlwaysVisibleSprite3D* m_sprite = nullptr;
    cocos2d::GLProgramState* m_programState = nullptr;
    std::shared_ptr<ZQModelSpriteContainer> m_textureModel;
    cocos2d::Vec4 m_borderCorners;
};
