#pragma once

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/3d/Sprite3DSkeleton.h"
#include "engine/math/AABB.h"
#include "engine/renderer/Types.h"

namespace cocos2d {

class GLProgramState;
class Material;
class Mesh;
class Texture2D;

// A 3D node with meshes. Each mesh is drawn with its material in the 3D queues (depth
// tested), or by global z in the 2D queue when the sprite is forced there. Whatever else it
// holds is drawn as 3D quads, depth tested among the pass's other 3D quads, unless forced
// into the 2D queue. It keeps the light mask (which light nodes may light it) and whether
// faces are culled.
class Sprite3D : public Node {
public:
    CREATE_FUNC(Sprite3D)
    // A sprite showing the model in a 3D file (see Bundle3D); null when it cannot be read.
    static Sprite3D* create(const std::string& modelPath);
    ~Sprite3D() override;

    // Replaces the meshes and the skeleton by the model in the file: one mesh per part,
    // each with its part's colour and texture as its own (see Mesh::setOwnMaterial) and no
    // material yet. False, with the sprite left without meshes, when the file cannot be read.
    bool initWithFile(const std::string& modelPath);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    void setForce2DQueue(bool force2D) { _force2DQueue = force2D; }
    bool isForce2DQueue() const { return _force2DQueue; }
    void setLightMask(unsigned int mask) { _lightMask = mask; }
    unsigned int getLightMask() const { return _lightMask; }
    void setCullFaceEnabled(bool enabled) { _cullFaceEnabled = enabled; }
    bool isCullFaceEnabled() const { return _cullFaceEnabled; }
    void setForceDepthWrite(bool force) { _forceDepthWrite = force; }

    // Meshes, retained, drawn in order.
    void addMesh(Mesh* mesh);
    Mesh* getMesh() const { return _meshes.empty() ? nullptr : _meshes.front(); }
    const std::vector<Mesh*>& getMeshes() const { return _meshes; }
    size_t getMeshCount() const { return _meshes.size(); }
    void removeAllMeshes();

    // Applied to every mesh of the sprite.
    virtual void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return _blend; }
    virtual void setGLProgramState(GLProgramState* state);
    void setTexture(Texture2D* texture);
    void setMaterial(Material* material);

    // The meshes' box in world space; with the children's boxes for the recursive one.
    AABB getAABB() const;
    AABB getAABBRecursively() const;

    // The skeleton, the skin and the nodes that follow bones; bones move before each draw.
    Sprite3DSkeleton& skeletonState() { return _skeletonState; }
    Skeleton3D* getSkeleton() const { return _skeletonState.getSkeleton(); }
    Node* getAttachNode(const std::string& boneName) { return _skeletonState.getAttachNode(this, boneName); }

protected:
    Sprite3D() = default;

private:
    std::vector<Mesh*> _meshes;
    BlendFunc _blend = BlendFunc::DISABLE;
    bool _force2DQueue = false;
    unsigned int _lightMask = 0xFFFFFFFFu;
    bool _cullFaceEnabled = true;
    bool _forceDepthWrite = false;
    Sprite3DSkeleton _skeletonState;
};

}  // namespace cocos2d
