#include "screens/ZQPScreenObjectFactory.h"

#include "game2d/ZQPObjectImage.h"
#include "game2d/ZQPObjectLoadingBar.h"
#include "game2d/ZQPObjectText.h"
#include "schema/ZQModelObjectAccelerometer.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/ZQModelObjectLoadingBar.h"
#include "schema/ZQModelObjectUnlocker.h"
#include "services/ZQPObjectAccelerometer.h"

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
    }
    return nullptr;
}
