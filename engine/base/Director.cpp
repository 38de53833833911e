/*
 * Runs the frame and owns what it needs: updates come first, then a waiting scene takes over, then
 * the scene is drawn, and sound callbacks and the autorelease pool finish the pass. Scene changes
 * and shutdown are only recorded when requested and carried out at fixed points in mainLoop, so a
 * callback never loses its scene halfway through. The view supplies the render backend, and the
 * matrix stacks stand apart from the frame's control flow.
 */
#include "engine/base/Director.h"

#include "engine/2d/Scene.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

namespace cocos2d {

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()),
      _renderer(new Renderer()),
      _textureCache(new TextureCache()) {
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
}

void Director::setOpenGLView(GLView* view) {
    if (view == _openGLView) return;
    if (view) view->retain();
    if (_openGLView) _openGLView->release();
    _openGLView = view;
    // The backend belongs to the view, so it changes with it; without a view the renderer is left
    // with none.
    _renderer->setBackend(view ? view->createRenderBackend() : nullptr);
}

Size Director::getWinSize() const { return _openGLView ? _openGLView->getDesignResolutionSize() : Size::ZERO; }

Size Director::getWinSizeInPixels() const {
    if (!_openGLView) return Size::ZERO;
    Size s = getWinSize();
    return Size(s.width * _openGLView->getScaleX(), s.height * _openGLView->getScaleY());
}

Size Director::getVisibleSize() const { return _openGLView ? _openGLView->getVisibleSize() : Size::ZERO; }

Vec2 Director::getVisibleOrigin() const { return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO; }

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) {
    // Asking again for the scene already waiting must not retain it twice, as only one reference
    // is given back later.
    if (!scene || scene == _nextScene) return;
    scene->retain();
    // A second request before the switch wins; the scene it displaces is released without ever
    // having entered.
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
}

void Director::setNextScene() {
    Scene* previous = _runningScene;
    // The reference taken in replaceScene moves along with the pointer, so nothing is retained
    // here. Both fields are set before the callbacks run: onExit already sees the new running
    // scene, and a replaceScene made inside a callback waits for the next frame.
    _runningScene = _nextScene;
    _nextScene = nullptr;
    if (previous) {
        previous->onExit();
        previous->cleanup();
        previous->release();
    }
    if (_runningScene && _runningScene != previous) _runningScene->onEnter();
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) _animationInterval = seconds;
}

void Director::stopAnimation() { _animationStopped = true; }

void Director::startAnimation() {
    _animationStopped = false;
    // Makes the next frame count one interval instead of all the time spent stopped.
    _restartClock = true;
}

void Director::mainLoop() {
    auto now = std::chrono::steady_clock::now();
    float dt = static_cast<float>(_animationInterval);
    if (!_restartClock) dt = std::chrono::duration<float>(now - _lastFrame).count();
    _restartClock = false;
    _lastFrame = now;
    mainLoop(dt);
}

void Director::mainLoop(float dt) {
    // Purging at the top of a frame keeps end() usable from callbacks, whose scene is still in use
    // when they call it.
    if (_purgeRequested) {
        purgeDirector();
        return;
    }
    if (!_animationStopped) {
        _deltaTime = dt;
        _totalTime += dt;
        _scheduler->update(dt);
        // After the update, so a scene requested during it is drawn in this same frame.
        if (_nextScene) setNextScene();
        drawScene();
        ++_totalFrames;
    }
    // This and the pool run even while animation is stopped, so finished sounds are still reported
    // and autoreleased objects do not pile up.
    experimental::AudioEngine::dispatchPendingCallbacks();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::drawScene() {
    _renderer->beginFrame(_openGLView ? _openGLView->getViewPortRect() : Rect::ZERO, _clearColor);
    if (_runningScene) _runningScene->render(_renderer);
    _renderer->endFrame();
    if (_openGLView) _openGLView->swapBuffers();
}

void Director::end() {
    _purgeRequested = true;
    _ended = true;
}

void Director::purgeDirector() {
    if (_runningScene) {
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
        _runningScene = nullptr;
    }
    if (_nextScene) {
        _nextScene->release();
        _nextScene = nullptr;
    }
    // Drained after the scenes have exited, so that objects they autoreleased on the way out are
    // gone before the textures and programs.
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Textures and programs go while the view's GL context still exists.
    _textureCache->removeAllTextures();
    GLProgramCache::getInstance()->removeAllPrograms();
    if (_openGLView) _openGLView->end();
    // Gives back the director's reference to the view and takes the backend from the renderer;
    // this must follow end(), which still needs the view.
    setOpenGLView(nullptr);
    _purgeRequested = false;
    _ended = false;
}

std::vector<Mat4>& Director::stack(MATRIX_STACK_TYPE type) {
    switch (type) {
        case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION: return _projectionStack;
        case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE: return _textureStack;
        default: return _modelViewStack;
    }
}

void Director::pushMatrix(MATRIX_STACK_TYPE type) {
    auto& s = stack(type);
    s.push_back(s.back());
}

void Director::popMatrix(MATRIX_STACK_TYPE type) {
    auto& s = stack(type);
    // The bottom matrix is never popped, so back() in the other matrix methods always has an
    // element; a surplus pop does nothing.
    if (s.size() > 1) s.pop_back();
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type) { stack(type).back().setIdentity(); }

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) { stack(type).back() = mat; }

void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) { stack(type).back() *= mat; }

const Mat4& Director::getMatrix(MATRIX_STACK_TYPE type) const {
    return const_cast<Director*>(this)->stack(type).back();
}

}  // namespace cocos2d
