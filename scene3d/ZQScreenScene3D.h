#pragma once

#include <deque>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQJsObject.h"

class ZQBaseRenderPass;
class ZQDiscreteDynamicsWorld;
class ZQEntityAssetCc;
class ZQEntityCameraCc;
class ZQEntityCc;
class ZQEntityGroundCc;
class ZQEntityLightSunCc;
class ZQModel;
class ZQShadowmapPass;
class ZQModelScene;
class ZQScenePath;
class ZQScenePhysics;

namespace cocos2d {
class Camera;
class Renderer;
}

// The screen that runs one 3D world, built from one scene model. The screen runner
// creates it, puts it in a host scene and calls init; from then on it advances by exactly
// 1/60 s every frame, whatever the frame time: new entities join, the scene's and the
// entities' components run, the level path moves on and streams level sections in and
// out, and the physics world steps. It can be paused (nothing but drawing runs), restarted
// (its model opened again at the next frame) and ended by game over. UI screens are shown
// over it (tag 666), each with its own camera.
//
// It owns its components (the compound part) and render passes; entities, the camera and
// the path are engine nodes under it, held by plain pointers while they are its
// descendants. Entities made during a step are attached, activated and started at the
// start of the next one. Scripts see it as "Scene". Main thread only.
class ZQScreenScene3D : public cocos2d::Layer, public ZQCompound, public ZQJsObject {
public:
    static constexpr int kUiScreenTag = 666;
    static constexpr int kWrapperTag = 456;
    static constexpr float kStep = 1.0f / 60.0f;
    // Everything the scene draws carries the scene camera's flag.
    static constexpr unsigned short kCameraMask = 2;

    explicit ZQScreenScene3D(const std::shared_ptr<ZQModel>& sceneModel);
    ~ZQScreenScene3D() override;
    using cocos2d::Layer::release;

    bool init() override;
    // One fixed step; dt is ignored.
    void update(float dt) override;
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;

    // ---- the scene ----
    const std::shared_ptr<ZQModelScene>& sceneModel() const { return m_model; }
    ZQEntityCameraCc* camera() const { return m_camera; }
    ZQScenePath* scenePath() const { return m_scenePath; }
    ZQDiscreteDynamicsWorld* physicsWorld() const { return m_physicsWorld; }
    ZQScenePhysics* physics() const { return m_physics; }
    ZQBaseRenderPass* currentRenderPass() const { return m_currentRenderPass; }
    // Front to back: the shadow-map pass (with a sun), the forward pass, others added.
    const std::deque<ZQBaseRenderPass*>& renderPasses() const { return m_renderPasses; }
    // Takes ownership; drawn after the passes already there.
    void addRenderPass(ZQBaseRenderPass* pass) { m_renderPasses.push_back(pass); }
    ZQEntityLightSunCc* sun() const { return m_sun; }
    // The scene's one ground: the first ground model found makes it, under the node it was
    // found for (the scene, for the scene's tree), whatever entity model holds it; other
    // ground models make nothing.
    ZQEntityGroundCc* ground() const { return m_ground; }
    ZQShadowmapPass* shadowPass() const { return m_shadowPass; }
    // The scene camera's position in world space (scene units).
    cocos2d::Vec3 eyePosition() const;
    // Both "Essential Mode" and "2D Mode": drawn in global-z order without depth.
    bool isEssential2D() const { return m_essential2D; }

    void setPaused(bool paused);
    bool isPaused() const override { return m_paused; }
    void restart() { m_restartRequested = true; }
    void gameOver(bool flag);
    bool isGameOver() const { return m_gameOverFlag; }
    // Every entity asset, live or waiting to join, switches its meshes' receiving of shadows
    // (each mesh keeps its own setting for when they come back); while off, the shadow map
    // is neither drawn nor refitted.
    void setShadowsEnabled(bool enabled);
    bool shadowsEnabled() const { return m_shadowsEnabled; }
    void setSpeed(float speed) { m_pathSpeed = speed; }
    float speed() const { return m_pathSpeed; }
    void setBackgroundColor(const cocos2d::Color4F& color);
    const cocos2d::Color4F& backgroundColor() const { return m_clearColor; }

    // The world point (physics units) on the screen; the screen point on the path's plane,
    // in physics units.
    cocos2d::Vec2 worldToScreen(const cocos2d::Vec3& point) const;
    cocos2d::Vec3 screenToWorld(const cocos2d::Vec2& point) const;
    // Entity assets whose visual boxes the segment meets, in entity order (not sorted).
    std::vector<std::pair<ZQEntityCc*, cocos2d::Vec3>> rayTest(const cocos2d::Vec3& from, const cocos2d::Vec3& to) const;

