/*
 * Turns a component model into the runtime component that acts it out. A table pairs each model
 * class id with a maker function; zqMakeComponent walks it for the row whose id equals the
 * model's, calls the maker and then hands the new component its model. Makers built from the
 * template ignore the model and just construct the class. The script row instead goes through a
 * replaceable maker held in a static, which zqSetScriptComponentMaker must have set before a
 * script model is built. An absent model, an unlisted class and a maker that yields nothing all
 * come out as null.
 */
#include "components/ZQComponentFactory.h"

#include "components/ZQComponentAnimation.h"
#include "components/ZQComponentAnimation3D.h"
#include "components/ZQComponentPostEffects.h"
#include "components/ZQComponentHealth.h"
#include "components/ZQComponentIsoJump.h"
#include "components/ZQComponentMotor.h"
#include "components/ZQComponentMove.h"
#include "components/ZQComponentRotationMapper.h"
#include "components/ZQComponentSlide.h"
#include "components/ZQComponentAnimationCurve.h"
#include "components/ZQComponentCollision.h"
#include "components/ZQComponentDelay.h"
#include "components/ZQComponentEntityLogic.h"
#include "components/ZQComponentInput.h"
#include "components/ZQComponentMove3D.h"
#include "components/ZQComponentPhysics3D.h"
#include "components/ZQComponentSignalLogic.h"
#include "components/ZQComponentKeyframeAnimation.h"
#include "components/ZQComponentSubScene.h"
#include "components/ZQComponentLabel.h"
#include "components/ZQComponentSound.h"
#include "components/ZQComponentTrail.h"
#include "components/ZQComponentLevelPath.h"
#include "components/ZQComponentLinker.h"
#include "components/ZQComponentDistance.h"
#include "components/ZQComponentFollow.h"
#include "components/ZQComponentParticles.h"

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

