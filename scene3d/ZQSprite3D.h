#pragma once

#include <memory>
#include <vector>

#include "engine/3d/Sprite3D.h"
#include "scene3d/ZQEntityLightCc.h"

class ZQModelMesh;
class ZQModelSkeleton;
struct ZQPackedMesh;

namespace cocos2d {
class GLProgramState;
class Mesh;
class Texture2D;
}

// The 3D sprite of every 3D scene: meshes lit by up to seven of the scene's lights, which
// it picks before each draw and writes into the light uniforms of its own meshes and of its
// direct child sprites' meshes. It can be an overlay (drawn in the 2D queue without depth)
// and drawn two-sided; blend, program state, texture and material apply to it and its
// direct child sprites at once.
class ZQSprite3D : public cocos2d::Sprite3D {
public:
    // An empty sprite; autoreleased.
    static ZQSprite3D* create();
    // A sprite showing a mesh model's file, named after the model: a packed mesh
    // ("pack_mesh") or an OBJ model ("obj", one mesh per part with its own colour and
    // texture), its content size the x and y extent of its box. Null, with a log line, when the model has another format or its file
    // cannot be read.
    static ZQSprite3D* createFromMeshModel(const std::shared_ptr<ZQModelMesh>& model);

    // Drawn in the engine's 2D queue (global-z order, no depth test or write).
    void makeOverlay();
    bool isOverlay() const { return m_overlay; }

    void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;

    // The sprite's meshes (one of a packed mesh, one per part of an OBJ model) and the
    // first mesh of each direct child sprite.
    std::vector<cocos2d::Mesh*> collectMeshes() const;
    // The box of the sprite's meshes merged with each direct child sprite's recursive box.
    cocos2d::AABB boundingBoxWithChildren() const;

    void setBlendFunc(const cocos2d::BlendFunc& blend) override;
    void setGLProgramState(cocos2d::GLProgramState* state) override;
    void setTextureWithChildren(cocos2d::Texture2D* texture);
    void setMaterialWithChildren(cocos2d::GLProgramState* state);

    const ZQLightSelection& lights() const { return m_lights; }

    // The bones and inverse bind poses of the packed mesh the sprite shows (shared with the
    // other sprites of that file); null for a sprite made otherwise.
    const std::shared_ptr<const ZQPackedMesh>& skinData() const { return m_skinData; }
    // Replaces the sprite's skeleton by one built from the model (none for null) and skins
    // every mesh of this sprite and its descendants whose packed mesh has bones.
    void bindSkeleton(const std::shared_ptr<ZQModelSkeleton>& model);

    // False: drawn two-sided. The 3D model and 2D animation components set it.
    bool faceCullingKept = true;
    // With culling dropped: dropped around the whole subtree rather than per sprite.
    bool cullingByCommands = false;

protected:
    ZQSprite3D() = default;

private:
    static ZQSprite3D* createFromPackedMesh(const std::shared_ptr<ZQModelMesh>& model);
    void applyLightUniforms(const std::vector<cocos2d::Mesh*>& meshes) const;
    // After a change, an overlay's meshes (and its children's) keep depth off.
    void keepOverlayState(cocos2d::Sprite3D* sprite) const;

    bool m_overlay = false;
    ZQLightSelection m_lights;
    std::shared_ptr<const ZQPackedMesh> m_skinData;
};
