/*
 * Keeps one 2D animation object under the owning entity and turns component attributes, signals
 * and setter calls into changes on it. attach reads the attributes, rebuild creates the object
 * from the animation model, and attachObject places it in the node tree, directly or inside a
 * wrapper node. Setters store their value and forward it when an object exists. A replaced object
 * is not freed at once: it waits in a retired list until the next update or the destructor.
 */
#include "components/ZQComponentAnimation.h"

#include <cmath>
#include <limits>

#include "common/ZQTruncateToInt.h"
#include "engine/3d/BillBoard.h"
#include "game2d/ZQPAnimationObject.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeVector3D.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelComponentAnimation.h"

namespace {

// Node units per script unit: positions are multiplied by it on the way in and boxes divided by it
// on the way out, so a position of 2 is placed at 100.
constexpr float kUnits = 50.0f;

// Falls back both when the attribute is missing and when it has another class than A, because the
// cast then gives null.
template <class A, class V>
V valueOf(const ZQComponent& component, const char* name, V fallback) {
    const auto* attribute = dynamic_cast<const A*>(component.attribute(name));
    return attribute ? static_cast<V>(attribute->value()) : fallback;
}

// Alpha is scaled along with the colour channels.
cocos2d::Color4F scaled(const cocos2d::Color4F& color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a * factor};
}

}  // namespace

ZQComponentAnimation::ZQComponentAnimation() {
    // There is no object yet, so this only records the disabled state that rebuild later replays.
    setEnabled(false);
    createJsObject(ZQJsClassId::kAnimationComponent, this);
}

ZQComponentAnimation::~ZQComponentAnimation() {
    // Moves the live object into the retired list, so that the loop below frees it together with
    // the older ones.
    retire();
    ZQEntityAssetCc* owner = entity();
    for (cocos2d::Node* node : m_retiredObjects) {
        // The object, or the billboard or holder around it.
        cocos2d::Node* top = node->getParent() && node->getParent() != owner ? node->getParent() : node;
        top->removeFromParentAndCleanup(true);
        // Gives back the reference that rebuild took; the parent's own reference went with the
        // removal above.
        node->release();
    }
}

void ZQComponentAnimation::attach(ZQCompound* compound) {
    ZQComponent::attach(compound);
    if (auto* animation = dynamic_cast<ZQAttributeAnimation*>(attribute("Animation"))) m_animationModel = animation->value();
    m_position3D = valueOf<ZQAttributeVector3D>(*this, "Position 3D", cocos2d::Vec3());
    m_rotation3D = valueOf<ZQAttributeVector3D>(*this, "Rotation 3D", cocos2d::Vec3());
    m_scale = valueOf<ZQAttributePoint>(*this, "Scale 3D", cocos2d::Vec2(1.0f, 1.0f));
    m_color = valueOf<ZQAttributeColor>(*this, "Color", cocos2d::Color4F(255, 255, 255, 255));
    m_mode3D = valueOf<ZQAttributeBool>(*this, "3D Mode", true);
    m_billboard = valueOf<ZQAttributeBool>(*this, "Billboard", false);
    m_depthOrder = valueOf<ZQAttributeInt>(*this, "Depth Order", 0);
    // The members above must be filled first, as rebuild and attachObject place the object from
    // them.
    rebuild();
    ZQBaseAttribute* enabled = attribute("Enabled");
    // With a link on "Enabled" the component waits for a signal to arrive in onBool; without one
    // it starts right away.
    if (!enabled || enabled->links().empty()) setEnabled(true);
}

bool ZQComponentAnimation::essential2D() const {
    ZQEntityAssetCc* owner = entity();
    return owner && owner->screenScene() && owner->screenScene()->isEssential2D();
}

// Only moves the pointer. The node stays in the tree with its reference held, so an object
// replaced from within its own onFinished callback is not released while that callback runs.
void ZQComponentAnimation::retire() {
    if (!m_object) return;
    m_retiredObjects.push_back(m_object);
    m_object = nullptr;
}

