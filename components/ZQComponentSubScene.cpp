/*
 * Builds a sprite with a tree of entities from the "Scene" attribute and drives both. attach
 * builds the tree hidden, init activates the entities, start starts their components, and
 * setEnabled shows and resumes the sprite. Later calls walk a flat list of the entities, filled
 * parent before child. Clips run as actions on the sprite and are tracked in a second list
 * together with their models, from which update drops those that are done.
 */
#include "components/ZQComponentSubScene.h"

#include <limits>

#include "common/ZQTruncateToInt.h"
#include "components/ZQComponentAnimation3D.h"
#include "components/ZQComponentValues.h"
#include "engine/3d/Skeleton3D.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeVector3D.h"
#include "scene3d/ZQAnimate3D.h"
#include "scene3d/ZQAnimation3D.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQAttributeSubScene.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelKeyframeAnimation.h"
#include "schema/ZQModelSkeleton.h"
#include "schema/ZQModelSubScene.h"

namespace zq_sub_scene {

// Scales the "Position" attribute to scene units: a value of 2 places the sprite at 100.
constexpr float kUnits = 50.0f;
constexpr float kDepthStep = 0.0001f;
// Entity trees come from game data; deeper ones are cut off.
constexpr int kMaxEntityDepth = 64;

}  // namespace zq_sub_scene

ZQComponentSubScene::ZQComponentSubScene() { createJsObject(ZQJsClassId::kSubScene, this); }

ZQComponentSubScene::~ZQComponentSubScene() {
    // Each tracked action carries a reference taken in playAnimation, which is given back here.
    for (Running& running : m_running) running.second->release();
    m_running.clear();
    // The list holds plain pointers; the entities are owned by their parents in the node tree.
    m_entities.clear();
    // The sprite stays with its parent, the entity.
    if (m_sprite) m_sprite->release();
}

void ZQComponentSubScene::attach(ZQCompound* compound) {
    ZQComponent::attach(compound);
    buildSubScene();
}

void ZQComponentSubScene::buildSubScene() {
    const auto* sceneAttribute = dynamic_cast<const ZQAttributeSubScene*>(attribute("Scene"));
    const auto sceneModel = sceneAttribute ? sceneAttribute->value() : nullptr;
    ZQEntityAssetCc* owner = entity();
    const auto rootModel = sceneModel ? sceneModel->firstChildOfType<ZQModelEntityAsset>() : nullptr;
    // The sprite test makes a second attach keep the sub-scene already built. A missing scene,
    // owner or root entity leaves the component without a sprite, which the other methods allow
    // for.
    if (!sceneModel || !owner || !rootModel || m_sprite) return;

    m_sprite = ZQSprite3D::create();
    m_sprite->retain();
    m_rootEntity = buildEntity(rootModel, m_sprite, owner->screenScene(), 0);
    m_sprite->bindSkeleton(sceneModel->skeleton());
    m_sprite->setLightMask(owner->screenScene() ? 1u : 2u);
    // The flag passes the mask on to the children, so the entity tree has to be in place before
    // this call.
    m_sprite->setCameraMask(owner->getCameraMask(), true);
    // Hidden until setEnabled(true), which comes from start or from a signal.
    m_sprite->setVisible(false);
    const cocos2d::Vec3 position = zqComponentValue<ZQAttributeVector3D>(*this, "Position", cocos2d::Vec3());
    m_sprite->setPosition3D(position * zq_sub_scene::kUnits);
    m_sprite->setRotationQuat(
        quaternionFromRotationAngles(zqComponentValue<ZQAttributeVector3D>(*this, "Rotation", cocos2d::Vec3())));
    const cocos2d::Vec3 scale = zqComponentValue<ZQAttributeVector3D>(*this, "Scale", cocos2d::Vec3(1, 1, 1));
    m_sprite->setScaleX(scale.x);
    m_sprite->setScaleY(scale.y);
    m_sprite->setScaleZ(scale.z);
    // Draw order among the owner's children follows depth, cut to a whole number: a "Position" z
    // of 1.03 gives 51.5 and so order 51.
    m_sprite->setLocalZOrder(zqTruncateToInt(m_sprite->getPositionZ()));
    owner->addChild(m_sprite);
}

