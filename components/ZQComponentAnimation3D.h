#pragma once

#include <memory>
#include <string>

#include "engine/math/AABB.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/OBB.h"
#include "engine/math/Vec2.h"
#include "model/ZQModelConsumer.h"
#include "scene3d/ZQComponent.h"
#include "scene3d/ZQSceneShadowReceiver.h"

class ZQModelMesh;
class ZQModelSpriteContainer;
class ZQSprite3D;

namespace cocos2d {
class GLProgramState;
class Texture2D;
}

// Shows a mesh on a placed 3D asset: a 3D sprite built from the "Mesh" model, drawn with
// the material its "Material" names ("kDefault" lit, "kShadeless" unlit), tinted, textured,
// blended or alpha-tested, casting and receiving shadows as its model says, and kept in
// step with its model. Scripts see it as "Model3D".
class ZQComponentAnimation3D : public ZQComponent, public ZQModelConsumer, public ZQSceneShadowReceiver {
public:
    ZQComponentAnimation3D();
    ~ZQComponentAnimation3D() override;

    void setModel(const std::shared_ptr<ZQModel>& model) override;
    void attach(ZQCompound* compound) override;
    void setEnabled(bool enabled) override;
    float setGlobalDepth(float depth) override;
    float globalDepth() const override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;
    void onVec3(ZQComponent* sender, ZQBaseAttribute* port, cocos2d::Vec3 value) override;
    void attributeChanged(ZQBaseAttribute* attribute, int kind) override;

    ZQSprite3D* sprite3D() const { return m_node; }
    cocos2d::GLProgramState* programState() const { return m_programState; }
    void setColor(const cocos2d::Color4F& color);
    const cocos2d::Color4F& color() const { return m_color; }
    void setBlending(const std::string& blending);
    bool isBlendingEnabled() const;
    void setTexture2D(cocos2d::Texture2D* texture);
    void setTextureModel(const std::shared_ptr<ZQModelSpriteContainer>& model);
    // By "Name": the first loaded sprite container (mesh) of that name; none, no change.
    void setTexture(const std::string& name);
    void setMesh(const std::shared_ptr<ZQModelMesh>& model);
    void setMeshByName(const std::string& name);
    void setTextureScale(const cocos2d::Vec2& scale);
    void setTextureOffset(const cocos2d::Vec2& offset);
    // Remembered: the mesh's own setting, which the scene's shadow switch restores.
    void setReceiveShadows(bool receive, bool remember);
    // Off: no shadow on the mesh, its own setting kept; on: its own setting.
    void applySceneShadows(bool enabled) override;
    bool castsShadow() const { return m_castShadow && !isBlendingEnabled(); }
    // The meshes take it at once; the next shadow pass draws accordingly.
    void setCastShadow(bool cast);
    bool receivesShadows() const { return m_receiveShadow; }
    const std::string& blending() const { return m_blending; }
    const cocos2d::Vec2& textureScale() const { return m_textureScale; }
    const cocos2d::Vec2& textureOffset() const { return m_textureOffset; }
    const std::shared_ptr<ZQModelMesh>& meshModel() const { return m_meshModel; }

    // The mesh's box with its children (empty without a mesh): as it is, in scene units;
    // through the node's transform to its parent or to the world, in script units (÷ 50).
    // The oriented boxes divide centre and axes by 50 and keep their extents.
    cocos2d::AABB localAabb() const;
    cocos2d::AABB transformedAabb() const override;
    cocos2d::AABB worldAabb() const override;
    cocos2d::OBB transformedObb() const;
    cocos2d::OBB worldObb() const;

private:
    ZQSprite3D* buildSprite(const std::shared_ptr<ZQModelMesh>& mesh);
    void setSprite(ZQSprite3D* node);
    void applyMaterial();
    bool inScene() const;
    void setReceiveUniform(bool sceneShadows, bool receive);
    cocos2d::AABB boxThrough(const cocos2d::Mat4& transform) const;
    cocos2d::OBB obbThrough(const cocos2d::Mat4& transform) const;

    std::shared_ptr<ZQModel> m_componentModel;
    std::shared_ptr<ZQModel> m_entityModel;
    ZQSprite3D* m_node = nullptr;
    cocos2d::GLProgramState* m_programState = nullptr;
    cocos2d::Color4F m_color{255.0f, 255.0f, 255.0f, 255.0f};
    std::shared_ptr<ZQModelSpriteContainer> m_textureModel;
    cocos2d::Vec2 m_textureScale{1.0f, 1.0f};
    cocos2d::Vec2 m_textureOffset;
    std::shared_ptr<ZQModelMesh> m_meshModel;
    std::string m_blending;
    bool m_castShadow = true;
    bool m_receiveShadow = true;
    float m_depth = 0.0f;
};
