/*
 * Resolves an event's port to a destination model and opens it, either through the current UI
 * screen's exit animation or directly through the runner. The pause wish travels as a mode in the
 * first case and is applied to the scene in the second.
 */
#include "screens/ZQMenuJump.h"

#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelComponentEvent.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreen.h"
#include "screens/ZQPScreenRunner.h"
#include "screens/ZQPScreenUi.h"
#include "screens/ZQPortTarget.h"

namespace {

// The modes of a screen opened after an exit animation over a world: pause it, resume it.
constexpr int kJumpPausesWorld = 0;
constexpr int kJumpResumesWorld = 1;

// The scene's answer wins; the UI screen is asked only when there is no scene, no scene model or
// no port in it.
const ZQBaseAttribute* menuJumpPortOf(const std::shared_ptr<ZQModelComponentEvent>& event) {
    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
    const ZQBaseAttribute* port = nullptr;
    if (ZQScreenScene3D* scene = runner->scene3D())
        if (scene->sceneModel()) port = scene->sceneModel()->navigationPort(event);
    if (port) return port;
    ZQPScreenUi* screen = runner->uiScreen();
    return screen && screen->screenModel() ? screen->screenModel()->navigationPort(event) : nullptr;
}

}  // namespace

void zqFollowMenuJump(const std::shared_ptr<ZQModelComponentEvent>& event) {
    if (!event) return;
    const std::shared_ptr<ZQModel> destination = zqPortTarget(menuJumpPortOf(event), true);
    if (!destination) return;
    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
    const bool pause = event->pausesCurrentWorld();
    if (ZQPScreenUi* screen = runner->uiScreen()) {
        screen->runAfterExitAnimation(destination, pause ? kJumpPausesWorld : kJumpResumesWorld);
        return;
    }
    // Taken before opening, so the comparison afterwards shows whether the same scene still runs.
    // A scene that replaced it is not touched.
    ZQScreenScene3D* scene = runner->scene3D();
    runner->openModel(destination);
    // The destination was a screen laid over the world.
    if (scene && runner->scene3D() == scene) scene->setPaused(pause);
}
