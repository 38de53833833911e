#pragma once

#include <memory>

#include "engine/2d/Layer.h"
#include "scene3d/ZQCompound.h"
#include "script/ZQJsObject.h"

class ZQModel;
class ZQPScreenUi;

// STAND-IN for the 3D scene screen, which a later issue brings. It has the operations the
// screen runner and the UI screen call: it shows UI screens over itself (tag 666), keeps a
// paused flag, holds the scene's script object ("Scene") and runs the scene's own
// components (the compound part): built with the screen, initialised, then the screen
// connected to the scene's "UI" port opens, then they start, and each frame they advance
// by 1/60 s unless the scene is paused. It builds and draws no 3D world: its init logs
// that.
class ZQScreenScene3D : public cocos2d::Layer, public ZQCompound, public ZQJsObject {
public:
    static constexpr int kUiScreenTag = 666;
    static constexpr float kStep = 1.0f / 60.0f;

    explicit ZQScreenScene3D(std::shared_ptr<ZQModel> sceneModel);

    bool init() override;
    void update(float dt) override;
    // Replaces the UI screen shown over the scene (and its camera) in the host scene.
    void showUiScreen(ZQPScreenUi* screen);
    void setPaused(bool paused) { m_paused = paused; }
    bool isPaused() const override { return m_paused; }
    ZQJsObject* ownerScriptObject() const override { return const_cast<ZQScreenScene3D*>(this); }
    void restart() {}

    const std::shared_ptr<ZQModel>& sceneModel() const { return m_sceneModel; }

private:
    void openUiScreen();

    std::shared_ptr<ZQModel> m_sceneModel;
    bool m_paused = false;
};
