#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/AABB.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/renderer/Types.h"

namespace cocos2d {

class Material;
class MeshSkin;
class Renderer;
class Texture2D;

// One attribute of a mesh's interleaved vertices: `size` floats, GL type, the program's
// vertex attribute number, its size in bytes.
struct MeshVertexAttrib {
    int size;
    uint32_t type;
    uint32_t vertexAttrib;
    int attribSizeBytes;
};

// An indexed triangle list with its material and texture. The vertex and index data stay
// on the CPU side until the first draw on a backend, which keeps them there; indices go as
// 16-bit values while every vertex fits, as 32-bit ones beyond 65,536 vertices.
class Mesh : public Ref {
public:
    using IndexArray = std::vector<uint32_t>;

    // Null for an empty vertex or index list or a vertex size of 0.
    static Mesh* create(const std::vector<float>& vertices, int perVertexSizeInFloat, const IndexArray& indices,
                        const std::vector<MeshVertexAttrib>& attribs);
    ~Mesh() override;

    const std::vector<float>& getVertices() const { return _vertices; }
    const IndexArray& getIndices() const { return _indices; }
    const std::vector<MeshVertexAttrib>& getAttributes() const { return _attribs; }
    int getVertexSizeInFloats() const { return _perVertex; }
    size_t getVertexCount() const { return _vertices.size() / static_cast<size_t>(_perVertex); }
    bool uses32BitIndices() const { return getVertexCount() > 65536; }
    // Box of the vertex positions the indices use (the attribute bound to the position
    // number, wherever it stands in the vertex; none without one).
    const AABB& getAABB() const { return _aabb; }

    // Transparent meshes draw after the opaque ones, farthest first, without writing depth.
    void setTransparent(bool transparent) { _transparent = transparent; }
    bool isTransparent() const { return _transparent; }
    void setMaterial(Material* material);
    Material* getMaterial() const { return _material; }
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    // A mesh that casts no shadow is left out of depth-only passes.
    void setCastsShadow(bool casts) { _castsShadow = casts; }
    bool castsShadow() const { return _castsShadow; }
    // The skin of a skinned mesh (retained): its palette goes to the skin program with every
    // draw. Null: the vertices are drawn as they are.
    void setSkin(MeshSkin* skin);
    MeshSkin* getSkin() const { return _skin; }
    // The colour and texture the mesh's own file gives it (an OBJ model's material): a
    // program shared by several meshes draws each with its own, through the uniforms
    // below, which the renderer sets before every draw of the mesh. kOwnColorUniform (vec3)
    // is the colour, white for a mesh given none; kOwnTextureUniform (int) is 1 while the
    // mesh draws with the texture its file gave it, 0 once another replaced it or for none.
    static constexpr const char* kOwnColorUniform = "meshColor";
    static constexpr const char* kOwnTextureUniform = "meshOwnTexture";
    void setOwnMaterial(const Vec3& color, Texture2D* texture);
    const Vec3& getOwnColor() const { return _ownColor; }
    bool drawsOwnTexture() const { return _ownTexture && _ownTexture == _texture; }

    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // Queues the mesh: in the 3D queues (depth per its material), or by global z in the 2D
    // queue when `in2D`. Without a material it draws nothing.
    void draw(Renderer* renderer, float globalZOrder, const Mat4& transform, bool in2D, const Color4F& color,
              bool forceDepthWrite);

    // The kept buffers on `backend` (made on first use); false when it keeps none.
    bool prepare(const std::shared_ptr<RenderBackend>& backend, MeshDraw* draw);

private:
    Mesh() = default;
    void releaseBuffers();

    std::vector<float> _vertices;
    IndexArray _indices;
    std::vector<MeshVertexAttrib> _attribs;
    std::vector<MeshAttribute> _layout;
    int _perVertex = 0;
    AABB _aabb;
    bool _transparent = false;
    bool _castsShadow = true;
    Material* _material = nullptr;
    Texture2D* _texture = nullptr;
    Vec3 _ownColor{1.0f, 1.0f, 1.0f};
    Texture2D* _ownTexture = nullptr;
    MeshSkin* _skin = nullptr;
    BlendFunc _blend = BlendFunc::DISABLE;
    std::string _name;

    std::weak_ptr<RenderBackend> _backend;
    RenderBackend::BufferHandle _vbo = 0, _ibo = 0;
};

}  // namespace cocos2d
