/*
 * Builds sprites from mesh models and keeps a sprite in step with its direct child sprites as
 * blend, shader state, texture, material, overlay state or lights change. Packed vertex data
 * becomes one mesh plus shared skin data, while an OBJ file goes through the engine's own loader.
 * On each frame visit settles face culling, then the base visit leads to draw, which picks lights
 * and writes them as uniforms before the base class queues the meshes. The overlay flag ties the
 * setters together: those that can replace a material or its render state turn depth off again
 * afterwards.
 */
#include "scene3d/ZQSprite3D.h"

#include <new>

#include "engine/3d/Material.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/renderer/GLProgramState.h"
#include "scene3d/ZQPackedMeshFile.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelSkeleton.h"

namespace {

// Reaches direct children only: a sprite below a plain node, or a grandchild, is not visited.
template <class F>
void forEachChildSprite(const cocos2d::Node* node, F f) {
    for (cocos2d::Node* child : node->getChildren())
        if (auto* sprite = dynamic_cast<cocos2d::Sprite3D*>(child)) f(sprite);
}

// Gives every mesh of the packed-mesh sprites in the subtree whose file has bones a skin of
// the skeleton; without a skeleton the meshes lose their skins.
void skinSubtree(cocos2d::Node* node, cocos2d::Skeleton3D* skeleton) {
    // Nodes of other types carry no skin data, but the walk still goes through them to their
    // children.
    if (auto* sprite = dynamic_cast<ZQSprite3D*>(node)) {
        const auto& data = sprite->skinData();
        // Null for a sprite not made from a packed mesh; such sprites and boneless meshes keep
        // whatever skin they have.
        if (data && !data->boneNames.empty()) {
            for (cocos2d::Mesh* mesh : sprite->getMeshes())
                mesh->setSkin(skeleton ? cocos2d::MeshSkin::create(skeleton, data->boneNames, data->inverseBindPoses)
                                       : nullptr);
        }
    }
    for (cocos2d::Node* child : node->getChildren()) skinSubtree(child, skeleton);
}

void setCullingInSubtree(cocos2d::Node* node, bool enabled) {
    if (auto* sprite = dynamic_cast<cocos2d::Sprite3D*>(node)) sprite->setCullFaceEnabled(enabled);
    for (cocos2d::Node* child : node->getChildren()) setCullingInSubtree(child, enabled);
}

}  // namespace

ZQSprite3D* ZQSprite3D::create() {
    auto* sprite = new (std::nothrow) ZQSprite3D();
    if (!sprite || !sprite->init()) {
        // Covers both failures, since deleting null does nothing.
        delete sprite;
        return nullptr;
    }
    // The caller does not own the result: it has to be retained or added to a parent before the
    // pool drains.
    sprite->autorelease();
    return sprite;
}

ZQSprite3D* ZQSprite3D::createFromMeshModel(const std::shared_ptr<ZQModelMesh>& model) {
    if (!model) return nullptr;
    ZQSprite3D* sprite = nullptr;
    switch (meshFileKind(*model)) {
        case ZQMeshFileKind::kPacked:
            sprite = createFromPackedMesh(model);
            break;
        case ZQMeshFileKind::kObj:
            sprite = create();
            // Dropping the pointer leaks nothing, because create() has already put the sprite in
            // the autorelease pool.
            if (sprite && !sprite->initWithFile(model->filePath())) sprite = nullptr;
            break;
        case ZQMeshFileKind::kUnread:
            logUnreadMeshFile(*model);
            break;
    }
    if (!sprite) return nullptr;
    sprite->setName(model->name());
    // A 2D layer sizes and places its nodes by their content size: for a mesh that is the
    // footprint of its box in x and y (still in the sprite's own space: it has no parent yet).
    const cocos2d::AABB box = sprite->boundingBoxWithChildren();
    // A box running from -2 to 3 in x and from 0 to 4 in y gives a content size of 5 by 4. An
    // empty box has its minimum above its maximum and would give a negative size, so it is
    // skipped.
    if (!box.isEmpty()) sprite->setContentSize(cocos2d::Size(box._max.x - box._min.x, box._max.y - box._min.y));
    return sprite;
}

