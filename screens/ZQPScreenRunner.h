#pragma once

#include <memory>
#include <vector>

#include "engine/base/Ref.h"

class ZQModel;
class ZQModelScreen;
class ZQPScreenUi;
class ZQScreenScene3D;

// Opens the models the game's flow leads to and keeps what is on screen: at most one 3D
// scene, at most one UI screen (over the 3D scene when there is one), and the stack of
// screen models opened since the last 3D scene, for going back. A replaced screen is
// released at the next frame, never inside the call that replaced it, so a screen can
// replace itself from its own button handler. Main thread only.
class ZQPScreenRunner : public cocos2d::Ref {
public:
    // Made on first use, with a per-frame callback that releases retired screens.
    static ZQPScreenRunner* getInstance();

    // Exactly a 3D scene model: shows it. Exactly a screen model: pushes it and shows it.
    // A node of the node graph: what its run opens. Anything else (start screens and
    // game-world screens included), or nothing: empty, and nothing changes.
    std::shared_ptr<ZQModel> openModel(const std::shared_ptr<ZQModel>& model);
    // Whether openModel takes the model at all (a node may still open nothing when run).
    static bool canOpen(const std::shared_ptr<ZQModel>& model);
    void showScreen(const std::shared_ptr<ZQModelScreen>& model);
    // Back to the previous screen model of the stack; nothing with fewer than two.
    void back();
    bool canGoBack() const { return m_modelStack.size() >= 2; }
    // The launch's loading screen, of the start screen model; nothing when a screen or
    // scene is already current.
    void showLoadingScreen();
    void showScene3D(const std::shared_ptr<ZQModel>& sceneModel);

    ZQScreenScene3D* scene3D() const { return m_scene3D; }
    ZQPScreenUi* uiScreen() const { return m_uiScreen; }
    const std::vector<std::shared_ptr<ZQModel>>& modelStack() const { return m_modelStack; }
    size_t pendingReleases() const { return m_releaseList.size(); }

    // A 2D world is about to take the window: the screen, the 3D scene and the stack shown
    // so far step aside, so that nothing counts them as running any more (scores, scripts,
    // the pause button) while the world is built. Once the world stands they are retired
    // (released at the next frame); a world that could not be built gives them back as
    // they were, still on the window and answering.
    void leaveForWorld();
    void finishLeavingForWorld();
    void returnFromRefusedWorld();
    // Releases every screen and forgets the stack (end of the program, tests).
    void reset();

private:
    ZQPScreenRunner() = default;
    void releaseRetired(float dt);
    void retire(cocos2d::Node* screen);

    // What is shown, or was shown before a world that is being built.
    struct Shown {
        ZQScreenScene3D* scene3D = nullptr;
        ZQPScreenUi* uiScreen = nullptr;
        std::vector<std::shared_ptr<ZQModel>> modelStack;
    };

    ZQScreenScene3D* m_scene3D = nullptr;
    ZQPScreenUi* m_uiScreen = nullptr;
    std::vector<std::shared_ptr<ZQModel>> m_modelStack;
    Shown m_setAside;
    std::vector<cocos2d::Ref*> m_releaseList;
};