// Builds the entity and then its children, depth first. The order of m_entities comes from here: a
// parent stands before its whole subtree, and setGlobalDepth relies on that order for its steps.
ZQEntityAssetCc* ZQComponentSubScene::buildEntity(const std::shared_ptr<ZQModelEntityAsset>& model,
                                                  cocos2d::Node* parent, ZQScreenScene3D* scene, int depth) {
    // The root has depth 0, so depth 64 is still built and depth 65 is not.
    if (!model || depth > zq_sub_scene::kMaxEntityDepth) return nullptr;
    ZQEntityAssetCc* built = ZQEntityAssetCc::create(model, scene);
    if (!built) return nullptr;
    parent->addChild(built);
    m_entities.push_back(built);
    // The result is ignored: a child that can't be built loses its own subtree, while its siblings
    // are still built.
    for (const auto& child : model->childrenOfType<ZQModelEntityAsset>()) buildEntity(child, built, scene, depth + 1);
    return built;
}

void ZQComponentSubScene::init() {
    for (ZQEntityAssetCc* built : m_entities) built->activate();
}

void ZQComponentSubScene::start() {
    for (ZQEntityAssetCc* built : m_entities) built->startComponents();
    const ZQBaseAttribute* enabled = attribute("Enabled");
    // An "Enabled" input with links waits for its signal instead, so the stored value counts only
    // when nothing is connected.
    if (zqComponentValue<ZQAttributeBool>(*this, "Enabled", false) && enabled && enabled->links().empty())
        setEnabled(true);
}

void ZQComponentSubScene::setEnabled(bool enabled) {
    ZQComponent::setEnabled(enabled);
    if (!m_sprite) return;
    // Hiding alone would let the clips run on; pausing the sprite as well holds its actions until
    // it is shown again.
    m_sprite->setVisible(enabled);
    if (enabled)
        m_sprite->resume();
    else
        m_sprite->pause();
}

void ZQComponentSubScene::applySceneShadows(bool enabled) {
    for (ZQEntityAssetCc* built : m_entities) built->setShadowsEnabled(enabled);
}

void ZQComponentSubScene::onBool(ZQComponent*, ZQBaseAttribute* port, bool value) {
    if (isAttributeNamed(port, "Enabled")) setEnabled(value);
}

