/*
 * Shows a mesh model as a 3D sprite node under the owning entity and keeps its material in step
 * with the component's attributes. setModel registers for changes, attach finds mesh and texture,
 * buildSprite makes the node with its shader state, and setSprite places the node and pushes the
 * values into it. applyMaterial then decides between blended and opaque drawing whenever colour,
 * texture or blending changes. The calls share m_programState, which may be null; uniform updates
 * are then skipped.
 */
#include "components/ZQComponentAnimation3D.h"

#include <cmath>
#include <limits>

#include "common/ZQTruncateToInt.h"
#include "engine/3d/Material.h"
#include "engine/3d/Mesh.h"
#include "engine/renderer/GLProgramState.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeVector3D.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQShaderFactory.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelSpriteContainer.h"

namespace {

// Node units per model unit, used for the mesh scale as well as for positions.
constexpr float kModelUnits = 50.0f;

// Reads the given model directly, so a value that a placement overrides is not seen here;
// attribute() is the way to get that one. A null model, a missing attribute or another class gives
// the fallback.
template <class A, class V>
V modelValue(const ZQModel* model, const char* name, V fallback) {
    const auto* attribute = model ? dynamic_cast<const A*>(model->attribute(name)) : nullptr;
    return attribute ? static_cast<V>(attribute->value()) : fallback;
}

}  // namespace

ZQComponentAnimation3D::ZQComponentAnimation3D() {
    setEnabled(false);
    createJsObject(ZQJsClassId::kModel3D, this);
}

ZQComponentAnimation3D::~ZQComponentAnimation3D() {
    // The models are shared and can outlive this component, so it must withdraw from them before
    // it goes.
    if (m_componentModel) m_componentModel->removeConsumer(this);
    if (m_entityModel) m_entityModel->removeConsumer(this);
    if (m_node) m_node->removeFromParentAndCleanup(true);
    if (m_programState) m_programState->release();
}

// Has to run before attach, which builds the sprite from m_componentModel; without a model each
// value read there would be its fallback, and "Enabled" would be false.
void ZQComponentAnimation3D::setModel(const std::shared_ptr<ZQModel>& model) {
    ZQComponent::setModel(model);
    m_componentModel = model;
    if (model) model->addConsumer(this);
    m_castShadow = modelValue<ZQAttributeBool>(model.get(), "Cast Shadow", true);
    m_receiveShadow = modelValue<ZQAttributeBool>(model.get(), "Receive Shadow", true);
    m_blending = modelValue<ZQAttributeString>(model.get(), "Blending", std::string());
}

bool ZQComponentAnimation3D::inScene() const { return entity() && entity()->screenScene(); }

void ZQComponentAnimation3D::attach(ZQCompound* compound) {
    ZQComponent::attach(compound);
    const auto* mesh = dynamic_cast<ZQAttributeMesh*>(attribute("Mesh"));
    m_meshModel = mesh ? mesh->value() : nullptr;
    const auto* texture = dynamic_cast<ZQAttributeSprite*>(attribute("Texture"));
    // Set before setSprite, which applies m_textureModel to the new node.
    m_textureModel = texture ? texture->value() : nullptr;
    setSprite(buildSprite(m_meshModel));
    if (entity()) {
        m_entityModel = entity()->model();
        // Placement values live on the entity's model, so changes to them reach attributeChanged
        // only through this second registration.
        if (m_entityModel) m_entityModel->addConsumer(this);
    }
    setEnabled(modelValue<ZQAttributeBool>(m_componentModel.get(), "Enabled", false));
}

