/*
 * Turns an asset's component models into one scene node and keeps that node placed, animated,
 * layered and measurable. Construction builds the components through the compound base; after that
 * each update runs the node's keyframes, then the components, then the 2D object's animation. That
 * last step works by offsets: it reads where the node stands, takes away what the animation put
 * there and adds the animation's new share, so movement from other sources survives. Bounds and
 * ray tests start from the boxes of the animation components and carry them through the node
 * placements.
 */
#include "scene3d/ZQEntityAssetCc.h"

#include <algorithm>
#include <limits>
#include <new>

#include "scene3d/ZQComponent.h"
#include "scene3d/ZQSceneShadowReceiver.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelObjectEntityProxy.h"

namespace {

// Compares exact class ids, so a model of a derived class does not match. A component without a
// model matches nothing.
bool hasModelClass(const ZQComponent* component, unsigned classId) {
    const auto& model = component->getModel();
    return model && model->classId() == classId;
}

// The two component kinds whose boxes count for bounds and ray hits; the others take no part in
// either.
bool isVisual(const ZQComponent* component) {
    return hasModelClass(component, ZQModelComponentAnimation3D::staticClassId()) ||
           hasModelClass(component, ZQModelComponentAnimation::staticClassId());
}

// The scene fills two fields: once as itself and once, converted to its ZQCompound base, as the
// compound asked about pausing. Both are null on a 2D screen.
ZQCompound::Owner ownerFor(ZQEntityAssetCc* entity, ZQScreenScene3D* scene,
                           const std::shared_ptr<ZQModelEntityAsset>& model) {
    return ZQCompound::Owner{scene, scene, entity, model};
}

std::shared_ptr<ZQModel> assetOf(const std::shared_ptr<ZQModelEntityAsset>& model) {
    return model ? std::static_pointer_cast<ZQModel>(model->asset()) : nullptr;
}

}  // namespace

// The compound base has built its components before m_model3DComponents exists, and its
// constructor cannot reach this class's overrides, so the list is filled here by a scan. Later
// arrivals enter it through addComponentByType.
ZQEntityAssetCc::ZQEntityAssetCc(const std::shared_ptr<ZQModelEntityAsset>& model, ZQScreenScene3D* scene)
    : ZQEntityCc(model, scene), ZQCompound(assetOf(model), ownerFor(this, scene, model)) {
    for (ZQComponent* component : components())
        if (hasModelClass(component, ZQModelComponentAnimation3D::staticClassId())) m_model3DComponents.push_back(component);
    // The qualified call gives the asset, while plain model() gives the entity-asset model; the
    // node takes the asset's name.
    if (ZQCompound::model()) setName(ZQCompound::model()->name());
    createJsObject(ZQJsClassId::kEntity, static_cast<ZQEntityCc*>(this));
}

ZQEntityAssetCc::~ZQEntityAssetCc() = default;

// The result is autoreleased, so the caller must retain it or add it to a parent to keep it. Null
// when the allocation fails.
ZQEntityAssetCc* ZQEntityAssetCc::create(const std::shared_ptr<ZQModelEntityAsset>& model, ZQScreenScene3D* scene) {
    auto* entity = new (std::nothrow) ZQEntityAssetCc(model, scene);
    if (entity) entity->autorelease();
    return entity;
}

// The remembered values start as animation 0 at time 0, the same values the node is given, so the
// first step writes only what has changed since then. Without an object the entity has a null
// model and no object animation.
ZQEntityAssetCc* ZQEntityAssetCc::createForObject(const std::shared_ptr<ZQModelObjectEntityProxy>& object,
                                                  ZQScreenScene3D* scene) {
    ZQEntityAssetCc* entity = create(object ? object->entityAsset() : nullptr, scene);
    if (!entity || !object) return entity;
    entity->m_objectModel = object;
    entity->m_lastObjectPosition = object->positionAt(0.0f, 0);
    entity->m_lastObjectRotation = object->rotationAt(0.0f, 0);
    entity->m_lastObjectScale = object->scaleAt(0.0f, 0);
    entity->setPosition(entity->m_lastObjectPosition);
    entity->setRotation(entity->m_lastObjectRotation);
    entity->setScaleX(entity->m_lastObjectScale.x);
    entity->setScaleY(entity->m_lastObjectScale.y);
    entity->setLocalZOrder(object->zDepth());
    return entity;
}