ZQSprite3D* ZQSprite3D::createFromPackedMesh(const std::shared_ptr<ZQModelMesh>& model) {
    const std::shared_ptr<const ZQPackedMesh> packed = readPackedMesh(model);
    if (!packed) return nullptr;
    constexpr uint32_t kGlFloat = 0x1406;
    std::vector<cocos2d::MeshVertexAttrib> attributes;
    // Every component is a four-byte float, so an attribute of 3 components takes 12 bytes. No
    // offsets are passed along, so the order of this list has to match the vertex layout.
    for (const ZQPackedMeshAttribute& a : packed->attributes)
        attributes.push_back({a.size, kGlFloat, static_cast<uint32_t>(a.vertexAttrib), a.size * 4});
    const cocos2d::Mesh::IndexArray indices(packed->indices.begin(), packed->indices.end());
    cocos2d::Mesh* mesh = cocos2d::Mesh::create(packed->vertices, packed->stride, indices, attributes);
    ZQSprite3D* sprite = create();
    if (!mesh || !sprite) return nullptr;
    sprite->addMesh(mesh);
    // Keeps the bone names and bind poses alive for a later bindSkeleton, which finds them through
    // skinData().
    sprite->m_skinData = packed;
    return sprite;
}

void ZQSprite3D::bindSkeleton(const std::shared_ptr<ZQModelSkeleton>& model) {
    // The sprite's skeleton state and all skins must refer to this same instance, or posing the
    // one would not move the other. A null model clears both.
    cocos2d::Skeleton3D* skeleton = model ? cocos2d::Skeleton3D::create(model->rootNodes()) : nullptr;
    skeletonState().setSkeleton(skeleton);
    skinSubtree(this, skeleton);
}

void ZQSprite3D::keepOverlayState(cocos2d::Sprite3D* sprite) const {
    // Lets the setters call this unconditionally; the flag tested is this sprite's, even when the
    // meshes belong to a child.
    if (!m_overlay) return;
    for (cocos2d::Mesh* mesh : sprite->getMeshes()) {
        cocos2d::StateBlock* block = mesh->getMaterial() ? mesh->getMaterial()->getStateBlock() : nullptr;
        if (!block) continue;
        block->setDepthTest(false);
        block->setDepthWrite(false);
    }
}

void ZQSprite3D::makeOverlay() {
    // Must come first, as keepOverlayState does nothing while the flag is false. Only children
    // attached by now are reached.
    m_overlay = true;
    setForce2DQueue(true);
    keepOverlayState(this);
    forEachChildSprite(this, [this](cocos2d::Sprite3D* child) { keepOverlayState(child); });
}

// Own meshes come first, then the children's in child order. The pointers are borrowed and last
// only as long as their sprites hold the meshes.
std::vector<cocos2d::Mesh*> ZQSprite3D::collectMeshes() const {
    std::vector<cocos2d::Mesh*> meshes(getMeshes().begin(), getMeshes().end());
    forEachChildSprite(this, [&meshes](cocos2d::Sprite3D* child) {
        if (child->getMesh()) meshes.push_back(child->getMesh());
    });
    return meshes;
}

cocos2d::AABB ZQSprite3D::boundingBoxWithChildren() const {
    // Starts empty, so the first merge takes over the other box; without meshes or child sprites
    // the result stays empty, which callers can test with isEmpty().
    cocos2d::AABB box;
    for (const cocos2d::Mesh* mesh : getMeshes()) box.merge(mesh->getAABB());
    forEachChildSprite(this, [&box](cocos2d::Sprite3D* child) { box.merge(child->getAABBRecursively()); });
    return box;
}

