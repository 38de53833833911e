// The 3D scene's entity factory and its books on the entities: which were created since
// the last step and wait to be attached, which are live, which show a tracked actor, and
// which must go at the end of a step.
#include <algorithm>

#include "common/ZQLog.h"
#include "engine/2d/Camera.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQEntityGroundCc.h"
#include "scene3d/ZQEntityLabelCc.h"
#include "scene3d/ZQEntityLevelPathCc.h"
#include "scene3d/ZQEntityLightSunCc.h"
#include "scene3d/ZQEntityPointSpotLightCc.h"
#include "scene3d/ZQEntityLinkerCc.h"
#include "scene3d/ZQNodeTransform.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQShadowmapPass.h"
#include "schema/ZQModelAssetActor.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelEntityGround.h"
#include "schema/ZQModelEntityLabel.h"
#include "schema/ZQModelEntityLinker.h"
#include "schema/ZQModelEntityPointLight.h"
#include "schema/ZQModelEntitySpotLight.h"
#include "schema/ZQModelLevelPath.h"
#include "schema/ZQModelLightSun.h"

namespace {

// The size of the shadow map.
constexpr int kShadowMapSize = 2048;

bool showsActor(const ZQModelEntityAsset& model) {
    const auto asset = model.asset();
    return asset && asset->classId() == ZQModelAssetActor::staticClassId();
}

// The first descendant of exactly class T, depth first, a child before its own children.
template <class T>
std::shared_ptr<ZQModel> firstDescendant(const ZQModel& model) {
    for (const auto& child : model.children()) {
        if (child->classId() == T::staticClassId()) return child;
        if (auto found = firstDescendant<T>(*child)) return found;
    }
    return nullptr;
}

// Whether scripts find the entity by the name: a placed asset by its asset's name, any
// other entity by its own model's. Compared in place: finding runs over every entity.
bool goesBy(const ZQEntityCc& entity, const std::string& name) {
    const ZQModel* model = entity.model().get();
    if (!model) return name.empty();
    if (model->classId() != ZQModelEntityAsset::staticClassId()) return model->name() == name;
    const auto asset = static_cast<const ZQModelEntityAsset*>(model)->asset();
    return asset ? asset->name() == name : name.empty();
}

// The node a new entity made for `parent` goes under. A level path carries the entities
// it places (ground, labels, lights, assets) on holders that stand on its track at each
// one's path position and turn with it; under any other parent the entity goes as it is.
cocos2d::Node* placedParent(cocos2d::Node* parent, const ZQModel& model) {
    auto* path = dynamic_cast<ZQEntityLevelPathCc*>(parent);
    if (!path) return parent;
    cocos2d::Node* holder = cocos2d::Node::create();
    holder->setTag(ZQScreenScene3D::kWrapperTag);
    float position = 0.0f;
    if (auto pathModel = ZQModelLevelPath::castFrom(path->model()))
        pathModel->childPosition(static_cast<unsigned>(model.id()), position);
    path->placeNodeOnPath(holder, position);
    path->addChild(holder);
    return holder;
}

}  // namespace