// The unchecked cast holds because the constructor accepts no other model type; a null model stays
// null.
std::shared_ptr<ZQModelEntityAsset> ZQEntityAssetCc::entityAssetModel() const {
    return std::static_pointer_cast<ZQModelEntityAsset>(model());
}

void ZQEntityAssetCc::activate() { initComponents(); }

// The object animation comes last so that its offsets already include what the keyframes and
// components did to the node in this step.
void ZQEntityAssetCc::update(float dt) {
    ZQEntityCc::update(dt);
    updateComponents(dt);
    if (m_objectModel) stepObjectAnimation(dt);
}

// What remains of the node's placement without the animation's share at the current time. With x
// at 130 and a delta of 30 the offset is 100; when the delta becomes 35, the node goes to 135.
// Needs m_objectModel, which both callers check.
ZQEntityAssetCc::ObjectOffsets ZQEntityAssetCc::objectOffsets() const {
    const float t = m_objectAnimationTime;
    const int id = static_cast<int>(m_objectAnimationId);
    return {getPosition() - m_objectModel->positionAnimationDelta(t, id),
            getRotation() - m_objectModel->rotationAnimationDelta(t, id),
            cocos2d::Vec2(getScaleX(), getScaleY()) - m_objectModel->scaleAnimationDelta(t, id)};
}

// Writes all three values without comparing, as a switch of animation needs; the per-frame step
// writes just those that changed.
void ZQEntityAssetCc::placeObject(const ObjectOffsets& offsets, float time, unsigned animationId) {
    const int id = static_cast<int>(animationId);
    setPosition(offsets.position + m_objectModel->positionAnimationDelta(time, id));
    setRotation(m_objectModel->rotationAnimationDelta(time, id) + offsets.rotation);
    const cocos2d::Vec2 scale = m_objectModel->scaleAnimationDelta(time, id) + offsets.scale;
    setScaleX(scale.x);
    setScaleY(scale.y);
}

// The node moves only while the animation changes a value: whatever else moved it stays
// as an offset.
void ZQEntityAssetCc::stepObjectAnimation(float dt) {
    // Must be taken before the time advances. Taken after, the new delta would be subtracted and
    // added back, and the node would stand still.
    const ObjectOffsets offsets = objectOffsets();
    m_objectAnimationTime += dt;
    const float t = m_objectAnimationTime;
    const int id = static_cast<int>(m_objectAnimationId);
    const cocos2d::Vec2 position = m_objectModel->positionAt(t, id);
    // Compares the animation with its own last value, not with the node, so a node moved by
    // something else is not pulled back while the animation rests.
    if (position != m_lastObjectPosition) {
        m_lastObjectPosition = position;
        setPosition(offsets.position + m_objectModel->positionAnimationDelta(t, id));
    }
    const float rotation = m_objectModel->rotationAt(t, id);
    if (rotation != m_lastObjectRotation) {
        m_lastObjectRotation = rotation;
        setRotation(m_objectModel->rotationAnimationDelta(t, id) + offsets.rotation);
    }
    const cocos2d::Vec2 scale = m_objectModel->scaleAt(t, id);
    if (scale != m_lastObjectScale) {
        m_lastObjectScale = scale;
        const cocos2d::Vec2 applied = m_objectModel->scaleAnimationDelta(t, id) + offsets.scale;
        setScaleX(applied.x);
        setScaleY(applied.y);
    }
}

// The offsets are measured under the old animation and time, then the node is placed at the start
// of the new one. Changing the id first would subtract the wrong delta and make the node jump.
void ZQEntityAssetCc::setObjectAnimation(unsigned animationId) {
    if (!m_objectModel) return;
    const ObjectOffsets offsets = objectOffsets();
    m_objectAnimationId = animationId;
    m_objectAnimationTime = 0.0f;
    placeObject(offsets, 0.0f, animationId);
}

bool ZQEntityAssetCc::actsOnGlobalZ() const { return !screenScene() || screenScene()->isEssential2D(); }

void ZQEntityAssetCc::setGlobalZOrder(float z) {
    if (!actsOnGlobalZ()) return;
    ZQEntityCc::setGlobalZOrder(z);
    // Sorts a copy, so the compound's own order, which it uses for starting components, stays as
    // it is.
    std::vector<ZQComponent*> ordered = components();
    std::sort(ordered.begin(), ordered.end(),
              [](const ZQComponent* a, const ZQComponent* b) { return a->globalDepth() < b->globalDepth(); });
    float depth = z;
    // Each component starts 0.0001 above the depth the previous one returned, not above z. With z
    // at 5 the first gets 5.0001, and one that returns a higher depth pushes up those after it.
    for (ZQComponent* component : ordered) depth = component->setGlobalDepth(depth + 0.0001f);
}