void ZQSprite3D::setBlendFunc(const cocos2d::BlendFunc& blend) {
    Sprite3D::setBlendFunc(blend);
    keepOverlayState(this);
    forEachChildSprite(this, [this, &blend](cocos2d::Sprite3D* child) {
        // A virtual call: a child of this class passes the blend on to its own child sprites as
        // well. The depth state is reapplied afterwards with the parent's overlay flag, which the
        // child itself may not have.
        child->setBlendFunc(blend);
        keepOverlayState(child);
    });
}

void ZQSprite3D::setGLProgramState(cocos2d::GLProgramState* state) {
    Sprite3D::setGLProgramState(state);
    keepOverlayState(this);
    forEachChildSprite(this, [this, state](cocos2d::Sprite3D* child) {
        // Virtual too, so children of this class carry the state further down.
        child->setGLProgramState(state);
        keepOverlayState(child);
    });
}

void ZQSprite3D::setTextureWithChildren(cocos2d::Texture2D* texture) {
    setTexture(texture);
    forEachChildSprite(this, [texture](cocos2d::Sprite3D* child) { child->setTexture(texture); });
}

void ZQSprite3D::setMaterialWithChildren(cocos2d::GLProgramState* state) {
    // Each sprite gets a Material of its own, so render state changed on one does not show on
    // another. The new material knows nothing of the overlay, hence the call that follows.
    setMaterial(cocos2d::Material::createWithGLStateProgram(state));
    keepOverlayState(this);
    forEachChildSprite(this, [this, state](cocos2d::Sprite3D* child) {
        child->setMaterial(cocos2d::Material::createWithGLStateProgram(state));
        keepOverlayState(child);
    });
}

void ZQSprite3D::applyLightUniforms(const std::vector<cocos2d::Mesh*>& meshes) const {
    const int count = static_cast<int>(m_lights.size());
    for (cocos2d::Mesh* mesh : meshes) {
        if (!mesh->getMaterial()) continue;
        for (cocos2d::Pass* pass : mesh->getMaterial()->getTechnique()->getPasses()) {
            cocos2d::GLProgramState* state = pass->getGLProgramState();
            if (!state) continue;
            // Written even when zero, because a uniform keeps its last value and the lights of an
            // earlier draw would otherwise go on counting.
            state->setUniformInt("lightCount", count);
            if (count == 0) continue;
            // Entry i of every array describes the same light, and n counts lights, not floats:
            // three lights send 3 floats as lightType and 3 vectors as lightPosition.
            const size_t n = m_lights.size();
            state->setUniformFloatv("lightType", n, m_lights.types.data());
            state->setUniformVec3v("lightPosition", n, m_lights.positions.data());
            state->setUniformVec3v("lightColor", n, m_lights.colors.data());
            state->setUniformFloatv("lightIntensity", n, m_lights.intensities.data());
            state->setUniformVec3v("lightDirection", n, m_lights.directions.data());
            state->setUniformFloatv("lightCutOffAngle", n, m_lights.cutOffAngles.data());
            state->setUniformFloatv("lightInvertedRange", n, m_lights.invertedRanges.data());
        }
    }
}

void ZQSprite3D::draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) {
    // Has to precede the uniform writes, which read m_lights. A plain Sprite3D child selects no
    // lights itself and gets this sprite's selection.
    m_lights.select(this, getLightMask());
    applyLightUniforms(getMeshes());
    forEachChildSprite(this, [this](cocos2d::Sprite3D* child) { applyLightUniforms(child->getMeshes()); });
    Sprite3D::draw(renderer, transform, flags);
}

void ZQSprite3D::visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    // The renderer takes the cull state per mesh: two-sided drawing of the whole subtree
    // (overlays and components that ask for it) or of this sprite alone.
    if (!faceCullingKept) {
        // Done before the base visit, since that is where the meshes are queued with their state.
        if (m_overlay || cullingByCommands) setCullingInSubtree(this, false);
        else setCullFaceEnabled(false);
    }
    Sprite3D::visit(renderer, parentTransform, parentFlags);
}