ZQEntityCc* ZQScreenScene3D::createEntityFromModel(const std::shared_ptr<ZQModel>& model, cocos2d::Node* parent,
                                                   int key, bool deferred) {
    if (!model) return nullptr;
    if (!parent) parent = this;
    if (auto cameraModel = ZQModelCamera::castFrom(model)) {
        if (m_camera) {
            moveCamera(parent);
            return m_camera;
        }
        m_camera = ZQEntityCameraCc::create(cameraModel, this);
        parent->addChild(m_camera);
        m_camera->removeCallbacks()[&m_camera] = [this](const ZQEntityCc*) { m_camera = nullptr; };
        m_entities.push_back(m_camera);
        for (const auto& child : model->children())
            if (ZQModelEntity::fromModel(child)) createEntityFromModel(child, m_camera->engineCamera(), 0, true);
        return m_camera;
    }
    if (ZQModelLightSun::castFrom(model)) return makeSun(model, parent, key);
    if (ZQEntityCc* drawn = makeDrawnEntity(model, parent, key, deferred)) return drawn;
    if (auto linkerModel = ZQModelEntityLinker::fromModel(model)) {
        // Live at once; it joins the graph with the entities it links, and is activated
        // after their components started.
        ZQEntityLinkerCc* linker = ZQEntityLinkerCc::create(linkerModel, this);
        linker->retain();
        m_pendingEntities.push_back({parent, linker, false});
        m_entities.push_back(linker);
        createEntityTree(model, linker, key);
        return linker;
    }
    if (!ZQModelEntityAsset::castFrom(model)) return nullptr;
    return makeCommonEntity(model, parent, key, deferred);
}

// One sun per scene: later requests get the first. It joins its parent at once, as the
// camera does, and is activated with the entities of the next step. The shadow-map pass
// comes with it, unless the scene is drawn flat. A sun can go (with the section or entity
// it hangs under, or removed by a script) and a later one come: the one pass then draws
// from the present sun's light camera, never from a gone one's. What a game hangs under
// its sun model is made under the sun, once, with the sun itself.
ZQEntityCc* ZQScreenScene3D::makeSun(const std::shared_ptr<ZQModel>& model, cocos2d::Node* parent, int key) {
    if (m_sun) return m_sun;
    m_sun = ZQEntityLightSunCc::create(ZQModelLightSun::castFrom(model), this);
    if (!m_sun) return nullptr;
    if (m_shadowPass) {
        m_shadowPass->setLightCamera(m_sun->lightCamera());
    } else if (!m_essential2D) {
        m_shadowPass = new ZQShadowmapPass(m_sun->lightCamera(), kShadowMapSize, kShadowMapSize, this);
        m_renderPasses.push_front(m_shadowPass);
    }
    m_sun->removeCallbacks()[&m_sun] = [this](const ZQEntityCc*) {
        m_sun = nullptr;
        if (m_shadowPass) m_shadowPass->setLightCamera(nullptr);
    };
    queue(parent, m_sun, false);
    createEntityTree(model, m_sun, key);
    return m_sun;
}

// Ground, lights and level paths.
ZQEntityCc* ZQScreenScene3D::makeDrawnEntity(const std::shared_ptr<ZQModel>& model, cocos2d::Node* parent, int key,
                                             bool deferred) {
    ZQEntityCc* entity = nullptr;
    if (auto ground = ZQModelEntityGround::castFrom(model)) {
        // One ground per scene, made by the first ground model found and left under the node
        // it was made for (the scene, for a ground anywhere in the scene's tree): unlike the
        // camera it does not follow its model's holder, so the floor stays put. Every later
        // request, its own model met again included, makes nothing.
        if (m_ground) return nullptr;
        m_ground = ZQEntityGroundCc::create(ground, this);
        if (!m_ground) return nullptr;
        m_ground->removeCallbacks()[&m_ground] = [this](const ZQEntityCc*) { m_ground = nullptr; };
        entity = m_ground;
    } else if (auto label = ZQModelEntityLabel::castFrom(model)) {
        entity = ZQEntityLabelCc::create(label, this);
    } else if (ZQModelEntityPointLight::castFrom(model) || ZQModelEntitySpotLight::castFrom(model)) {
        entity = ZQEntityLocalLightCc::create(ZQModelEntity::fromModel(model), this);
    } else if (auto pathModel = ZQModelLevelPath::castFrom(model)) {
        auto* path = ZQEntityLevelPathCc::create(pathModel, this);
        if (!path) return nullptr;
        path->setLevelSectionIndex(key);
        path->setGlobalZOrder(-pathModel->globalZ());
        // Its track and the holders it places on it are in world space: it hangs directly
        // under the scene, whatever node its section's entities go under. Its camera and
        // sun hang under it, not on the track.
        queue(this, path, deferred);
        createEntityTree(model, path, key);
        return path;
    }
    if (!entity) return nullptr;
    entity->setLevelSectionIndex(key);
    queue(placedParent(parent, *model), entity, deferred);
    createEntityTree(model, entity, key);
    return entity;
}

