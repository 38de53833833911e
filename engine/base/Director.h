#pragma once

#include <chrono>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace cocos2d {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

enum class MATRIX_STACK_TYPE { MATRIX_STACK_MODELVIEW, MATRIX_STACK_PROJECTION, MATRIX_STACK_TEXTURE };

// The one director: owns the scheduler, action manager, event dispatcher, renderer and
// texture cache, shows one scene at a time and runs the frame.
//
// One frame (mainLoop): scheduler (actions first, then node updates and timers), then a
// scene change requested since the last frame, then drawing, then pending sound callbacks,
// then the autorelease pool is drained. Main thread only.
class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    Renderer* getRenderer() const { return _renderer; }
    TextureCache* getTextureCache() const { return _textureCache; }

    // The view decides how frames are drawn (a window or nothing at all). Retained.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _openGLView; }

    // Design size (units the game is written in); zero without a view.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    // The part of the design area that shows in the window, and where it begins.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // The first scene; takes effect at the start of the next frame's drawing.
    void runWithScene(Scene* scene);
    // Replaces the running scene from the next frame; the old scene exits and is released.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    // Whether a scene waits to replace the running one at the next frame.
    bool hasNextScene() const { return _nextScene != nullptr; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    // While stopped, frames neither update nor draw (the window is in the background).
    void stopAnimation();
    void startAnimation();
    bool isAnimationStopped() const { return _animationStopped; }

    // One frame with the real time since the last frame; the first frame after a start
    // counts one animation interval.
    void mainLoop();
    // One frame advancing by exactly `dt` seconds.
    void mainLoop(float dt);
    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    // Seconds of frame time since the process started (the sum of the frames' dt).
    double getTotalTime() const { return _totalTime; }

    // Ends the running scene and the view at the next frame; the main loop then returns.
    void end();
    bool isEnded() const { return _ended; }
    // Releases scenes, textures and the view now; the director can be given a new view
    // and scene afterwards.
    void purgeDirector();

    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }

    // Matrix stacks for drawing code that needs the current matrices.
    void pushMatrix(MATRIX_STACK_TYPE type);
    void popMatrix(MATRIX_STACK_TYPE type);
    void loadIdentityMatrix(MATRIX_STACK_TYPE type);
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;

private:
    Director();
    ~Director() = delete;
    void setNextScene();
    void drawScene();
    std::vector<Mat4>& stack(MATRIX_STACK_TYPE type);

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    Renderer* _renderer;
    TextureCache* _textureCache;
    GLView* _openGLView = nullptr;

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;

    double _animationInterval = 1.0 / 60.0;
    bool _animationStopped = false;
    bool _ended = false;
    bool _purgeRequested = false;
    bool _restartClock = true;
    std::chrono::steady_clock::time_point _lastFrame;
    float _deltaTime = 0.0f;
    unsigned int _totalFrames = 0;
    double _totalTime = 0.0;
    Color4F _clearColor{0.0f, 0.0f, 0.0f, 1.0f};

    std::vector<Mat4> _modelViewStack{Mat4()};
    std::vector<Mat4> _projectionStack{Mat4()};
    std::vector<Mat4> _textureStack{Mat4()};
};

}  // namespace cocos2d
