/*
 * Runs a scene's components and shows its UI screen as a sibling of this layer under the same
 * parent, not as its child. Opening goes through the screen runner, while showUiScreen() does the
 * attaching and does nothing until this layer has a parent.
 */
#include "screens/ZQScreenScene3DStandIn.h"

#include <utility>

#include "common/ZQLog.h"
#include "engine/2d/Camera.h"
#include "model/ZQBaseAttribute.h"
#include "model/ZQModel.h"
#include "schema/ZQModelScene.h"
#include "screens/ZQPScreenRunner.h"
#include "screens/ZQPScreenUi.h"

// Bases are built before members, so the compound receives the model before the move empties the
// parameter.
ZQScreenScene3D::ZQScreenScene3D(std::shared_ptr<ZQModel> sceneModel)
    : ZQCompound(sceneModel, Owner{this, this, nullptr, nullptr}), m_sceneModel(std::move(sceneModel)) {
    createJsObject(ZQJsClassId::kScene, this);
}

bool ZQScreenScene3D::init() {
    if (!Layer::init()) return false;
    zqLog("[ZQScreenScene3D] 3D scenes are not drawn yet: %s", m_sceneModel ? m_sceneModel->name().c_str() : "");
    initComponents();
    openUiScreen();
    startComponents();
    scheduleUpdate();
    return true;
}

void ZQScreenScene3D::openUiScreen() {
    auto scene = ZQModelScene::castFrom(m_sceneModel);
    ZQBaseAttribute* port = scene ? scene->uiPort() : nullptr;
    if (!port || port->links().empty() || !port->links().front()->model()) return;
    ZQPScreenRunner::getInstance()->openModel(port->links().front()->model()->sharedFromThis());
}

// The scene advances by one fixed step per frame, whatever the frame time.
void ZQScreenScene3D::update(float) {
    if (!m_paused) updateComponents(kStep);
}

void ZQScreenScene3D::showUiScreen(ZQPScreenUi* screen) {
    cocos2d::Node* host = getParent();
    if (!host || !screen) return;
    if (auto* previous = dynamic_cast<ZQPScreenUi*>(host->getChildByTag(kUiScreenTag))) {
        // The camera is a separate child of the host, so it must go too, and first, because
        // removing the screen may destroy the object that is asked for it.
        if (previous->camera()) previous->camera()->removeFromParent();
        previous->removeFromParent();
    }
    screen->setGlobalZOrder(1.0f);
    host->addChild(screen->camera());
    host->addChild(screen, 0, kUiScreenTag);
}