// Makes the node and replaces m_programState, but does not place the node. setSprite has to
// follow, since it alone fills in most uniforms of the new state.
ZQSprite3D* ZQComponentAnimation3D::buildSprite(const std::shared_ptr<ZQModelMesh>& mesh) {
    if (m_programState) m_programState->release();
    // Cleared before the early returns below, so that no path leaves a pointer to the released
    // state.
    m_programState = nullptr;
    if (!mesh || !entity()) return nullptr;
    ZQSprite3D* node = ZQSprite3D::createFromMeshModel(mesh);
    if (!node) return nullptr;
    node->setScale(kModelUnits);
    node->setScaleZ(kModelUnits);
    node->setBlendFunc(cocos2d::BlendFunc::DISABLE);
    node->setLightMask(inScene() ? 1u : 2u);
    // A material name other than these three gives -1 and no program state. The node then keeps
    // the material it was created with, and the uniform setters do nothing.
    const std::string material = modelValue<ZQAttributeString>(m_componentModel.get(), "Material", std::string());
    const int kind = material == "kDefault" ? kShaderMaterialDefault
                     : material == "kShadeless" ? kShaderMaterialUnlit
                     : material == "kMatCap"    ? kShaderMaterialMatCap
                                                : -1;
    m_programState =
        kind < 0 ? nullptr
                 : createShaderProgramState(kind, entity()->screenScene(),
                                            modelValue<ZQAttributeBool>(m_componentModel.get(), "Alpha Test", false),
                                            mesh->hasSkin());
    if (m_programState) {
        node->setMaterialWithChildren(m_programState);
        if (!inScene() || entity()->screenScene()->isEssential2D()) node->makeOverlay();
        // Held by this component in addition to the node; the next buildSprite or the destructor
        // gives it back.
        m_programState->retain();
        m_programState->setUniformFloat("incandescence",
                                        modelValue<ZQAttributeFloat>(m_componentModel.get(), "Incandescence", 0.0f));
    }
    return node;
}

// Swaps in a new node and brings it to the component's full state. A null node changes nothing, so
// the current node stays in place.
void ZQComponentAnimation3D::setSprite(ZQSprite3D* node) {
    if (!node) return;
    // The component holds no reference of its own to the node, so this removal may free it; m_node
    // must be replaced right after.
    if (m_node) m_node->removeFromParentAndCleanup(true);
    m_node = node;
    ZQEntityAssetCc* owner = entity();
    m_node->setCameraMask(owner->getCameraMask(), true);
    m_node->setVisible(isEnabled());
    // m_depth remembers the last global depth given, so a rebuilt node keeps its place in the
    // drawing order.
    m_node->setGlobalZOrder(m_depth);
    m_node->faceCullingKept = !modelValue<ZQAttributeBool>(m_componentModel.get(), "2 Sided", false);
    m_node->cullingByCommands = false;
    setTextureModel(m_textureModel);
    m_color = modelValue<ZQAttributeColor>(m_componentModel.get(), "Color", cocos2d::Color4F(255, 255, 255, 255));
    // setTextureModel has already run this once, but with the previous colour. The second run is
    // needed because the new colour's alpha can change the choice between blended and opaque.
    applyMaterial();
    if (m_programState) {
        m_programState->setUniformFloat("specularHardness",
                                        modelValue<ZQAttributeFloat>(m_componentModel.get(), "Specular Hardness", 0.0f));
        m_programState->setUniformFloat("specularIntensity",
                                        modelValue<ZQAttributeFloat>(m_componentModel.get(), "Specular Intensity", 0.0f));
    }
    // Only pushes the stored choice into the new program state; there is nothing to remember.
    setReceiveShadows(m_receiveShadow, false);
    // Through the attribute index: a placement's override wins.
    const auto* scale = dynamic_cast<ZQAttributePoint*>(attribute("Texture Scale"));
    const auto* offset = dynamic_cast<ZQAttributePoint*>(attribute("Texture Offset"));
    setTextureScale(scale ? scale->value() : cocos2d::Vec2(1.0f, 1.0f));
    setTextureOffset(offset ? offset->value() : cocos2d::Vec2());
    const cocos2d::Vec3 position = modelValue<ZQAttributeVector3D>(m_componentModel.get(), "Position", cocos2d::Vec3());
    const cocos2d::Vec3 rotation = modelValue<ZQAttributeVector3D>(m_componentModel.get(), "Rotation", cocos2d::Vec3());
    const cocos2d::Vec3 scale3 = modelValue<ZQAttributeVector3D>(m_componentModel.get(), "Scale", cocos2d::Vec3(1, 1, 1));
    // The z order is the scaled z with its fraction cut off: a model z of 0.5 gives node z 25 and
    // order 25, while 0.03 gives node z 1.5 and order 1.
    owner->addChild(m_node, zqTruncateToInt(position.z * kModelUnits));
    m_node->setPosition3D(position * kModelUnits);
    m_node->setRotationQuat(quaternionFromRotationAngles(rotation));
    // Replaces the uniform scale from buildSprite: a model scale of 2 on x becomes 100.
    m_node->setScaleX(scale3.x * kModelUnits);
    m_node->setScaleY(scale3.y * kModelUnits);
    m_node->setScaleZ(scale3.z * kModelUnits);
    m_node->setLocalZOrder(zqTruncateToInt(m_node->getPositionZ()));
    // Applies the enabled state to the new node, so a mesh change on a disabled component stays
    // hidden.
    setEnabled(isEnabled());
}