ZQEntityCc* ZQScreenScene3D::makeCommonEntity(const std::shared_ptr<ZQModel>& model, cocos2d::Node* parent, int key,
                                              bool deferred) {
    const auto entityModel = ZQModelEntityAsset::castFrom(model);
    ZQEntityAssetCc* entity = ZQEntityAssetCc::create(entityModel, this);
    if (!entity) return nullptr;
    entity->setPhysicsWorld(m_physicsWorld);
    if (showsActor(*entityModel)) {
        // Actors are global: they outlive the section that placed them.
        m_actors.push_back(entity);
        key = 0;
    }
    entity->setLevelSectionIndex(key);
    entity->setGlobalZOrder(-entityModel->globalZ());
    queue(placedParent(parent, *model), entity, deferred);
    createEntityTree(model, entity, key);
    return entity;
}

void ZQScreenScene3D::queue(cocos2d::Node* parent, ZQEntityCc* entity, bool deferred) {
    if (deferred) {
        entity->retain();
        m_pendingEntities.push_back({parent, entity, false});
        return;
    }
    parent->addChild(entity);
    // Gone before the next step: its entry goes with it.
    entity->removeCallbacks()[this] = [this](const ZQEntityCc* gone) {
        m_pendingEntities.erase(std::remove_if(m_pendingEntities.begin(), m_pendingEntities.end(),
                                               [gone](const Pending& entry) { return entry.entity == gone; }),
                                m_pendingEntities.end());
    };
    m_pendingEntities.push_back({parent, entity, true});
}

void ZQScreenScene3D::createEntityTree(const std::shared_ptr<ZQModel>& model, cocos2d::Node* parent, int key) {
    if (!model) return;
    if (auto sun = firstDescendant<ZQModelLightSun>(*model)) createEntityFromModel(sun, parent, key, true);
    if (auto camera = firstDescendant<ZQModelCamera>(*model)) createEntityFromModel(camera, parent, key, true);
    if (auto ground = firstDescendant<ZQModelEntityGround>(*model)) createEntityFromModel(ground, parent, key, true);
    for (const auto& child : model->children())
        if (ZQModelEntity::fromModel(child)) createEntityFromModel(child, parent, key, true);
}

ZQEntityCc* ZQScreenScene3D::createEntity(const std::shared_ptr<ZQModel>& assetModel, cocos2d::Node* parent,
                                          bool global) {
    auto asset = std::dynamic_pointer_cast<ZQModelAsset>(assetModel);
    if (!asset) return nullptr;
    auto model = ZQModelEntityAsset::create();
    model->setAsset(asset);
    int key = 0;
    if (!global) {
        if (auto* entity = dynamic_cast<ZQEntityCc*>(parent)) key = entity->levelSectionIndex();
        else if (m_scenePath && m_scenePath->containsSectorNode(parent)) key = m_scenePath->sectorKeyOfNode(parent);
        else if (m_scenePath) key = m_scenePath->currentSectorKey();
    }
    return createEntityFromModel(model, parent ? parent : this, key, false);
}

ZQEntityCc* ZQScreenScene3D::createEntityByName(const std::string& assetName, cocos2d::Node* parent, bool global) {
    ZQModelController* controller = ZQModelController::getInstance();
    for (const auto& model : controller->modelsOfType<ZQModelAssetUnitActor>())
        if (model->name() == assetName) return createEntity(model, parent, global);
    for (const auto& model : controller->modelsOfType<ZQModelAssetActor>())
        if (model->name() == assetName) return createEntity(model, parent, global);
    return nullptr;
}

