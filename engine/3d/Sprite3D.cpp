/*
 * Loads a model file into meshes, hands them to the renderer each frame and measures their
 * world-space box. Loading turns each file part into a mesh with its own colour and texture, then
 * stores it through addMesh, which takes a reference that removeAllMeshes later gives back. On a
 * visit the skeleton is updated first, then the node walk goes on with the flags that choose 3D or
 * 2D drawing. Setters for texture and material reach just the meshes held at that moment, while
 * the blend function is also remembered for later ones.
 */
#include "engine/3d/Sprite3D.h"

#include <algorithm>

#include "engine/3d/Bundle3D.h"
#include "engine/3d/Material.h"
#include "engine/3d/Mesh.h"
#include "engine/base/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

namespace cocos2d {

namespace {

constexpr uint32_t kGlFloat = 0x1406;

// Position, normal and texture coordinate, as every model file part holds them.
const std::vector<MeshVertexAttrib>& filePartAttributes() {
    // The sizes are in bytes: 12 + 12 + 8 = 32, or eight floats a vertex, in the order the part's
    // vertex list must hold them.
    static const std::vector<MeshVertexAttrib> attributes = {
        {3, kGlFloat, GLProgram::VERTEX_ATTRIB_POSITION, 12},
        {3, kGlFloat, GLProgram::VERTEX_ATTRIB_NORMAL, 12},
        {2, kGlFloat, GLProgram::VERTEX_ATTRIB_TEX_COORD, 8},
    };
    return attributes;
}

}  // namespace

Sprite3D* Sprite3D::create(const std::string& modelPath) {
    auto* sprite = new Sprite3D();
    if (!sprite->init() || !sprite->initWithFile(modelPath)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool Sprite3D::initWithFile(const std::string& modelPath) {
    removeAllMeshes();
    _skeletonState.setSkin(nullptr);
    _skeletonState.setSkeleton(nullptr);
    const auto data = Bundle3D::loadMeshData(modelPath);
    if (!data) return false;
    TextureCache* textures = Director::getInstance()->getTextureCache();
    // A texture that does not decode is tried (and named by the image reader) once.
    std::vector<std::string> undecoded;
    for (const MeshFilePart& part : data->parts) {
        Mesh* mesh = Mesh::create(part.vertices, MeshFilePart::kFloatsPerVertex, part.indices, filePartAttributes());
        // A part that yields no mesh is skipped and loading still succeeds, so there may be fewer
        // meshes than parts.
        if (!mesh) continue;
        Texture2D* texture = nullptr;
        const std::string& path = part.texturePath;
        // If three parts name the same undecodable path, the first calls addImage and the other
        // two find it in the list and keep a null texture.
        if (!path.empty() && std::find(undecoded.begin(), undecoded.end(), path) == undecoded.end() &&
            !(texture = textures->addImage(path)))
            undecoded.push_back(path);
        mesh->setName(part.name);
        mesh->setOwnMaterial(part.diffuseColor, texture);
        addMesh(mesh);
    }
    return true;
}

Sprite3D::~Sprite3D() { removeAllMeshes(); }

void Sprite3D::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    _skeletonState.updateForFrame(Director::getInstance()->getTotalFrames());
    // Forcing 2D clears the bit even when the parent passed it down.
    const uint32_t flags = _force2DQueue ? parentFlags & ~FLAGS_RENDER_AS_3D : parentFlags | FLAGS_RENDER_AS_3D;
    Node::visit(renderer, parentTransform, flags);
}

void Sprite3D::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    for (Mesh* mesh : _meshes)
        renderer->addMesh(mesh, getGlobalZOrder(), transform, _force2DQueue, _forceDepthWrite, _cullFaceEnabled);
}

void Sprite3D::addMesh(Mesh* mesh) {
    if (!mesh) return;
    mesh->retain();
    mesh->setBlendFunc(_blend);
    _meshes.push_back(mesh);
}

void Sprite3D::removeAllMeshes() {
    for (Mesh* mesh : _meshes) mesh->release();
    _meshes.clear();
}

void Sprite3D::setBlendFunc(const BlendFunc& blend) {
    _blend = blend;
    for (Mesh* mesh : _meshes) mesh->setBlendFunc(blend);
}

void Sprite3D::setGLProgramState(GLProgramState* state) { setMaterial(Material::createWithGLStateProgram(state)); }

void Sprite3D::setTexture(Texture2D* texture) {
    for (Mesh* mesh : _meshes) mesh->setTexture(texture);
}

void Sprite3D::setMaterial(Material* material) {
    for (Mesh* mesh : _meshes) mesh->setMaterial(material);
}

AABB Sprite3D::getAABB() const {
    AABB box;
    for (const Mesh* mesh : _meshes) box.merge(mesh->getAABB());
    // Without meshes the box is returned empty and untransformed.
    if (!box.isEmpty()) box.transform(getNodeToWorldTransform());
    return box;
}

AABB Sprite3D::getAABBRecursively() const {
    AABB box = getAABB();
    // A child of another node type ends the descent, so sprites beneath it are not counted.
    for (const Node* child : getChildren())
        if (const auto* sprite = dynamic_cast<const Sprite3D*>(child)) box.merge(sprite->getAABBRecursively());
    return box;
}

}  // namespace cocos2d