bool ZQComponentAnimation3D::isBlendingEnabled() const {
    // Judged by the blend function on the node, so the answer is up to date only once
    // applyMaterial has set it.
    return m_node && m_node->getBlendFunc() != cocos2d::BlendFunc::DISABLE;
}

// Derives blending, transparency, shadow casting and the colour uniforms together, since each
// depends on whether the node is blended. It can be called repeatedly and does nothing without a
// node.
void ZQComponentAnimation3D::applyMaterial() {
    if (!m_node) return;
    const bool alphaTest = modelValue<ZQAttributeBool>(m_componentModel.get(), "Alpha Test", false);
    // Blending needs a reason: a texture with alpha that is not alpha tested, or a colour alpha
    // below 255. An alpha 128 colour on an opaque texture is blended; a texture with alpha under
    // "Alpha Test" and a colour alpha of 255 stays opaque.
    const bool blended = m_blending != "kDisabled" &&
                         ((m_textureModel && m_textureModel->hasAlpha() && !alphaTest) || m_color.a < 255.0f);
    if (blended) {
        // A mode other than the two alpha ones ends up additive here.
        m_node->setBlendFunc(m_blending == "kAlphaPremultiplied"      ? cocos2d::BlendFunc::ALPHA_PREMULTIPLIED
                             : m_blending == "kAlphaNonPremultiplied" ? cocos2d::BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                                      : cocos2d::BlendFunc::ADDITIVE);
    } else {
        m_node->setBlendFunc(cocos2d::BlendFunc::DISABLE);
    }
    for (cocos2d::Mesh* mesh : m_node->collectMeshes()) {
        mesh->setTransparent(blended);
        // A blended mesh casts no shadow, whatever "Cast Shadow" says.
        mesh->setCastsShadow(m_castShadow && !blended);
    }
    if (!m_programState) return;
    m_programState->setUniformInt("opacityState", blended ? 1 : 0);
    m_programState->setUniformInt("multiplyAlpha", blended && m_blending == "kAlphaPremultiplied" ? 1 : 0);
    // The threshold matters only to opaque, alpha-tested drawing. It is sent on a 0 to 255 scale:
    // 0.5 becomes 127.5.
    if (!blended && alphaTest)
        m_programState->setUniformFloat(
            "alphaTestThreshold", modelValue<ZQAttributeFloat>(m_componentModel.get(), "Alpha Test Threshold", 0.5f) * 255.0f);
    // Blended drawing gets alpha from 0 to 1, so 128 gives about 0.5. Otherwise the value is 255,
    // on the same scale as the alpha test threshold. The blend function must already be set above,
    // as isBlendingEnabled reads it.
    const float alpha = isBlendingEnabled() ? m_color.a / 255.0f : 255.0f;
    m_programState->setUniformVec4("diffuseColor",
                                   cocos2d::Vec4(m_color.r / 255.0f, m_color.g / 255.0f, m_color.b / 255.0f, alpha));
}

void ZQComponentAnimation3D::setColor(const cocos2d::Color4F& color) {
    m_color = color;
    applyMaterial();
}

void ZQComponentAnimation3D::setBlending(const std::string& blending) {
    m_blending = blending;
    applyMaterial();
}

void ZQComponentAnimation3D::setTexture2D(cocos2d::Texture2D* texture) {
    // A null texture leaves the node's texture as it is; only hasTexture drops to 0.
    if (texture && m_node) m_node->setTextureWithChildren(texture);
    if (m_programState) m_programState->setUniformInt("hasTexture", texture ? 1 : 0);
    applyMaterial();
}

void ZQComponentAnimation3D::setTextureModel(const std::shared_ptr<ZQModelSpriteContainer>& model) {
    // Stored first, because applyMaterial, reached through setTexture2D, asks this model whether
    // the texture has alpha.
    m_textureModel = model;
    if (model) {
        setTexture2D(model->getTexture(0));
        return;
    }
    if (m_programState) m_programState->setUniformInt("hasTexture", 0);
    applyMaterial();
}

