#pragma once

#include <memory>
#include <string>

#include "screens/ZQPScreen.h"

namespace cocos2d {
class Camera;
class DirectionLight;
class Scene;
}  // namespace cocos2d

// The screen of every UI screen model: menus, heads-up displays, screens laid over a 3D
// scene, and the loading screen. It binds its buttons' action keys to its operations
// (back, exit, reset, window mode, ...; unclaimed buttons follow their link after the
// closing animation), shows the "Default.png" splash and polls the end of loading while
// it is the loading screen, and draws through an orthographic camera of its own (camera
// flag 4) so that the design area sits centred in the window.
class ZQPScreenUi : public ZQPScreen {
public:
    static constexpr unsigned short kUiCameraMask = 4;

    // A screen of the model; null model: the screen finds its model by the navigator's
    // current screen key in init. Autoreleased.
    static ZQPScreenUi* create(std::shared_ptr<ZQModelScreen> model);
    // A new scene holding a new UI screen (tag 0) without a model; null when init fails.
    static cocos2d::Scene* createScene(bool loadingMode);

    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    void followButtonLink(const std::shared_ptr<ZQModelObjectButton>& model) override;
    // A link to a model the screen runner opens.
    bool canFollowButtonLink(const std::shared_ptr<ZQModelObjectButton>& model) const override;

    // The loading screen: the splash, and the loading hand-over polled every frame.
    void setLoadingMode(bool loadingMode);
    bool isLoadingMode() const { return m_loadingMode; }
    // Buttons and key input on or off.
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

    // The screen's camera; the screen runner adds it to the host scene before the screen.
    cocos2d::Camera* camera() const { return m_uiCamera; }

private:
    explicit ZQPScreenUi(std::shared_ptr<ZQModelScreen> model);
    ~ZQPScreenUi() override;

    void createCamera();
    void createSunLight();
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

    bool m_loadingMode = false;
    ZQPObjectButton* m_gameServicesButton = nullptr;
    ZQPObjectButton* m_windowedButton = nullptr;
    ZQPObjectButton* m_fullscreenButton = nullptr;
    cocos2d::Camera* m_uiCamera = nullptr;
    cocos2d::DirectionLight* m_sunLight = nullptr;
    bool m_inputEnabled = true;
};
