/*
 * Turns a placed-object model into its runtime counterpart by comparing the model's class id with
 * one known class after another. The first match casts the shared pointer and passes it to that
 * class's own create function, so the object is built from the same model and not from a copy of
 * it. The function neither adds the result to a parent nor keeps a pointer to it.
 */
#include "screens/ZQPScreenObjectFactory.h"

#include "game2d/ZQPObjectButtonJoystick.h"
#include "game2d/ZQPObjectCharacterSelector.h"
#include "game2d/ZQPObjectImage.h"
#include "game2d/ZQPObjectLoadingBar.h"
#include "game2d/ZQPObjectSwipeControl.h"
#include "game2d/ZQPObjectText.h"
#include "scene3d/ZQEntityAssetCc.h"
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
#include "screens/ZQPObjectEventObserver.h"
#include "services/ZQPObjectAccelerometer.h"

cocos2d::Node* zqCreateScreenObject(const std::shared_ptr<ZQModelObject>& model) {
    // Read without a check, so the model must not be null. The ids are compared for equality: a
    // model whose id is not tested below ends at the null return, even if its class derives from
    // one that is. The matching id is also what justifies each static cast.
    const unsigned classId = model->classId();
    if (classId == ZQModelObjectImage::staticClassId())
        return ZQPObjectImage::create(std::static_pointer_cast<ZQModelObjectImage>(model), 1.0f, true);
    if (classId == ZQModelObjectLabel::staticClassId())
        return ZQPObjectText::create(std::static_pointer_cast<ZQModelObjectLabel>(model));
    if (classId == ZQModelObjectLoadingBar::staticClassId())
        return ZQPObjectLoadingBar::create(std::static_pointer_cast<ZQModelObjectLoadingBar>(model));
    if (classId == ZQModelObjectManipulator::staticClassId())
        return ZQPObjectButtonJoystick::create(std::static_pointer_cast<ZQModelObjectManipulator>(model));
    if (classId == ZQModelObjectEventObserver::staticClassId())
        return ZQPObjectEventObserver::create(std::static_pointer_cast<ZQModelObjectEventObserver>(model));
    if (classId == ZQModelObjectCharacterSelector::staticClassId())
        return ZQPObjectCharacterSelector::create(std::static_pointer_cast<ZQModelObjectCharacterSelector>(model));
    if (classId == ZQModelObjectEntityProxy::staticClassId())
        return ZQEntityAssetCc::createForObject(std::static_pointer_cast<ZQModelObjectEntityProxy>(model), nullptr);
    if (classId == ZQModelObjectSwipeControl::staticClassId())
        return ZQPObjectSwipeControl::create(std::static_pointer_cast<ZQModelObjectSwipeControl>(model));
    if (classId == ZQModelObjectAccelerometer::staticClassId()) {
        // The control is a shared instance and not a child of the screen, so it only receives the
        // model here.
        ZQPObjectAccelerometer::getInstance()->setModel(std::static_pointer_cast<ZQModelObjectAccelerometer>(model));
    } else if (classId == ZQModelObjectUnlocker::staticClassId()) {
        // Both unlocks run inside this call, the character first, before the screen goes on to its
        // next object.
        auto unlocker = std::static_pointer_cast<ZQModelObjectUnlocker>(model);
        unlocker->applyCharacterUnlock();
        unlocker->applyButtonUnlock();
    }
    // Null is an ordinary result here, not a sign of failure, so test it before adding the result
    // as a child.
    return nullptr;
}