void ZQComponentAnimation3D::setTexture(const std::string& name) {
    // The first sprite model with the name wins; an unknown name leaves the current texture alone.
    for (const auto& model : ZQModelController::getInstance()->modelsOfType<ZQModelSpriteContainer>())
        if (model->name() == name) {
            setTextureModel(model);
            return;
        }
}

void ZQComponentAnimation3D::setMesh(const std::shared_ptr<ZQModelMesh>& model) {
    m_meshModel = model;
    // A new mesh means a new node and a new program state, so setSprite sends the uniforms again
    // from the models and stored members.
    setSprite(buildSprite(model));
}

void ZQComponentAnimation3D::setMeshByName(const std::string& name) {
    // As with textures, the first match wins and an unknown name keeps the current mesh.
    for (const auto& model : ZQModelController::getInstance()->modelsOfType<ZQModelMesh>())
        if (model->name() == name) {
            setMesh(model);
            return;
        }
}

cocos2d::AABB ZQComponentAnimation3D::localAabb() const {
    return m_node ? m_node->boundingBoxWithChildren() : cocos2d::AABB();
}

cocos2d::AABB ZQComponentAnimation3D::boxThrough(const cocos2d::Mat4& transform) const {
    cocos2d::AABB box = localAabb();
    // Returned untouched, as the transform would make an empty box look like a real one.
    if (box.isEmpty()) return box;
    box.transform(transform);
    return cocos2d::AABB(box._min / ZQEntityCc::kSceneUnitsPerUnit, box._max / ZQEntityCc::kSceneUnitsPerUnit);
}

cocos2d::OBB ZQComponentAnimation3D::obbThrough(const cocos2d::Mat4& transform) const {
    if (!m_node) return {};
    cocos2d::OBB box(localAabb());
    box.transform(transform);
    const float units = ZQEntityCc::kSceneUnitsPerUnit;
    // The extents are left alone because the shortened axes already scale them; dividing both
    // would apply the unit factor twice.
    box.set(box._center / units, box._xAxis / units, box._yAxis / units, box._zAxis / units, box._extents);
    return box;
}

cocos2d::AABB ZQComponentAnimation3D::transformedAabb() const {
    return m_node ? boxThrough(m_node->getNodeToParentTransform()) : cocos2d::AABB();
}

cocos2d::AABB ZQComponentAnimation3D::worldAabb() const {
    return m_node ? boxThrough(m_node->getNodeToWorldTransform()) : cocos2d::AABB();
}

cocos2d::OBB ZQComponentAnimation3D::transformedObb() const {
    return m_node ? obbThrough(m_node->getNodeToParentTransform()) : cocos2d::OBB();
}

cocos2d::OBB ZQComponentAnimation3D::worldObb() const {
    return m_node ? obbThrough(m_node->getNodeToWorldTransform()) : cocos2d::OBB();
}

void ZQComponentAnimation3D::setTextureScale(const cocos2d::Vec2& scale) {
    // Without a program state the value is not stored either, so m_textureScale keeps what was
    // last sent to a shader.
    if (!m_programState) return;
    m_textureScale = scale;
    m_programState->setUniformVec2("textureScale", scale);
}

void ZQComponentAnimation3D::setTextureOffset(const cocos2d::Vec2& offset) {
    if (!m_programState) return;
    m_textureOffset = offset;
    m_programState->setUniformVec2("textureOffset", offset);
}

void ZQComponentAnimation3D::setReceiveShadows(bool receive, bool remember) {
    // With remember false, only the shader changes and the component's own choice stays, ready for
    // the next applySceneShadows.
    if (remember) m_receiveShadow = receive;
    setReceiveUniform(inScene() && entity()->screenScene()->shadowsEnabled(), receive);
}

// For a change of the scene's shadow setting: combines the new scene state with the component's
// stored choice, which it leaves unchanged.
void ZQComponentAnimation3D::applySceneShadows(bool enabled) { setReceiveUniform(enabled, m_receiveShadow); }

void ZQComponentAnimation3D::setReceiveUniform(bool sceneShadows, bool receive) {
    // Both sides must agree: a receiver in a scene without shadows gets 0, and so does a
    // non-receiver in a scene with them.
    if (m_programState) m_programState->setUniformInt("receiveShadows", sceneShadows && receive ? 1 : 0);
}

