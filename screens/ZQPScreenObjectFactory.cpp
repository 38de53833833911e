#include "screens/ZQPScreenObjectFactory.h"

#include "common/ZQLog.h"
#include "game2d/ZQPObjectImage.h"
#include "game2d/ZQPObjectLoadingBar.h"
#include "game2d/ZQPObjectText.h"
#include "schema/ZQModelObjectAccelerometer.h"
#include "schema/ZQModelObjectCharacterSelector.h"
#include "schema/ZQModelObjectEntityProxy.h"
#include "schema/ZQModelObjectEventObserver.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/ZQModelObjectLoadingBar.h"
#include "schema/ZQModelObjectManipulator.h"
#include "schema/ZQModelObjectSwipeControl.h"
#include "schema/ZQModelObjectUnlocker.h"
#include "services/ZQPObjectAccelerometer.h"

namespace {

// Object kinds that screens show, whose runtime objects the player cannot make yet.
bool isKindNotShownYet(unsigned classId) {
    for (unsigned kind : {ZQModelObjectManipulator::staticClassId(), ZQModelObjectEventObserver::staticClassId(),
                          ZQModelObjectCharacterSelector::staticClassId(), ZQModelObjectSwipeControl::staticClassId(),
                          ZQModelObjectEntityProxy::staticClassId()})
        if (classId == kind) return true;
    return false;
}

}  // namespace

cocos2d::Node* zqCreateScreenObject(const std::shared_ptr<ZQModelObject>& model) {
    const unsigned classId = model->classId();
    if (classId == ZQModelObjectImage::staticClassId())
        return ZQPObjectImage::create(std::static_pointer_cast<ZQModelObjectImage>(model), 1.0f, true);
    if (classId == ZQModelObjectLabel::staticClassId())
        return ZQPObjectText::create(std::static_pointer_cast<ZQModelObjectLabel>(model));
    if (classId == ZQModelObjectLoadingBar::staticClassId())
        return ZQPObjectLoadingBar::create(std::static_pointer_cast<ZQModelObjectLoadingBar>(model));
    if (classId == ZQModelObjectAccelerometer::staticClassId()) {
        ZQPObjectAccelerometer::getInstance()->setModel(std::static_pointer_cast<ZQModelObjectAccelerometer>(model));
    } else if (classId == ZQModelObjectUnlocker::staticClassId()) {
        auto unlocker = std::static_pointer_cast<ZQModelObjectUnlocker>(model);
        unlocker->applyCharacterUnlock();
        unlocker->applyButtonUnlock();
    } else if (isKindNotShownYet(classId)) {
        zqLog("[ZQPScreen] cannot create %s \"%s\" yet: it is not shown", model->className(), model->name().c_str());
    }
    return nullptr;
}
