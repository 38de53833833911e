/*
 * Keeps interleaved vertex floats and triangle indices in memory and uploads them only when a draw
 * needs them. create copies the data, derives each attribute's byte offset and measures the box;
 * draw merely queues the mesh with the renderer. prepare makes both buffers when the backend
 * differs from the last one, then fills a MeshDraw that borrows the mesh's own layout array, so
 * the mesh has to outlive its use.
 */
#include "engine/3d/Mesh.h"

#include <algorithm>

#include "engine/3d/Material.h"
#include "engine/3d/MeshSkin.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace cocos2d {

namespace {
constexpr uint32_t kPositionAttrib = 0;
}  // namespace

Mesh* Mesh::create(const std::vector<float>& vertices, int perVertexSizeInFloat, const IndexArray& indices,
                   const std::vector<MeshVertexAttrib>& attribs) {
    if (vertices.empty() || indices.empty() || perVertexSizeInFloat <= 0) return nullptr;
    auto* mesh = new Mesh();
    mesh->_vertices = vertices;
    mesh->_indices = indices;
    mesh->_attribs = attribs;
    mesh->_perVertex = perVertexSizeInFloat;
    size_t offset = 0;
    long positionOffset = -1;
    // Offsets are running sums of the byte sizes, so attribs must follow the order of the floats
    // in a vertex without gaps: sizes 12, 12 and 8 give offsets 0, 12 and 24.
    for (const MeshVertexAttrib& a : attribs) {
        mesh->_layout.push_back({a.vertexAttrib, a.size, offset});
        if (a.vertexAttrib == kPositionAttrib && positionOffset < 0)
            positionOffset = static_cast<long>(offset / sizeof(float));
        offset += static_cast<size_t>(a.attribSizeBytes);
    }
    const size_t count = mesh->getVertexCount();
    const auto stride = static_cast<size_t>(perVertexSizeInFloat);
    if (positionOffset >= 0 && static_cast<size_t>(positionOffset) < stride) {
        const auto at = static_cast<size_t>(positionOffset);
        // A position cut short by the vertex end uses only the floats left: stride 8 with the
        // position at 6 gives 2 components, and z is 0.
        const size_t components = std::min<size_t>(3, stride - at);
        for (uint32_t index : indices) {
            if (index >= count) continue;
            const float* p = &vertices[static_cast<size_t>(index) * stride + at];
            const Vec3 point(p[0], components > 1 ? p[1] : 0.0f, components > 2 ? p[2] : 0.0f);
            mesh->_aabb.updateMinMax(&point, 1);
        }
    }
    mesh->autorelease();
    return mesh;
}

Mesh::~Mesh() {
    releaseBuffers();
    if (_material) _material->release();
    if (_texture) _texture->release();
    if (_ownTexture) _ownTexture->release();
    if (_skin) _skin->release();
}

void Mesh::releaseBuffers() {
    // The handles belong to the backend that made them, so they are deleted there if it still
    // lives and just forgotten otherwise.
    if (auto backend = _backend.lock()) {
        backend->deleteBuffer(_vbo);
        backend->deleteBuffer(_ibo);
    }
    _vbo = _ibo = 0;
    _backend.reset();
}

void Mesh::setMaterial(Material* material) {
    // Retaining first keeps the material alive when the same one is set again.
    if (material) material->retain();
    if (_material) _material->release();
    _material = material;
}

void Mesh::setSkin(MeshSkin* skin) {
    if (skin) skin->retain();
    if (_skin) _skin->release();
    _skin = skin;
}

void Mesh::setOwnMaterial(const Vec3& color, Texture2D* texture) {
    _ownColor = color;
    if (texture) texture->retain();
    if (_ownTexture) _ownTexture->release();
    _ownTexture = texture;
    // The texture is now retained twice, as own and as current, so a later setTexture replaces one
    // and leaves the other.
    setTexture(texture);
}

void Mesh::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

bool Mesh::prepare(const std::shared_ptr<RenderBackend>& backend, MeshDraw* draw) {
    if (_backend.lock() != backend) {
        releaseBuffers();
        _backend = backend;
        _vbo = backend->createBuffer(_vertices.data(), _vertices.size() * sizeof(float));
        if (uses32BitIndices()) {
            _ibo = backend->createBuffer(_indices.data(), _indices.size() * sizeof(uint32_t));
        } else {
            // With at most 65,536 vertices the highest valid index is 65,535, which still fits 16
            // bits.
            const std::vector<uint16_t> narrow(_indices.begin(), _indices.end());
            _ibo = backend->createBuffer(narrow.data(), narrow.size() * sizeof(uint16_t));
        }
    }
    if (!_vbo || !_ibo) return false;
    draw->vertices = _vbo;
    draw->indices = _ibo;
    draw->indices32 = uses32BitIndices();
    draw->indexCount = _indices.size();
    draw->attributes = _layout.data();
    draw->attributeCount = _layout.size();
    draw->stride = static_cast<size_t>(_perVertex) * sizeof(float);
    return true;
}

void Mesh::draw(Renderer* renderer, float globalZOrder, const Mat4& transform, bool in2D, const Color4F&,
                bool forceDepthWrite) {
    if (!renderer || !_material) return;
    renderer->addMesh(this, globalZOrder, transform, in2D, forceDepthWrite);
}

}  // namespace cocos2d