ZQEntityCc* ZQScreenScene3D::cloneEntity(ZQEntityCc* source, cocos2d::Node* parent) {
    if (!source || !ZQModelEntityAsset::castFrom(source->model())) return nullptr;
    auto copy = ZQModelEntityAsset::create(*std::static_pointer_cast<ZQModelEntityAsset>(source->model()));
    ZQEntityCc* entity = createEntityFromModel(copy, parent ? parent : this, 0, true);
    if (!entity) return nullptr;
    cocos2d::Mat4 transform = source->getNodeToWorldTransform();
    if (parent) transform = parent->getNodeToWorldTransform().getInversed() * transform;
    applyLocalTransform(entity, transform);
    entity->setLocalZOrder(source->getLocalZOrder());
    return entity;
}

std::vector<ZQEntityCc*> ZQScreenScene3D::findEntities(const std::string& name) const {
    std::vector<ZQEntityCc*> found;
    for (ZQEntityCc* entity : m_entities)
        if (goesBy(*entity, name)) found.push_back(entity);
    return found;
}

bool ZQScreenScene3D::attach(const Pending& entry) {
    if (dynamic_cast<ZQEntityLinkerCc*>(entry.entity)) {
        addChild(entry.entity);
        entry.entity->release();
        return true;
    }
    if (entry.attached) {
        entry.entity->removeCallbacks().erase(this);
        // Taken out of the graph before its first step (its last reference may be an
        // autorelease that ends after this step): it never becomes live.
        if (!entry.entity->getParent()) return false;
    } else {
        // A linker component may already have taken it under its own entity.
        if (!entry.entity->getParent()) (entry.parent ? entry.parent : this)->addChild(entry.entity);
        entry.entity->release();
    }
    m_entities.push_back(entry.entity);
    return true;
}

void ZQScreenScene3D::attachPending() {
    // Entities made during this step's later work wait for the next step.
    m_attaching.clear();
    m_attaching.swap(m_pendingEntities);
    giveLinkersTheirEntities();
    m_attaching.erase(std::remove_if(m_attaching.begin(), m_attaching.end(),
                                     [this](const Pending& entry) { return !attach(entry); }),
                      m_attaching.end());
    for (const Pending& entry : m_attaching) {
        entry.entity->setCameraMask(kCameraMask, true);
        if (!dynamic_cast<ZQEntityLinkerCc*>(entry.entity)) entry.entity->activate();
    }
    // Joints need the bodies that the physics components make when they start.
    for (const Pending& entry : m_attaching)
        if (auto* asset = dynamic_cast<ZQEntityAssetCc*>(entry.entity)) asset->startComponents();
    for (const Pending& entry : m_attaching)
        if (dynamic_cast<ZQEntityLinkerCc*>(entry.entity)) entry.entity->activate();
    m_attaching.clear();
}

// A linker joins the entities of its model's "Entity A" and "Entity B" when they join the
// scene in the same step.
void ZQScreenScene3D::giveLinkersTheirEntities() {
    auto taken = [this](const std::shared_ptr<ZQModel>& model) -> ZQEntityCc* {
        if (!model) return nullptr;
        for (const Pending& entry : m_attaching)
            if (entry.entity->model() && entry.entity->model()->id() == model->id() &&
                !dynamic_cast<ZQEntityLinkerCc*>(entry.entity))
                return entry.entity;
        return nullptr;
    };
    for (const Pending& entry : m_attaching) {
        auto* linker = dynamic_cast<ZQEntityLinkerCc*>(entry.entity);
        const auto model = linker ? ZQModelEntityLinker::fromModel(linker->model()) : nullptr;
        if (!model) continue;
        ZQEntityCc* a = taken(model->entityA());
        ZQEntityCc* b = taken(model->entityB());
        if (!a || !b) continue;
        linker->setEntities(a, b);
        a->addLinkedEntity(b);
        b->addLinkedEntity(a);
    }
}