void ZQComponentAnimation::rebuild() {
    retire();
    ZQEntityAssetCc* owner = entity();
    if (owner && m_animationModel && !m_animationModel->children().empty()) {
        m_object = ZQPAnimationObject::create(m_animationModel);
        // This reference belongs to the component and is given back when the retired list is
        // emptied.
        m_object->retain();
        m_object->setVisible(false);
        m_object->stop();
        m_object->setAdditiveBlending(valueOf<ZQAttributeBool>(*this, "Additive Blending", false));
        m_object->setRotation3D(m_rotation3D);
        m_object->setPosition3D(m_position3D * kUnits);
        m_object->setScaleX(m_scale.x);
        m_object->setScaleY(m_scale.y);
        m_object->setCameraMask(owner->getCameraMask(), true);
        // Needs the position set above: in 3D mode globalDepth answers with the object's own z.
        m_object->setGlobalZOrder(globalDepth());
        m_object->setColor(scaled(valueOf<ZQAttributeColor>(*this, "Color", cocos2d::Color4F(255, 255, 255, 255)),
                                  1.0f / 255.0f));
        m_object->onFinished = [this] {
            if (compound()) compound()->routeSignalBool(this, attribute("End"), true);
        };
        attachObject();
    }
    // Replays the current state on the new object, which was hidden and stopped above: it starts
    // playing if enabled and stays hidden otherwise.
    setEnabled(isEnabled());
}

// Puts the existing object under the parent its mode asks for. It serves the first placement as
// well as later mode changes, which therefore keep the object and its state.
void ZQComponentAnimation::attachObject() {
    ZQEntityAssetCc* owner = entity();
    if (!m_object || !owner) return;
    m_object->retain();
    if (cocos2d::Node* parent = m_object->getParent()) {
        // Without cleanup, so the object's running actions survive the move; the old wrapper is of
        // no more use and is removed with cleanup.
        m_object->removeFromParentAndCleanup(false);
        if (parent != owner) parent->removeFromParentAndCleanup(true);
    }
    const int zOrder = zqTruncateToInt(m_object->getPositionZ() * kUnits);
    if (!m_mode3D) {
        owner->addChild(m_object, m_depthOrder);
    } else if (m_billboard && !essential2D()) {
        // On an essentially 2D scene the billboard flag has no effect and the holder below is used
        // instead.
        cocos2d::BillBoard* billboard = cocos2d::BillBoard::create();
        billboard->addChild(m_object);
        // Set after addChild, because the mask is passed down to the children present at that
        // moment.
        billboard->setCameraMask(owner->getCameraMask(), true);
        owner->addChild(billboard, zOrder);
    } else {
        ZQSprite3D* holder = ZQSprite3D::create();
        holder->faceCullingKept = !(valueOf<ZQAttributeBool>(*this, "2 Sided", false) || essential2D());
        holder->cullingByCommands = true;
        holder->addChild(m_object);
        holder->setCameraMask(owner->getCameraMask(), true);
        holder->setLightMask(owner->screenScene() ? 1u : 2u);
        owner->addChild(holder, zOrder);
    }
    m_object->release();
}

void ZQComponentAnimation::set3DMode(bool mode3D) {
    if (mode3D == m_mode3D) return;
    m_mode3D = mode3D;
    attachObject();
}

void ZQComponentAnimation::setBillboardMode(bool billboard) {
    if (billboard == m_billboard) return;
    // In 2D mode the flag is only stored; it takes effect when set3DMode(true) places the object
    // again.
    m_billboard = billboard;
    if (m_mode3D) attachObject();
}

void ZQComponentAnimation::setAnimation(const std::shared_ptr<ZQModelAnimation>& model) {
    const bool visible = m_object ? m_object->isVisible() : true;
    m_animationModel = model;
    rebuild();
    // The replaced object's visibility wins over the one that rebuild has just derived from the
    // enabled state.
    if (m_object && m_animationModel) m_object->setVisible(visible);
}

void ZQComponentAnimation::setEnabled(bool enabled) {
    ZQComponent::setEnabled(enabled);
    if (!m_object) return;
    if (enabled) {
        m_object->play();
        m_object->setVisible(true);
    } else {
        // Turning off hides the object but does not stop it, and update still reaches it.
        m_object->setVisible(false);
    }
}

void ZQComponentAnimation::setDepth(int depth) {
    m_depthOrder = depth;
    // In 2D mode this orders the object among the entity's children; in 3D mode it counts only
    // inside the wrapper.
    if (m_object) m_object->setLocalZOrder(depth);
}

void ZQComponentAnimation::setColor(const cocos2d::Color4F& color) {
    m_color = color;
    if (m_object) m_object->setColor(scaled(color, 1.0f / 255.0f));
}

void ZQComponentAnimation::setPosition3D(const cocos2d::Vec3& position) {
    m_position3D = position;
    if (m_object) m_object->setPosition3D(position * kUnits);
}

