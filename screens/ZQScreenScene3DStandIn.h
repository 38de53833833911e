#pragma once

#include <memory>

#include "engine/2d/Layer.h"

class ZQModel;
class ZQPScreenUi;

// STAND-IN for the 3D scene screen, which a later issue brings. It has the operations the
// screen runner and the UI screen call: it shows UI screens over itself (tag 666) and
// keeps a paused flag, but it builds and plays no 3D world: its init logs that 3D scenes
// are not played yet.
class ZQScreenScene3D : public cocos2d::Layer {
public:
    static constexpr int kUiScreenTag = 666;

    explicit ZQScreenScene3D(std::shared_ptr<ZQModel> sceneModel);

    bool init() override;
    // Replaces the UI screen shown over the scene (and its camera) in the host scene.
    void showUiScreen(ZQPScreenUi* screen);
    void setPaused(bool paused) { m_paused = paused; }
    bool isPaused() const { return m_paused; }
    void restart() {}

    const std::shared_ptr<ZQModel>& sceneModel() const { return m_sceneModel; }

private:
    std::shared_ptr<ZQModel> m_sceneModel;
    bool m_paused = false;
};