void ZQScreenScene3D::activatePending(ZQEntityAssetCc* entity) {
    auto found = std::find_if(m_pendingEntities.begin(), m_pendingEntities.end(),
                              [entity](const Pending& entry) { return entry.entity == entity; });
    if (found == m_pendingEntities.end()) return;
    const Pending entry = *found;
    m_pendingEntities.erase(found);
    if (!attach(entry)) return;
    entity->setCameraMask(kCameraMask, true);
    entity->activate();
    entity->startComponents();
}

void ZQScreenScene3D::updateEntities() {
    const cocos2d::Camera* view = m_camera ? m_camera->engineCamera() : nullptr;
    std::set<int> stillReleased;
    std::vector<ZQEntityCc*> marked;
    // Over a snapshot: an entity's update may create entities (they queue) or ask for
    // removals (marks), never take one out of the list.
    m_updating.assign(m_entities.begin(), m_entities.end());
    for (ZQEntityCc* entity : m_updating) {
        entity->update(kStep);
        // The scene draws and follows with its camera every step, and scripts keep it: it
        // lasts as long as the scene, whatever removal is asked of it.
        if (entity == m_camera) continue;
        if (m_releasedSections.count(entity->levelSectionIndex())) {
            const cocos2d::Node* parent = entity->getParent();
            if (parent && (parent->getTag() == kWrapperTag || dynamic_cast<const ZQEntityAssetCc*>(parent))) continue;
            if (!entity->isRemoved() && entity->isVisibleInFrustum(view)) stillReleased.insert(entity->levelSectionIndex());
            else marked.push_back(entity);
        } else if (entity->isRemoved()) {
            marked.push_back(entity);
        }
    }
    m_releasedSections.swap(stillReleased);
    // An entity below another marked one goes with it.
    auto coveredByAncestor = [&marked](const ZQEntityCc* entity) {
        for (const cocos2d::Node* up = entity->getParent(); up; up = up->getParent())
            if (std::find(marked.begin(), marked.end(), up) != marked.end()) return true;
        return false;
    };
    std::vector<ZQEntityCc*> removing;
    for (ZQEntityCc* entity : marked)
        if (!coveredByAncestor(entity)) removing.push_back(entity);
    for (ZQEntityCc* entity : removing) removeEntityTree(entity, true);
}

// The scene's one camera goes under whichever entity's model holds a camera model, as that
// entity is made. Its own placement is kept as it is: the follow behaviour places it in its
// new holder's frame.
void ZQScreenScene3D::moveCamera(cocos2d::Node* parent) { m_camera->hangUnder(parent); }

bool ZQScreenScene3D::holdsCamera(const cocos2d::Node* node) const {
    if (!m_camera) return false;
    for (const cocos2d::Node* up = m_camera->getParent(); up; up = up->getParent())
        if (up == node) return true;
    return false;
}

void ZQScreenScene3D::removeEntityTree(cocos2d::Node* node, bool detach) {
    // A tree that took the camera in, at any depth (a dropped section's entity or level
    // path, an entity a script removed), hands it back to the scene before it goes: the
    // camera lasts as long as the scene, and stays where it stood in the world, following
    // from then on in the frame it followed in (otherwise it would jump to its place
    // relative to the scene's origin, at once or at its next follow step).
    if (detach && holdsCamera(node)) m_camera->hangUnderKeepingWorld(this);
    auto actor = std::find(m_actors.begin(), m_actors.end(), node);
    if (actor != m_actors.end()) m_actors.erase(actor);
    for (cocos2d::Node* child : node->getChildren()) removeEntityTree(child, false);
    if (auto* entity = dynamic_cast<ZQEntityCc*>(node)) m_entities.remove(entity);
    if (detach) node->removeFromParentAndCleanup(true);
}