void ZQComponentAnimation::setRotation3D(const cocos2d::Vec3& degrees) {
    m_rotation3D = degrees;
    if (m_object) m_object->setRotation3D(degrees);
}

void ZQComponentAnimation::setScale(const cocos2d::Vec2& scale) {
    m_scale = scale;
    if (m_object) {
        m_object->setScaleX(scale.x);
        m_object->setScaleY(scale.y);
    }
}

void ZQComponentAnimation::update(float dt) {
    ZQEntityAssetCc* owner = entity();
    // Old objects go before the current one advances. If that advance retires the object, it is
    // added after this loop has finished and lives until the next update.
    for (cocos2d::Node* node : m_retiredObjects) {
        cocos2d::Node* top = node->getParent() && node->getParent() != owner ? node->getParent() : node;
        top->removeFromParentAndCleanup(true);
        node->release();
    }
    m_retiredObjects.clear();
    if (m_object) m_object->update(dt);
}

float ZQComponentAnimation::setGlobalDepth(float depth) {
    if (m_object) m_object->setGlobalZOrder(depth);
    return ZQComponent::setGlobalDepth(depth);
}

float ZQComponentAnimation::globalDepth() const {
    if (!m_object) return std::numeric_limits<float>::max();
    if (m_mode3D) return m_object->getPositionZ();
    // The 2D depth comes from the component model, not from m_depthOrder, which setDepth changes.
    const auto* model = dynamic_cast<const ZQModelComponentAnimation*>(getModel().get());
    return model ? static_cast<float>(model->depthOrder()) : 0.0f;
}

void ZQComponentAnimation::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    if (!isAttributeNamed(port, "Enabled")) return;
    setEnabled(value);
    // Runs on each true signal, even if the component was already enabled.
    if (value && m_object) m_object->spawnLinkedAssets();
}

void ZQComponentAnimation::onVec3(ZQComponent*, ZQBaseAttribute* port, cocos2d::Vec3 value) {
    if (!m_object || !isAttributeNamed(port, "Rotation 3D")) return;
    m_rotation3D = value;
    m_object->setRotation3D(value);
}

cocos2d::AABB ZQComponentAnimation::partsBox() const {
    if (!m_object) return {};
    const cocos2d::Rect rect = m_object->getBoundingBox();
    return cocos2d::AABB(cocos2d::Vec3(rect.getMinX(), rect.getMinY(), 0.0f),
                         cocos2d::Vec3(rect.getMaxX(), rect.getMaxY(), 0.0f));
}

cocos2d::AABB ZQComponentAnimation::boxThrough(const cocos2d::Mat4& transform) const {
    cocos2d::AABB box = partsBox();
    // An empty box has its minimum above its maximum; transforming its corners would turn it into
    // a huge real box.
    if (box.isEmpty()) return box;
    box.transform(transform);
    return cocos2d::AABB(box._min / kUnits, box._max / kUnits);
}

cocos2d::OBB ZQComponentAnimation::obbThrough(const cocos2d::Mat4& transform) const {
    if (!m_object) return {};
    cocos2d::OBB box(partsBox());
    box.transform(transform);
    // Half sizes are axis times extent, so the axes alone carry the division. An axis of length 1
    // with extent 100 becomes 0.02 times 100, which is 2 units; dividing the extents as well would
    // shrink the box twice.
    box.set(box._center / kUnits, box._xAxis / kUnits, box._yAxis / kUnits, box._zAxis / kUnits, box._extents);
    return box;
}

cocos2d::AABB ZQComponentAnimation::localAabb() const {
    cocos2d::AABB box = partsBox();
    if (box.isEmpty()) return box;
    return cocos2d::AABB(box._min / kUnits, box._max / kUnits);
}

cocos2d::AABB ZQComponentAnimation::transformedAabb() const {
    return m_object ? boxThrough(m_object->getNodeToParentTransform()) : cocos2d::AABB();
}

cocos2d::AABB ZQComponentAnimation::worldAabb() const {
    return m_object ? boxThrough(m_object->getNodeToWorldTransform()) : cocos2d::AABB();
}

cocos2d::OBB ZQComponentAnimation::transformedObb() const {
    return m_object ? obbThrough(m_object->getNodeToParentTransform()) : cocos2d::OBB();
}

cocos2d::OBB ZQComponentAnimation::worldObb() const {
    return m_object ? obbThrough(m_object->getNodeToWorldTransform()) : cocos2d::OBB();
}