ZQComponent* ZQEntityAssetCc::addComponentByType(const std::string& typeName, const std::string& name) {
    ZQComponent* component = ZQCompound::addComponentByType(typeName, name);
    if (!component) return nullptr;
    component->setGlobalDepth(getGlobalZOrder());
    if (hasModelClass(component, ZQModelComponentAnimation3D::staticClassId())) m_model3DComponents.push_back(component);
    return component;
}

// Leaves the 3D list at once, although the compound deletes the component at its next update;
// otherwise the list would keep a dangling pointer.
void ZQEntityAssetCc::removeComponent(ZQComponent* component) {
    if (component && hasModelClass(component, ZQModelComponentAnimation3D::staticClassId()))
        m_model3DComponents.remove(component);
    ZQCompound::removeComponent(component);
}

void ZQEntityAssetCc::setShadowsEnabled(bool enabled) {
    for (ZQComponent* component : components())
        if (auto* receiver = dynamic_cast<ZQSceneShadowReceiver*>(component)) receiver->applySceneShadows(enabled);
}

void ZQEntityAssetCc::forceInit() {
    if (screenScene()) screenScene()->activatePending(this);
}

// The order makes a point scale first, then rotate, then move. Only the translation is converted:
// at 50 scene units per script unit, a node at x 100 moves the box by 2.
cocos2d::Mat4 ZQEntityAssetCc::placementOf(const cocos2d::Node* node) {
    cocos2d::Mat4 matrix;
    cocos2d::Mat4::createTranslation(node->getPosition3D() / kSceneUnitsPerUnit, &matrix);
    matrix.rotate(node->getRotationQuat());
    matrix.scale(node->getScaleX(), node->getScaleY(), node->getScaleZ());
    return matrix;
}

cocos2d::AABB ZQEntityAssetCc::localAABB() const {
    cocos2d::AABB box;
    for (const ZQComponent* component : components())
        if (isVisual(component)) box.merge(component->transformedAabb());
    return box;
}

cocos2d::AABB ZQEntityAssetCc::transformedAABB() const {
    cocos2d::AABB box = localAABB();
    // An empty box holds inverted extremes, and transforming its corners would turn it into a huge
    // box that looks filled.
    if (!box.isEmpty()) box.transform(placementOf(this));
    return box;
}

// Keeps the node's rotation instead of boxing it again along the axes: a 2 by 2 box turned 45
// degrees stays 2 wide here, but becomes about 2.83 wide in transformedAABB.
cocos2d::OBB ZQEntityAssetCc::transformedOBB() const {
    cocos2d::OBB box(localAABB());
    box.transform(placementOf(this));
    return box;
}

cocos2d::AABB ZQEntityAssetCc::worldAABB() const {
    cocos2d::AABB box = transformedAABB();
    if (box.isEmpty()) return box;
    // Goes from the nearest ancestor outwards. The box is realigned to the axes at each step, so
    // rotated ancestors can make it grow; worldOBB avoids that.
    for (const cocos2d::Node* node = getParent(); node; node = node->getParent()) box.transform(placementOf(node));
    return box;
}

cocos2d::OBB ZQEntityAssetCc::worldOBB() const {
    cocos2d::OBB box = transformedOBB();
    for (const cocos2d::Node* node = getParent(); node; node = node->getParent()) box.transform(placementOf(node));
    return box;
}

// Tests each visual component's box rather than their union, so a ray through a gap between two
// components misses. The distance pointer may be null.
bool ZQEntityAssetCc::intersectsRay(const cocos2d::Ray& ray, float* distance) const {
    bool hit = false;
    float nearest = std::numeric_limits<float>::max();
    for (const ZQComponent* component : components()) {
        if (!isVisual(component)) continue;
        const cocos2d::AABB box = component->worldAabb();
        float at = 0.0f;
        if (box.isEmpty() || !ray.intersects(box, &at)) continue;
        hit = true;
        nearest = std::min(nearest, at);
    }
    if (distance) *distance = nearest;
    return hit;
}