namespace {

using Make = ZQComponent::Maker;

// Holds the one script maker, returned by reference so that the setter can assign through it. As a
// static inside a function it is initialised at the first call, so a setter that runs while
// another source file's globals are being constructed still finds it ready, and its value is not
// overwritten later by this file's own initialisation.
Make& scriptMaker() {
    static Make maker = nullptr;
    return maker;
}

// The script component is the script host's: it makes it, when one is linked.
ZQComponent* makeScript(const std::shared_ptr<ZQModel>& model) {
    // Test and call use the same local copy of the maker. Until one is set this is null, and a
    // script model then gives no component even though its class is in the table.
    Make maker = scriptMaker();
    return maker ? maker(model) : nullptr;
}

// One instance of this template serves each row but the script one, giving all of them the same
// signature. The class needs a default constructor, and that constructor cannot read the model: it
// arrives afterwards through setModel, so set-up that depends on model values belongs there or
// later.
template <class C>
ZQComponent* make(const std::shared_ptr<ZQModel>&) {
    return new C();
}

// One line of the lookup table: which model class it answers for, and how the matching component
// is made.
struct Row {
    // The function is stored, not its result, so the id is asked for at lookup time and the table
    // does not depend on ids being ready when it is initialised.
    unsigned (*classId)();
    // How the runtime class is made; a null one answers as for a model of no listed class.
    Make make;
};

// Tested in this order, by exact class: a subclass of a listed model class matches none.
const Row kRows[] = {
    {ZQModelComponentMotor::staticClassId, make<ZQComponentMotor>},
    {ZQModelComponentIsoJump::staticClassId, make<ZQComponentIsoJump>},
    {ZQModelComponentSlide::staticClassId, make<ZQComponentSlide>},
    {ZQModelComponentMove::staticClassId, make<ZQComponentMove>},
    {ZQModelComponentRotationMapper::staticClassId, make<ZQComponentRotationMapper>},
    {ZQModelComponentHealth::staticClassId, make<ZQComponentHealth>},
    {ZQModelComponentAnimation3D::staticClassId, make<ZQComponentAnimation3D>},
    {ZQModelComponentPhysics3D::staticClassId, make<ZQComponentPhysics3D>},
    {ZQModelComponentPhysics3DMove::staticClassId, make<ZQComponentPhysics3DMove>},
    {ZQModelComponentMove3D::staticClassId, make<ZQComponentMove3D>},
    {ZQModelComponentAnimationCurve::staticClassId, make<ZQComponentAnimationCurve>},
    {ZQModelComponentMath::staticClassId, make<ZQComponentMath>},
    {ZQModelComponentLevelPath::staticClassId, make<ZQComponentLevelPath>},
    {ZQModelComponentDistance::staticClassId, make<ZQComponentDistance>},
    {ZQModelComponentFollow::staticClassId, make<ZQComponentFollow>},
    {ZQModelComponentTrail::staticClassId, make<ZQComponentTrail>},
    {ZQModelComponentSpawner::staticClassId, make<ZQComponentSpawner>},
    {ZQModelComponentTouch::staticClassId, make<ZQComponentTouch>},
    {ZQModelComponentKeyButton::staticClassId, make<ZQComponentKeyButton>},
    {ZQModelComponentKeyMove::staticClassId, make<ZQComponentKeyMove>},
    {ZQModelComponentLabel::staticClassId, make<ZQComponentLabel>},
    {ZQModelComponentCollision::staticClassId, make<ZQComponentCollision>},
    {ZQModelComponentParticles::staticClassId, make<ZQComponentParticles>},
    {ZQModelComponentScript::staticClassId, makeScript},
    {ZQModelComponentAnimation::staticClassId, make<ZQComponentAnimation>},
    {ZQModelComponentLinker::staticClassId, make<ZQComponentLinker>},
    {ZQModelComponentState::staticClassId, make<ZQComponentState>},
    {ZQModelComponentDelay::staticClassId, make<ZQComponentDelay>},
    {ZQModelComponentEvent::staticClassId, make<ZQComponentEvent>},
    {ZQModelComponentRemove::staticClassId, make<ZQComponentRemove>},
    {ZQModelComponentAttraction::staticClassId, make<ZQComponentAttraction>},
    {ZQModelComponentSound::staticClassId, make<ZQComponentSound>},
    {ZQModelComponentJoystick::staticClassId, make<ZQComponentJoystick>},
    {ZQModelComponentConverter::staticClassId, make<ZQComponentConverter>},
    {ZQModelComponentTimer::staticClassId, make<ZQComponentTimer>},
    {ZQModelComponentUIButton::staticClassId, make<ZQComponentUIButton>},
    {ZQModelComponentMouseButton::staticClassId, make<ZQComponentMouseButton>},
    {ZQModelComponentMouseMove::staticClassId, make<ZQComponentMouseMove>},
    {ZQModelComponentMouseScroll::staticClassId, make<ZQComponentMouseScroll>},
    {ZQModelComponentPostEffects::staticClassId, make<ZQComponentPostEffects>},
    {ZQModelComponentSubScene::staticClassId, make<ZQComponentSubScene>},
    {ZQModelComponentKeyframeAnimation::staticClassId, make<ZQComponentKeyframeAnimation>},
};
// Stops the build when a row is added or dropped without this number being changed too. It checks
// the count only: a class listed twice in place of another would still pass, and the second of the
// two rows would never be reached. A new component therefore needs its two includes, its row and a
// new total here.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 42, "one row per component-model class");

}  // namespace

// Replaces whatever maker was set before; null takes it away again. Only script components made
// after the call are affected, as the maker is read afresh for each one.
void zqSetScriptComponentMaker(ZQComponent::Maker maker) { scriptMaker() = maker; }

// The search is linear, at most one pass over the 42 rows, and stops at the first equal id.
ZQComponent* zqMakeComponent(const std::shared_ptr<ZQModel>& model) {
    if (!model) return nullptr;
    // Read once before the loop, since it stays the same while the id of each row changes.
    const unsigned classId = model->classId();
    for (const Row& row : kRows) {
        if (row.classId() != classId) continue;
        // From here the row has been chosen, and a null result is final: the remaining rows are
        // not tried.
        ZQComponent* component = row.make ? row.make(model) : nullptr;
        // Set after construction, so an override of setModel runs on the complete object. The
        // health component, for example, takes its starting hit points in its override. What the
        // script maker returns gets its model here as well.
        if (component) component->setModel(model);
        return component;
    }
    // Reached only when no row has the model's class id.
    return nullptr;
}
