#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "game2d/ZQPGameField.h"
#include "game2d/physics/ZQBox2DWorld.h"
#include "screens/ZQPScreen.h"

namespace cocos2d {
class Sprite;
}
class b2Body;
class b2Contact;
class GLESDebugDraw;
class ZQModelGeneralSettings;
class ZQModelLevelSection;
class ZQModelLinker;
class ZQModelObject;
class ZQModelObjectAssetPowerup;
class ZQModelScreenScene;
class ZQPContactListener;
class ZQPInputController;
class ZQPObjectAsset;
class ZQPObjectAssetMirror;
class ZQPObjectBackgroundLayer;
class ZQPScreenUi;
class ZQGameFieldSettings;

// The screen on which a 2D game is played: one world turned into a running field with a
// Box2D world, a camera node that holds every runtime object, level sections that stream
// in ahead of the characters, a UI screen laid over the field (the HUD, pause and game-over
// screens), and the frame that ties input, camera, physics, objects, effects and game over
// together. The navigator builds it when a world becomes current; the running field is the
// tag-0 layer of the running scene.
//
// Every frame that is neither paused nor over runs exactly one Box2D step of the world's
// time warp x 1/60 s and one fixed step of 1/60 s, whatever the frame took: a slow machine
// plays slower, never with bigger steps. Object creation for new sections is spread at 20
// models a frame.
//
// The operations are split by concern over several files: lifecycle and frame here;
// sections and the creation queue (ZQPScreenSceneSections.cpp); the spawn queue and
// linkers (ZQPScreenSceneSpawns.cpp); the destroy area, flash, shake, magnet and progress
// (ZQPScreenSceneEffects.cpp); reset, restarts, checkpoints, lives and game over
// (ZQPScreenSceneRestart.cpp); keys, pause and the overlay (ZQPScreenSceneOverlay.cpp).
class ZQPScreenScene : public ZQPScreen, public ZQPGameField {
public:
    // Restart request bits: rewind the world's checkpoint and this run's scores; rebuild the
    // screen history and leave the pause.
    static constexpr int kRewindRequest = 2;
    static constexpr int kRebuildRequest = 4;
    static constexpr int kOverlayZOrder = 10000;
    // At most this many object models are handled per call of the creation queue.
    static constexpr int kCreationBatch = 20;
    static constexpr float kFixedStep = 1.0f / 60.0f;

    // A new field for the navigator's current world; null when its init fails.
    static ZQPScreenScene* create();
    // A new scene holding a new field (tag 0); null when the field cannot be made.
    static cocos2d::Scene* createScene();

    bool init() override;
    // Reset, then the first character's lives are refilled.
    void onEnter() override;
    void onExit() override;
    // Draws the field (once more per mirror).
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;
    void update(float dt) override;
    // The fixed step, always 1/60 s.
    virtual void fixedUpdate(float dt);

    // Screen operations.
    void pressHighlightedButton() override;
    void moveHighlight(int direction) override;
    bool shouldShowBanner() override;
    void activatePowerup(const std::shared_ptr<ZQModelAssetPowerup>& powerup, bool inFront) override;
    // A world button's link: the connection of the button's name from the current world.
    void onButtonActivated(ZQPObjectButton* sender) override;
    // Follows the connection of the model's name from the current world; the scene the
    // navigator builds for it replaces this one.
    void openModel(const std::shared_ptr<ZQModel>& model);
    std::shared_ptr<ZQModelScreen> findScreenModel(const std::string& key) override;
    // Navigation inside a world is the field's own: a plain button of the overlay leads by
    // its name to the UI screen connected to that port of the current screen (which becomes
    // the overlay), else to a world connected to it. A button whose name leads nowhere but
    // whose own link leads to a 3D scene (a pause screen's way back to a menu shown over
    // one) leaves the world for that scene. False when the button leads nowhere.
    bool followOverlayButton(const std::shared_ptr<ZQModelObjectButton>& model);
    // The same for any port of the current screen (an event observer's).
    bool followOverlayPort(const std::string& portName);
    bool canFollowOverlayButton(const std::shared_ptr<ZQModelObjectButton>& model) const;
    // The 3D scene the button's own link leads to, when its name leads nowhere in the world.
    std::shared_ptr<ZQModel> sceneOutsideWorld(const std::shared_ptr<ZQModelObjectButton>& model) const;