    // Activates the current UI screen's button of that name (action "kNoAction", else
    // "kBackButton").
    void pushNavigation(const std::string& buttonName);
    // Shows a UI screen over the scene in the host scene, replacing the one shown; showing
    // again, while paused, a screen shown during play ends the pause.
    void showUiScreen(cocos2d::Node* screen, cocos2d::Node* screenCamera, const std::shared_ptr<ZQModel>& screenModel);
    void addLevel(const std::string& name, bool queue);

    // ---- entities ----
    // The runtime entity of an entity model (the scene's one camera re-parented, or null
    // for classes not made). Deferred: joins `parent` at the next step; else at once.
    ZQEntityCc* createEntityFromModel(const std::shared_ptr<ZQModel>& model, cocos2d::Node* parent, int key,
                                      bool deferred);
    // The sun, camera and ground of the tree first, then every direct entity child.
    void createEntityTree(const std::shared_ptr<ZQModel>& model, cocos2d::Node* parent, int key);
    ZQEntityCc* createEntity(const std::shared_ptr<ZQModel>& assetModel, cocos2d::Node* parent, bool global);
    ZQEntityCc* createEntityByName(const std::string& assetName, cocos2d::Node* parent, bool global);
    ZQEntityCc* cloneEntity(ZQEntityCc* source, cocos2d::Node* parent);
    std::vector<ZQEntityCc*> findEntities(const std::string& name) const;
    void activatePending(ZQEntityAssetCc* entity);
    void removeEntityTree(cocos2d::Node* node, bool detach);
    void releaseSection(int key) { m_releasedSections.insert(key); }

    const std::list<ZQEntityCc*>& entities() const { return m_entities; }
    const std::vector<ZQEntityCc*>& actors() const { return m_actors; }
    size_t pendingCount() const { return m_pendingEntities.size(); }
    const std::set<int>& releasedSections() const { return m_releasedSections; }

    ZQJsObject* ownerScriptObject() const override { return const_cast<ZQScreenScene3D*>(this); }

private:
    struct Pending {
        cocos2d::Node* parent;
        ZQEntityCc* entity;
        bool attached;
    };

    void scoreBookkeeping();
    void setupPhysics();
    void teardownPhysics();
    void createDefaultCamera();
    void openUiScreen();
    void addCameraDummy();
    void queue(cocos2d::Node* parent, ZQEntityCc* entity, bool deferred);
    void moveCamera(cocos2d::Node* parent);
    // Whether the camera hangs somewhere below the node.
    bool holdsCamera(const cocos2d::Node* node) const;
    ZQEntityCc* makeSun(const std::shared_ptr<ZQModel>& model, cocos2d::Node* parent, int key);
    ZQEntityCc* makeDrawnEntity(const std::shared_ptr<ZQModel>& model, cocos2d::Node* parent, int key, bool deferred);
    ZQEntityCc* makeCommonEntity(const std::shared_ptr<ZQModel>& model, cocos2d::Node* parent, int key, bool deferred);
    void attachPending();
    void giveLinkersTheirEntities();
    // False for an entry that cannot become live.
    bool attach(const Pending& entry);
    void updateEntities();
    void stepPath();

    std::shared_ptr<ZQModelScene> m_model;
    ZQDiscreteDynamicsWorld* m_physicsWorld = nullptr;
    // The world and what it is built on; made by init before any entity.
    ZQScenePhysics* m_physics = nullptr;
    ZQEntityCameraCc* m_camera = nullptr;
    std::vector<ZQEntityCc*> m_actors;
    std::vector<Pending> m_pendingEntities;
    // Reused by each step's attachment walk.
    std::vector<Pending> m_attaching;
    std::list<ZQEntityCc*> m_entities;
    // Reused by each step's entity walk.
    std::vector<ZQEntityCc*> m_updating;
    std::set<int> m_releasedSections;
    ZQScenePath* m_scenePath = nullptr;
    std::deque<ZQBaseRenderPass*> m_renderPasses;
    ZQBaseRenderPass* m_currentRenderPass = nullptr;
    ZQEntityLightSunCc* m_sun = nullptr;
    ZQEntityGroundCc* m_ground = nullptr;
    ZQShadowmapPass* m_shadowPass = nullptr;
    cocos2d::Color4F m_clearColor;
    bool m_shadowsEnabled = true;
    float m_pathSpeed = 0.0f;
    bool m_gameOverFlag = false;
    bool m_paused = false;
    bool m_restartRequested = false;
    bool m_firstFrame = false;
    bool m_essential2D = false;
    std::set<std::shared_ptr<ZQModel>> m_hudScreens;
    cocos2d::Node* m_shownUiCamera = nullptr;
};
