#pragma once

#include "engine/2d/Scene.h"
#include "engine/math/Size.h"

// What holds a 3D scene camera and refits its projection when the window size changes
// (the camera entity, whose engine camera sits under an intermediate node of it).
class ZQCameraProjectionOwner {
public:
    virtual ~ZQCameraProjectionOwner() = default;
    virtual void refitProjection(const cocos2d::Size& windowSize) = 0;
};

// The engine scene that hosts a screen: a 3D scene screen, or a UI screen shown without
// one. When the window size changes it refits the cameras it holds: the 3D scene's camera
// (flag 2) through its camera entity, a UI screen's camera (flag 4) to keep the design
// area centred in the window. It also keeps the frame rate that scripts read.
class ZQScene : public cocos2d::Scene {
public:
    // Null when the engine scene cannot be set up.
    static ZQScene* create();

    // Window size check and camera refit, frame rate, then the engine scene's own update.
    void update(float dt) override;

    // 1 / a, where a is the frame-time average that every host scene's update moves
    // (a = 0.9 a + 0.1 dt, from 0.016 s).
    float frameRate() const { return m_frameRate; }
    // The running engine scene's frame rate; 0 when the running scene is no host scene.
    static float runningFrameRate();

private:
    ZQScene();

    void refitCameras(const cocos2d::Size& windowSize);

    cocos2d::Size m_knownWinSize;
    float m_frameRate;
};