    // ZQPGameField.
    b2World* world() const override { return m_world; }
    ZQPGameFieldCamera* cameraNode() const override { return m_cameraNode; }
    cocos2d::Node* rootNode() const override { return m_rootNode; }
    const std::shared_ptr<ZQBaseModelScreenScene>& worldModel() const override { return m_worldModel; }
    void setFlash(float seconds) override;
    void setShake(float seconds) override;
    void setMagnetActive(bool active) override { m_magnetActive = active; }
    void destroyEnemiesOnScreen() override;
    void saveCheckpoint(const cocos2d::Vec2& position, int sectionId, int modelId) override;
    void requestRestart(int bits) override;
    void activateNextCheckpoint() override;
    void finishLevel() override;
    ZQPObjectAssetPowerup* findActivePowerup(const std::string& typeName,
                                             const ZQPObjectAssetPowerup* excluded) const override;
    void addSpawnedObject(ZQPObject* object, cocos2d::Node* spawner) override;
    void removeMirror(ZQPObject* mirror) override;

    // Leaving the pause: ads, animations and the field's sounds come back; the UI shows.
    void resumeGame();
    // The "kPauseButton" action (no sender: the application going to the background):
    // opens the overlay of the button's port ("Pause") and pauses.
    void pause(cocos2d::Ref* sender);
    using cocos2d::Node::pause;
    void applyPauseChange(bool pause);
    // The "kRestartButton" action.
    void restart(cocos2d::Ref* sender);
    void handleRestartRequest(int bits);
    void setGameOver(bool over);
    void clearPlayScores();
    void reset();
    void navigateBack(cocos2d::Ref* sender);
    void rebuildOverlayScreen();
    void keyPressed(int keyCode);
    void keyReleased(int keyCode);
    void keyBackClicked();
    void jumpToScreen(const std::string& portName, bool pause, bool rewind, int keepProgress) override;
    int playScreenCount(const std::string& name) const { return static_cast<int>(m_playScreenNames.count(name)); }

    // Level sections and objects.
    std::vector<int> eligibleSections(float distance, bool respectCooldown) const;
    void tickSectionCooldowns();
    std::shared_ptr<ZQModelLevelSection> nextLevelSection(float distance);
    float addLevelSection(const std::shared_ptr<ZQModelLevelSection>& section, float distance);
    void startFirstSection();
    bool updateObjectCreationQueue();
    ZQPObjectAsset* createObjectFromModel(const std::shared_ptr<ZQModelObject>& model, int sectionId,
                                          const cocos2d::Vec2& offset, bool onlyDestinationCharacters);
    void createInitSectionCharacters(int sectionId);
    // Spawn requests, processed after the next physics step.
    void queueSpawn(ZQPObject* object, cocos2d::Node* parent, const cocos2d::Vec2& position, float rotation) override;
    void processSpawnQueue();
    ZQPObjectAsset* createSpawnedObject(const std::shared_ptr<ZQModelObject>& model, cocos2d::Node* parent,
                                        const cocos2d::Vec2& position, float rotation);
    // Removes the object when it lies beyond the back or side edge of the widened screen.
    void checkDestroyArea(ZQPObject* object);
    void endPowerups(cocos2d::Node* node);
    // The world's visible background layers, in model order, on the camera node.
    void createBackgroundLayers();
    // Each layer's tiles scroll by the camera's movement while the layer follows the camera.
    void scrollBackgroundLayers(float dt);
    const std::vector<ZQPObjectAssetMirror*>& mirrors() const { return m_mirrors; }
    const std::vector<ZQPObjectBackgroundLayer*>& backgroundLayers() const { return m_backgroundLayers; }
    void pauseAnimationObjects(cocos2d::Node* node, bool pause);

    // State, for the screens over the field and for tests.
    ZQPScreenUi* overlayScreen() const { return m_overlayScreen; }
    bool isPaused() const { return m_paused; }
    bool isGameOver() const { return m_gameOver; }
    bool isMagnetActive() const { return m_magnetActive; }
    int pendingRestartRequest() const { return m_pendingRestartRequest; }
    float nextSectionDistance() const { return m_nextSectionDistance; }
    float progressReach() const { return m_progressReach; }
    size_t creationQueueSize() const { return m_creationQueue.size(); }
    size_t spawnQueueSize() const { return m_spawnQueue.size(); }
    float smoothedLag() const { return m_smoothedLag; }
    float gameOverDelay() const { return m_gameOverDelay; }
    float flashTime() const { return m_flashTime; }
    float shakeTime() const { return m_shakeTime; }
    cocos2d::Sprite* flashLayer() const { return m_flashLayer; }
    ZQPInputController* inputController() const { return m_inputController; }
    // The screen-edge walls: a static body of the camera with one fixture per blocking edge.
    b2Body* walls() const { return m_walls; }

protected:
    // A field of the given screen model; init builds its world. Without init it plays
    // nothing (screens laid over a field in tests).
    explicit ZQPScreenScene(std::shared_ptr<ZQModelScreen> model = nullptr);
    ~ZQPScreenScene() override;

private:
    // A level section whose objects are being created, 20 a frame.
    struct SectionRecord {
        cocos2d::Vec2 origin;  // direction of play x the distance it was placed at
        int nextIndex = 0;
        std::shared_ptr<ZQModelLevelSection> section;
        std::vector<cocos2d::Node*> createdObjects;  // retained
    };
    // An object to build again after the next physics step (a teleport's hand-over).
    struct SpawnRequest {
        ZQPObject* object;  // retained
        float linearDamping;
        cocos2d::Vec2 velocity;  // metres per second
        cocos2d::Node* parent;
        cocos2d::Vec2 position;
        float rotation;
    };

