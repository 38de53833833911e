#include "components/ZQComponent.h"

#include "components/ZQComponentAnimation.h"
#include "components/ZQComponentAnimation3D.h"
#include "components/ZQComponentKeyframeAnimation.h"
#include "components/ZQComponentSubScene.h"

#include "model/ZQModel.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelComponentAnimationCurve.h"
#include "schema/ZQModelComponentAttraction.h"
#include "schema/ZQModelComponentCollision.h"
#include "schema/ZQModelComponentConverter.h"
#include "schema/ZQModelComponentDelay.h"
#include "schema/ZQModelComponentDistance.h"
#include "schema/ZQModelComponentEvent.h"
#include "schema/ZQModelComponentFollow.h"
#include "schema/ZQModelComponentHealth.h"
#include "schema/ZQModelComponentIsoJump.h"
#include "schema/ZQModelComponentJoystick.h"
#include "schema/ZQModelComponentKeyButton.h"
#include "schema/ZQModelComponentKeyMove.h"
#include "schema/ZQModelComponentKeyframeAnimation.h"
#include "schema/ZQModelComponentLabel.h"
#include "schema/ZQModelComponentLevelPath.h"
#include "schema/ZQModelComponentLinker.h"
#include "schema/ZQModelComponentMath.h"
#include "schema/ZQModelComponentMotor.h"
#include "schema/ZQModelComponentMouseButton.h"
#include "schema/ZQModelComponentMouseMove.h"
#include "schema/ZQModelComponentMouseScroll.h"
#include "schema/ZQModelComponentMove.h"
#include "schema/ZQModelComponentMove3D.h"
#include "schema/ZQModelComponentParticles.h"
#include "schema/ZQModelComponentPhysics3D.h"
#include "schema/ZQModelComponentPhysics3DMove.h"
#include "schema/ZQModelComponentPostEffects.h"
#include "schema/ZQModelComponentRemove.h"
#include "schema/ZQModelComponentRotationMapper.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelComponentSlide.h"
#include "schema/ZQModelComponentSound.h"
#include "schema/ZQModelComponentSpawner.h"
#include "schema/ZQModelComponentState.h"
#include "schema/ZQModelComponentSubScene.h"
#include "schema/ZQModelComponentTimer.h"
#include "schema/ZQModelComponentTouch.h"
#include "schema/ZQModelComponentTrail.h"
#include "schema/ZQModelComponentUIButton.h"
#include "script/ZQComponentScript.h"
#include "script/ZQScriptController.h"

namespace {

using Make = ZQComponent* (*)(const std::shared_ptr<ZQModel>& model);

ZQComponent* makeScript(const std::shared_ptr<ZQModel>& model) {
    return ZQScriptController::getInstance()->createComponentScript(
        std::static_pointer_cast<ZQModelComponentScript>(model));
}

template <class C>
ZQComponent* make(const std::shared_ptr<ZQModel>&) {
    return new C();
}

struct Row {
    unsigned (*classId)();
    // How the runtime class is made; null while the runtime class does not exist, which
    // answers as for a model of no listed class.
    Make make;
};

// Tested in this order, by exact class: a subclass of a listed model class matches none.
const Row kRows[] = {
    {ZQModelComponentMotor::staticClassId, nullptr},
    {ZQModelComponentIsoJump::staticClassId, nullptr},
    {ZQModelComponentSlide::staticClassId, nullptr},
    {ZQModelComponentMove::staticClassId, nullptr},
    {ZQModelComponentRotationMapper::staticClassId, nullptr},
    {ZQModelComponentHealth::staticClassId, nullptr},
    {ZQModelComponentAnimation3D::staticClassId, make<ZQComponentAnimation3D>},
    {ZQModelComponentPhysics3D::staticClassId, nullptr},
    {ZQModelComponentPhysics3DMove::staticClassId, nullptr},
    {ZQModelComponentMove3D::staticClassId, nullptr},
    {ZQModelComponentAnimationCurve::staticClassId, nullptr},
    {ZQModelComponentMath::staticClassId, nullptr},
    {ZQModelComponentLevelPath::staticClassId, nullptr},
    {ZQModelComponentDistance::staticClassId, nullptr},
    {ZQModelComponentFollow::staticClassId, nullptr},
    {ZQModelComponentTrail::staticClassId, nullptr},
    {ZQModelComponentSpawner::staticClassId, nullptr},
    {ZQModelComponentTouch::staticClassId, nullptr},
    {ZQModelComponentKeyButton::staticClassId, nullptr},
    {ZQModelComponentKeyMove::staticClassId, nullptr},
    {ZQModelComponentLabel::staticClassId, nullptr},
    {ZQModelComponentCollision::staticClassId, nullptr},
    {ZQModelComponentParticles::staticClassId, nullptr},
    {ZQModelComponentScript::staticClassId, makeScript},
    {ZQModelComponentAnimation::staticClassId, make<ZQComponentAnimation>},
    {ZQModelComponentLinker::staticClassId, nullptr},
    {ZQModelComponentState::staticClassId, nullptr},
    {ZQModelComponentDelay::staticClassId, nullptr},
    {ZQModelComponentEvent::staticClassId, nullptr},
    {ZQModelComponentRemove::staticClassId, nullptr},
    {ZQModelComponentAttraction::staticClassId, nullptr},
    {ZQModelComponentSound::staticClassId, nullptr},
    {ZQModelComponentJoystick::staticClassId, nullptr},
    {ZQModelComponentConverter::staticClassId, nullptr},
    {ZQModelComponentTimer::staticClassId, nullptr},
    {ZQModelComponentUIButton::staticClassId, nullptr},
    {ZQModelComponentMouseButton::staticClassId, nullptr},
    {ZQModelComponentMouseMove::staticClassId, nullptr},
    {ZQModelComponentMouseScroll::staticClassId, nullptr},
    {ZQModelComponentPostEffects::staticClassId, nullptr},
    {ZQModelComponentSubScene::staticClassId, make<ZQComponentSubScene>},
    {ZQModelComponentKeyframeAnimation::staticClassId, make<ZQComponentKeyframeAnimation>},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 42, "one row per component-model class");

}  // namespace

ZQComponent* ZQComponent::createFromModel(const std::shared_ptr<ZQModel>& model) {
    if (!model) return nullptr;
    const unsigned classId = model->classId();
    for (const Row& row : kRows) {
        if (row.classId() != classId) continue;
        ZQComponent* component = row.make ? row.make(model) : nullptr;
        if (component) component->setModel(model);
        return component;
    }
    return nullptr;
}
