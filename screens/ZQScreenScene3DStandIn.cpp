#include "screens/ZQScreenScene3DStandIn.h"

#include <utility>

#include "common/ZQLog.h"
#include "engine/2d/Camera.h"
#include "model/ZQModel.h"
#include "screens/ZQPScreenUi.h"

ZQScreenScene3D::ZQScreenScene3D(std::shared_ptr<ZQModel> sceneModel) : m_sceneModel(std::move(sceneModel)) {}

bool ZQScreenScene3D::init() {
    if (!Layer::init()) return false;
    zqLog("[ZQScreenScene3D] 3D scenes are not played yet: %s", m_sceneModel ? m_sceneModel->name().c_str() : "");
    return true;
}

void ZQScreenScene3D::showUiScreen(ZQPScreenUi* screen) {
    cocos2d::Node* host = getParent();
    if (!host || !screen) return;
    if (auto* previous = dynamic_cast<ZQPScreenUi*>(host->getChildByTag(kUiScreenTag))) {
        if (previous->camera()) previous->camera()->removeFromParent();
        previous->removeFromParent();
    }
    screen->setGlobalZOrder(1.0f);
    host->addChild(screen->camera());
    host->addChild(screen, 0, kUiScreenTag);
}