    // The edges of the destroy area in the camera node's space, kept while the thresholds,
    // the direction of play, the window and the camera stay as they were.
    struct DestroyArea {
        bool known = false;
        float back = 0.0f, sides = 0.0f, angle = 0.0f;
        cocos2d::Size window;
        cocos2d::Vec2 camera;
        bool tested[3] = {false, false, false};  // side, back, side
        cocos2d::Vec2 q[4];                       // the corners the tested edges run between
        cocos2d::Vec2 across[3];                  // unit direction across each edge
        // Changes each time the edges are worked out, across every field: an object kept
        // under one stamp with a box is kept again under it with the same box.
        uint64_t stamp = 0;
    };
    const DestroyArea& destroyArea();
    // Whether the kept edges still hang on the thresholds, the direction of play and the
    // camera as they are now (the window aside).
    bool destroyAreaHoldsButForTheWindow() const;
    // The same during the field's walk over its objects, which begins with destroyArea():
    // the window stays as it was then (only the main loop's events resize it), so only what
    // the objects' updates may change (the settings, the camera) is compared again.
    const DestroyArea& destroyAreaDuringWalk();
    // checkDestroyArea during that walk.
    void checkDestroyAreaDuringWalk(ZQPObject* object);
    void testDestroyArea(ZQPObject* object, const DestroyArea& area);

    // Sections.
    void placeSectionObject(SectionRecord& record, const std::shared_ptr<ZQModelObject>& model);
    void finishSectionRecord(SectionRecord& record);
    void applyLinker(const std::shared_ptr<ZQModelLinker>& linker, ZQPObject* a, ZQPObject* b, bool logMotor);
    cocos2d::Node* placeWorldButton(const std::shared_ptr<ZQModelObject>& model);
    void drainCreationQueue(const char* logLine);
    void streamSections();
    // Frame steps.
    void stepEffects(float dt);
    void countProgress();
    void pullPowerups();
    void placeWalls();
    void stepGameSpeed();
    // Game over and restarts.
    void startDying(float dt);
    // One frame of the field: the screen, restart requests, then (unless paused or over)
    // input, camera, one world step and the objects.
    void runFrame(float dt);
    void restoreCheckpoint(int destinationId);
    void refillPowerups();
    void rewindWorldScores();
    void setOverlayInput(bool enabled);
    void attachOverlay(ZQPScreenUi* overlay);
    void detachOverlay();
    bool isTakenCheckpoint(const std::shared_ptr<ZQModelObject>& model, int sectionId, const cocos2d::Vec2& offset) const;
    float selectedCharacterGameOverDelay() const;
    std::set<int> m_refusedSections;
    DestroyArea m_destroyArea;

    ZQPGameFieldCamera* m_cameraNode = nullptr;
    std::shared_ptr<ZQModelGeneralSettings> m_generalSettings;
    ZQGameFieldSettings* m_settings = nullptr;
    ZQBox2DWorld* m_world = nullptr;
    ZQPContactListener* m_contactListener = nullptr;
    GLESDebugDraw* m_debugDraw = nullptr;
    b2Body* m_walls = nullptr;
    ZQPInputController* m_inputController = nullptr;
    std::shared_ptr<ZQBaseModelScreenScene> m_worldModel;
    std::vector<std::shared_ptr<ZQModelLevelSection>> m_levelSections;
    float m_nextSectionDistance = 0.0f;
    float m_progressReach = 0.0f;
    ZQPScreenUi* m_overlayScreen = nullptr;
    bool m_paused = false;
    bool m_gameOver = false;
    bool m_magnetActive = false;
    int m_pendingRestartRequest = 0;
    float m_speedDecay = 0.0f;
    float m_gameOverDelay = 1.0f;
    float m_shakeTime = 0.0f;
    float m_flashTime = 0.0f;
    float m_flashDuration = 0.0f;
    cocos2d::Sprite* m_flashLayer = nullptr;
    float m_smoothedLag = 0.0f;
    std::vector<SpawnRequest> m_spawnQueue;
    std::vector<SectionRecord> m_creationQueue;
    std::set<std::string> m_playScreenNames;
    float m_lastProgress;
    cocos2d::Node* m_rootNode = nullptr;
    std::vector<ZQPObjectAssetMirror*> m_mirrors;  // on the camera node, which holds them
    std::vector<ZQPObjectBackgroundLayer*> m_backgroundLayers;  // likewise
};
