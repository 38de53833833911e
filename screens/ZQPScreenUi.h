#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scene3d/ZQJsObject.h"
#include "screens/ZQPScreen.h"
#include "script/ZQJsUiScreen.h"

namespace cocos2d {
class Scene;
}  // namespace cocos2d
class ZQEntityAssetCc;
class ZQEntityCameraCc;
class ZQEntityLightSunCc;

// The screen of every UI screen model: menus, heads-up displays, screens laid over a 3D
// scene, and the loading screen. It binds its buttons' action keys to its operations
// (back, exit, reset, window mode, ...; unclaimed buttons follow their link after the
// closing animation), shows the "Default.png" splash and polls the end of loading while
// it is the loading screen, and draws through an orthographic camera entity of its own
// (camera flag 4) so that the design area sits centred in the window. 3D entity assets
// stand on it beside the 2D objects: one for each entity-proxy object of its model, and
// those that scripts create by asset name; each follows its object's keyframe animation
// and leaves the screen once it is marked removed.
class ZQBaseAttribute;

class ZQPScreenUi : public ZQPScreen, public ZQJsObject, public ZQJsUiScreen {
public:
    static constexpr unsigned short kUiCameraMask = 4;
    // The engine object's reference count, not the script holder's letting go.
    using cocos2d::Ref::release;

    // A screen of the model; null model: the screen finds its model by the navigator's
    // current screen key in init. Autoreleased.
    static ZQPScreenUi* create(std::shared_ptr<ZQModelScreen> model);
    // A new scene holding a new UI screen (tag 0) without a model; null when init fails.
    static cocos2d::Scene* createScene(bool loadingMode);

    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    // A button's link: over a game field, the field's navigation by the button's name;
    // else a world the link (or this screen's node, through a port of the button's name)
    // leads to, entered through the navigator; else a model the screen runner opens.
    void followButtonLink(const std::shared_ptr<ZQModelObjectButton>& model) override;
    bool canFollowButtonLink(const std::shared_ptr<ZQModelObjectButton>& model) const override;

    // The loading screen: the splash, and the loading hand-over polled every frame.
    void setLoadingMode(bool loadingMode);
    bool isLoadingMode() const { return m_loadingMode; }
    // Buttons and key input (the input controller's) on or off.
    void setInputEnabled(bool enabled);
    bool isInputEnabled() const { return m_inputEnabled; }
    // Opens the model once the closing animation has played; ignored while closing, and
    // for a model the screen runner does not open.
    // A screen opened that way over a running 3D scene pauses it (mode 0) or resumes it
    // (mode 1); mode 2 leaves it.
    void runAfterExitAnimation(const std::shared_ptr<ZQModel>& model, int pauseMode);
    void refreshUnlockCharacterButton();
    // Back key: after the closing animation, the previous screen; ignored without one.
    void keyBackClicked();
    void reshow();

    // The screen's "Ui" object, made when a script host runs; null without one.
    JSObject* scriptObject();
    // The script class "Ui" reaches the screen through these.
    std::vector<cocos2d::Node*> findObjects(const std::string& name) const override { return ZQPScreen::findObjects(name); }
    bool playBackgroundMusic() override { return ZQPScreen::playBackgroundMusic(); }
    void stopBackgroundMusic() override { ZQPScreen::stopBackgroundMusic(); }

    // The screen's camera entity; the screen runner adds it to the host scene before the
    // screen.
    cocos2d::Node* camera() const;
    ZQEntityCc* cameraEntity() const override;
    // A new entity proxy showing the actor asset of that name (unit actors first, then UI
    // actors), started and standing under `parent` (the UI layer when null) at its depth;
    // it joins the screen's objects at the next update. Null when no actor has the name.
    ZQEntityAssetCc* createEntityByName(const std::string& name, cocos2d::Node* parent);
    ZQEntityCc* createEntity(const std::string& name, cocos2d::Node* parent) override;

private:
    explicit ZQPScreenUi(std::shared_ptr<ZQModelScreen> model);
    ~ZQPScreenUi() override;

    void createCamera();
    // The sun of the entities shown on the screen (light flag 2, which their meshes take).
    void createSunLight();
    // Entities made since the last update join the objects; those marked removed leave.
    void updateEntities();
    void addInvisibleSprite();
    void bindActions();
    void bindWindowModeButtons();
    // A deferred action that only makes sense in some states: when `possible` is false
    // the press does nothing, and the screen does not enter its closing phase for it.
    void bindDeferred(const std::string& action, const std::function<bool(ZQPObjectButton*)>& possible,
                      const std::function<void(ZQPObjectButton*)>& effect);
    // The confirmation's answer: anything but 0 resets the player's progress.
    void onResetConfirmed(int answer);
    // The first "kUnlockCharacter" button unlocks a random affordable character; it shows
    // only while one can be bought.
    void bindUnlockCharacterButton();
    void onUnlockCharacterButton();
    void setWindowMode(bool fullscreen);
    ZQBaseAttribute* worldPortOf(const std::shared_ptr<ZQModelObjectButton>& model) const;
    bool enterWorldOf(const std::shared_ptr<ZQModelObjectButton>& model);

    bool m_loadingMode = false;
    ZQPObjectButton* m_gameServicesButton = nullptr;
    ZQPObjectButton* m_windowedButton = nullptr;
    ZQPObjectButton* m_fullscreenButton = nullptr;
    ZQEntityCameraCc* m_uiCamera = nullptr;
    std::vector<cocos2d::Node*> m_createdEntities;
    ZQEntityLightSunCc* m_sunLight = nullptr;
    bool m_inputEnabled = true;
};
