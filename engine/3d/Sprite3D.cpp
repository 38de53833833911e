#include "engine/3d/Sprite3D.h"

#include "engine/3d/Material.h"
#include "engine/3d/Mesh.h"
#include "engine/renderer/Renderer.h"

namespace cocos2d {

Sprite3D::~Sprite3D() { removeAllMeshes(); }

void Sprite3D::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    _skeletonState.update();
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
    if (!box.isEmpty()) box.transform(getNodeToWorldTransform());
    return box;
}

AABB Sprite3D::getAABBRecursively() const {
    AABB box = getAABB();
    for (const Node* child : getChildren())
        if (const auto* sprite = dynamic_cast<const Sprite3D*>(child)) box.merge(sprite->getAABBRecursively());
    return box;
}

}  // namespace cocos2d