void ZQComponentAnimation3D::setCastShadow(bool cast) {
    // Stored even without a node, since applyMaterial reads it when a sprite is set.
    m_castShadow = cast;
    if (!m_node) return;
    for (cocos2d::Mesh* mesh : m_node->collectMeshes()) mesh->setCastsShadow(castsShadow());
}

// Brings the node up to date after a model attribute changes. Most changes only need uniforms or
// the blend state; names not handled below are ignored.
void ZQComponentAnimation3D::attributeChanged(ZQBaseAttribute* attribute, int) {
    if (!attribute) return;
    const ZQModel* owner = attribute->model();
    // Only the component's own model and the entity's model count.
    if (owner != m_componentModel.get() && owner != m_entityModel.get()) return;
    const std::string& name = attribute->name();
    if (name == "Blending") {
        setBlending(modelValue<ZQAttributeString>(m_componentModel.get(), "Blending", std::string()));
    } else if (name == "Color") {
        // Falls back to the current colour, so a missing attribute changes nothing.
        setColor(modelValue<ZQAttributeColor>(m_componentModel.get(), "Color", m_color));
    } else if (isAttributeNamed(attribute, "Texture Scale") || isAttributeNamed(attribute, "Texture Offset")) {
        // A placement's own value counts, and the component model's only while no
        // placement overrides it.
        if (const auto* point = dynamic_cast<ZQAttributePoint*>(attribute)) {
            if (isAttributeNamed(attribute, "Texture Scale")) setTextureScale(point->value());
            else setTextureOffset(point->value());
        }
    } else if (name == "Alpha Test") {
        // The program state is created for one alpha test setting, so a change needs a new sprite
        // and not just a uniform.
        setSprite(buildSprite(m_meshModel));
    } else if (name == "Alpha Test Threshold") {
        // The same condition under which applyMaterial sends the threshold. A change made while
        // the node is blended is picked up by the next applyMaterial that finds it opaque.
        if (m_programState && !isBlendingEnabled() &&
            modelValue<ZQAttributeBool>(m_componentModel.get(), "Alpha Test", false))
            m_programState->setUniformFloat(
                "alphaTestThreshold",
                modelValue<ZQAttributeFloat>(m_componentModel.get(), "Alpha Test Threshold", 0.5f) * 255.0f);
    }
}

void ZQComponentAnimation3D::setEnabled(bool enabled) {
    ZQComponent::setEnabled(enabled);
    if (m_node) m_node->setVisible(enabled);
}

float ZQComponentAnimation3D::setGlobalDepth(float depth) {
    if (m_node) m_node->setGlobalZOrder(depth);
    // Kept even without a node, so that setSprite can give it to a later one.
    m_depth = depth;
    return ZQComponent::setGlobalDepth(depth);
}

float ZQComponentAnimation3D::globalDepth() const {
    // Answers with the node's z, not with m_depth; without a node the result is the largest float.
    return m_node ? m_node->getPositionZ() : std::numeric_limits<float>::max();
}

void ZQComponentAnimation3D::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    // Without a node the signal is dropped and the enabled state stays as it was.
    if (m_node && port && port->name() == "Enabled") setEnabled(value);
}

void ZQComponentAnimation3D::onVec3(ZQComponent*, ZQBaseAttribute* port, cocos2d::Vec3 value) {
    if (!m_node || !port) return;
    const std::string& name = port->name();
    if (name == "Position") {
        m_node->setPosition3D(value);
        m_node->setLocalZOrder(zqTruncateToInt(value.z));
    } else if (name == "Rotation") {
        m_node->setRotation3D(value);
    } else if (name == "Scale") {
        // A scale signal is added to the model's scale, while position and rotation signals
        // replace the node's values. With a model scale of 1, a signal of 0.5 gives 1.5 times 50,
        // which is 75. The base is read afresh each time, so signals do not add up and a zero
        // signal restores the model's scale.
        const cocos2d::Vec3 base = modelValue<ZQAttributeVector3D>(m_componentModel.get(), "Scale", cocos2d::Vec3(1, 1, 1));
        m_node->setScaleX((base.x + value.x) * kModelUnits);
        m_node->setScaleY((base.y + value.y) * kModelUnits);
        m_node->setScaleZ((base.z + value.z) * kModelUnits);
    }
}