void ZQComponentSubScene::update(float dt) {
    if (m_sprite) {
        // The sprite goes first and the entities follow in list order, so a parent is updated
        // before its children.
        m_sprite->update(dt);
        for (ZQEntityAssetCc* built : m_entities) built->update(dt);
    }
    // Walking from the back keeps the indexes still to be visited valid when an entry is erased.
    for (size_t i = m_running.size(); i-- > 0;) {
        if (!m_running[i].second->isDone()) continue;
        m_running[i].second->release();
        m_running.erase(m_running.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

float ZQComponentSubScene::setGlobalDepth(float depth) {
    ZQComponent::setGlobalDepth(depth);
    float z = depth;
    for (ZQEntityAssetCc* built : m_entities) {
        // Small rising steps keep a fixed order among the entities: at depth 5 the first gets
        // 5.0001 and the second 5.0002. The caller gets back the depth it passed in, without these
        // steps.
        z += zq_sub_scene::kDepthStep;
        built->setGlobalZOrder(z);
    }
    return depth;
}

float ZQComponentSubScene::globalDepth() const {
    // Without a sprite the answer is the largest float, not 0, which would be a real depth.
    return m_sprite ? m_sprite->getPositionZ() : std::numeric_limits<float>::max();
}

// Clips are matched by the identity of their model, not by content. The result points into
// m_running, so it must not be kept across a call that adds or removes an entry.
const ZQComponentSubScene::Running* ZQComponentSubScene::find(
    const std::shared_ptr<ZQModelKeyframeAnimation>& model) const {
    for (const Running& running : m_running)
        if (running.first == model) return &running;
    return nullptr;
}

cocos2d::Action* ZQComponentSubScene::playAnimation(const std::shared_ptr<ZQModelKeyframeAnimation>& model,
                                                    bool looped) {
    if (!m_sprite || !model) return nullptr;
    if (const Running* running = find(model)) {
        // An action has to be stopped before it can be run again; the reference held in m_running
        // keeps it alive in between. The looped argument has no effect here, as the existing
        // action is reused.
        m_sprite->stopAction(running->second);
        m_sprite->runAction(running->second);
        return running->second;
    }
    ZQAnimation3D* animation = ZQAnimation3D::create(model, m_sprite->getSkeleton() != nullptr);
    cocos2d::Action* action = ZQAnimate3D::create(animation);
    if (!action) return nullptr;
    if (looped) {
        action = ZQAnimateForever::create(static_cast<cocos2d::Animate3D*>(action));
        if (!action) return nullptr;
    }
    // The action manager drops its reference when an action ends; this one keeps the pointer valid
    // until update or stopAnimation removes the entry.
    action->retain();
    // No running clip is asked to fade out over more time than it has left.
    for (const Running& running : m_running) {
        const cocos2d::Animate3D* animate = zqAnimateOf(running.second);
        if (!animate) continue;
        // With a duration of 2 s and 1.9 s elapsed, 0.1 s remain, so a fade of 0.3 s is cut to 0.1
        // s. The fade time is a static shared by all Animate3D actions, so the shorter value stays
        // until it is set again.
        const float remaining = animate->getDuration() - animate->getElapsed();
        if (cocos2d::Animate3D::_transTime > remaining && remaining >= 0.0f) cocos2d::Animate3D::_transTime = remaining;
    }
    // Runs after the fade time is settled, because Animate3D reads it when it starts.
    m_sprite->runAction(action);
    m_running.emplace_back(model, action);
    return action;
}

void ZQComponentSubScene::stopAnimation(const std::shared_ptr<ZQModelKeyframeAnimation>& model) {
    for (auto it = m_running.begin(); it != m_running.end(); ++it) {
        if (it->first != model) continue;
        if (m_sprite) m_sprite->stopAction(it->second);
        it->second->release();
        m_running.erase(it);
        // Erasing has invalidated the iterator. One match is enough, since playAnimation keeps a
        // single entry per model.
        return;
    }
}

bool ZQComponentSubScene::isAnimationPlaying(const std::shared_ptr<ZQModelKeyframeAnimation>& model) const {
    // A clip that has ended still counts as playing until the next update removes it.
    return find(model) != nullptr;
}

std::vector<std::shared_ptr<ZQModelKeyframeAnimation>> ZQComponentSubScene::animations() const {
    std::vector<std::shared_ptr<ZQModelKeyframeAnimation>> models;
    for (const Running& running : m_running) models.push_back(running.first);
    return models;
}

// Returns 0 for a clip that is not tracked, the same as for one whose speed is set to 0.
float ZQComponentSubScene::animationSpeed(const std::shared_ptr<ZQModelKeyframeAnimation>& model) const {
    const Running* running = find(model);
    const cocos2d::Animate3D* animate = running ? zqAnimateOf(running->second) : nullptr;
    return animate ? animate->getSpeed() : 0.0f;
}

void ZQComponentSubScene::setAnimationSpeed(const std::shared_ptr<ZQModelKeyframeAnimation>& model, float speed) {
    const Running* running = find(model);
    if (cocos2d::Animate3D* animate = running ? zqAnimateOf(running->second) : nullptr) animate->setSpeed(speed);
}

float ZQComponentSubScene::animationTimeElapsed(const std::shared_ptr<ZQModelKeyframeAnimation>& model) const {
    const Running* running = find(model);
    const cocos2d::Animate3D* animate = running ? zqAnimateOf(running->second) : nullptr;
    // The -1 tells a clip that is not tracked from one that has just started at 0.
    return animate ? animate->getElapsed() : -1.0f;
}

// The value is the shared fade time, not one of this clip's own; the model only decides whether it
// is reported or 0.
float ZQComponentSubScene::animationTransitionTime(const std::shared_ptr<ZQModelKeyframeAnimation>& model) const {
    return find(model) ? cocos2d::Animate3D::_transTime : 0.0f;
}

void ZQComponentSubScene::setAnimationTransitionTime(const std::shared_ptr<ZQModelKeyframeAnimation>& model,
                                                     float seconds) {
    // Negative times are ignored, and the new value applies to clips started later on any sprite.
    if (find(model) && seconds >= 0.0f) cocos2d::Animate3D::_transTime = seconds;
}

void ZQComponentSubScene::jointValue(const std::string& bone, cocos2d::Vec3* translation, cocos2d::Quaternion* rotation,
                                     cocos2d::Vec3* scale, float* weight) const {
    *scale = cocos2d::Vec3::ZERO;
    const cocos2d::Skeleton3D* skeleton = m_sprite ? m_sprite->getSkeleton() : nullptr;
    const cocos2d::Bone3D* joint = skeleton ? skeleton->getBoneByName(bone) : nullptr;
    // For an unknown bone the scale comes back as zero, while translation, rotation and weight
    // keep what the caller had put in them.
    if (!joint) return;
    float t[3], r[4], s[3];
    joint->getAnimationValue(t, r, s, weight);
    *translation = {t[0], t[1], t[2]};
    *rotation = {r[0], r[1], r[2], r[3]};
    *scale = {s[0], s[1], s[2]};
}

void ZQComponentSubScene::setJointValue(const std::string& bone, const cocos2d::Vec3& translation,
                                        const cocos2d::Quaternion& rotation, const cocos2d::Vec3& scale, float weight) {
    cocos2d::Skeleton3D* skeleton = m_sprite ? m_sprite->getSkeleton() : nullptr;
    cocos2d::Bone3D* joint = skeleton ? skeleton->getBoneByName(bone) : nullptr;
    if (!joint) return;
    const float t[3] = {translation.x, translation.y, translation.z};
    const float r[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
    const float s[3] = {scale.x, scale.y, scale.z};
    // The component passes itself as the tag of these values, which tells them apart from those
    // other sources give the bone.
    joint->setAnimationValue(t, r, s, this, weight, cocos2d::Bone3D::BlendMode::Replace);
}

void ZQComponentSubScene::attachEntity(const std::string& bone, ZQEntityCc* moved) {
    if (!m_sprite || !moved) return;
    cocos2d::Node* node = m_sprite->getAttachNode(bone);
    if (!node) return;
    // Removing the entity from its parent could drop the last reference, so one is held until the
    // new parent has its own.
    moved->retain();
    moved->removeFromParent();
    node->addChild(moved);
    // Applied after the move so that the mask reaches the attach node and all below it, the entity
    // included.
    node->setCameraMask(moved->getCameraMask(), true);
    moved->release();
}

// Collected anew on each call, so components added or removed since the last one are taken into
// account.
std::vector<ZQComponentAnimation3D*> ZQComponentSubScene::meshComponents() const {
    std::vector<ZQComponentAnimation3D*> meshes;
    for (ZQEntityAssetCc* built : m_entities)
        for (ZQComponent* component : built->components())
            if (auto* mesh = dynamic_cast<ZQComponentAnimation3D*>(component)) meshes.push_back(mesh);
    return meshes;
}

void ZQComponentSubScene::setColor(const cocos2d::Color4F& color) {
    for (ZQComponentAnimation3D* mesh : meshComponents()) mesh->setColor(color);
}
