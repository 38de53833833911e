// The component factory over all its rows: each component-model class makes its own runtime
// component (the script's through the script host), holding its model already; component
// models that only carry data, and subclasses of the listed classes, make none. (Scripts
// that make no component: ZQScriptComponentTest.)
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "components/ZQComponentAnimation.h"
#include "components/ZQComponentAnimation3D.h"
#include "components/ZQComponentAnimationCurve.h"
#include "components/ZQComponentCollision.h"
#include "components/ZQComponentDelay.h"
#include "components/ZQComponentDistance.h"
#include "components/ZQComponentEntityLogic.h"
#include "components/ZQComponentFollow.h"
#include "components/ZQComponentHealth.h"
#include "components/ZQComponentInput.h"
#include "components/ZQComponentIsoJump.h"
#include "components/ZQComponentKeyframeAnimation.h"
#include "components/ZQComponentLabel.h"
#include "components/ZQComponentLevelPath.h"
#include "components/ZQComponentLinker.h"
#include "components/ZQComponentMotor.h"
#include "components/ZQComponentMove.h"
#include "components/ZQComponentMove3D.h"
#include "components/ZQComponentParticles.h"
#include "components/ZQComponentPhysics3D.h"
#include "components/ZQComponentPostEffects.h"
#include "components/ZQComponentRotationMapper.h"
#include "components/ZQComponentSignalLogic.h"
#include "components/ZQComponentSlide.h"
#include "components/ZQComponentSound.h"
#include "components/ZQComponentSubScene.h"
#include "components/ZQComponentTrail.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelComponentAnimationCurve.h"
#include "schema/ZQModelComponentAttraction.h"
#include "schema/ZQModelComponentBillboardIcon.h"
#include "schema/ZQModelComponentCharacterGameplaySettings.h"
#include "schema/ZQModelComponentCharacterIcon.h"
#include "schema/ZQModelComponentCollision.h"
#include "schema/ZQModelComponentConverter.h"
#include "schema/ZQModelComponentDamage.h"
#include "schema/ZQModelComponentDelay.h"
#include "schema/ZQModelComponentDeletionThreshold.h"
#include "schema/ZQModelComponentDistance.h"
#include "schema/ZQModelComponentEvent.h"
#include "schema/ZQModelComponentFollow.h"
#include "schema/ZQModelComponentForcedMovement.h"
#include "schema/ZQModelComponentGaussianBlurEffect.h"
#include "schema/ZQModelComponentGroup.h"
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
#include "schema/ZQModelComponentScore.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelComponentShape.h"
#include "schema/ZQModelComponentSimpleEffects.h"
#include "schema/ZQModelComponentSlide.h"
#include "schema/ZQModelComponentSound.h"
#include "schema/ZQModelComponentSpawner.h"
#include "schema/ZQModelComponentState.h"
#include "schema/ZQModelComponentSubScene.h"
#include "schema/ZQModelComponentTimer.h"
#include "schema/ZQModelComponentTouch.h"
#include "schema/ZQModelComponentTrail.h"
#include "schema/ZQModelComponentUIButton.h"
#include "schema/ZQModelComponentWakeup.h"
#include "script/ZQComponentScript.h"
#include "tests/script/ZQScriptTestBase.h"

// A model class of its own derived from a listed one, as a game's newer editor might add.
class ZQTestFramedMesh : public ZQModelComponentAnimation3D {
    // Carries a class name of its own while inheriting the rest from ZQModelComponentAnimation3D,
    // whose own row does get a component. That makes it the probe for a factory that would accept
    // subclasses.
    ZQ_MODEL_IDENTITY(ZQTestFramedMesh, ZQModelComponentAnimation3D)

public:
    using ZQModelComponentAnimation3D::ZQModelComponentAnimation3D;
    // Inherited constructors don't include the base's copy constructor, so copying is stated here.
    // Declaring it also stops the compiler from adding a move constructor, so a move of this class
    // falls back to a copy.
    ZQTestFramedMesh(const ZQTestFramedMesh& source) = default;
    // none() calls create() on its template argument. Without this one the lookup would find the
    // parent's create(), and the row would test the parent's class under the parent's name.
    static std::shared_ptr<ZQTestFramedMesh> create() { return zqMakeModel<ZQTestFramedMesh>("Framed Mesh"); }
};

namespace {

// One line of the table: how to build a model and what the factory must return for it. The loop in
// the test treats script, plain and data-only models alike through these three fields.
struct Row {
    // Serves only as the label in failure messages; the factory gets the model itself, not this
    // text.
    std::string model;
    // A function instead of a finished model, so each model is built during its own turn of the
    // loop, under that row's trace label.
    std::function<std::shared_ptr<ZQModel>()> make;
    // The runtime class expected, exactly; null: no component.
    const std::type_info* runtime;
};

// Row for a model class M that must produce exactly the runtime class C. M needs a static create()
// that can be called without arguments.
template <class M, class C>
Row row() {
    // One throwaway model is made just to read its class name. The lambda captures nothing, since
    // M is fixed at compile time, and builds a new model at each call. The address of typeid(C)
    // can be kept because type_info objects last until the program ends.
    return {M::create()->className(), [] { return std::static_pointer_cast<ZQModel>(M::create()); }, &typeid(C)};
}

// Row for a model class that must produce no component. Only the model type is given, as there is
// no runtime class to compare with.
template <class M>
Row none() {
    // The null pointer in the last field is what sends the loop into its "expects nothing" branch.
    return {M::create()->className(), [] { return std::static_pointer_cast<ZQModel>(M::create()); }, nullptr};
}

// Adds nothing to the base fixture except a suite name. The base supplies the running script host,
// which the script row needs to make its component.
class ZQComponentFactoryTest : public zqtest::ScriptTest {};

// The audio backend is set to null before any component is made, because the sound component is
// among the rows.
TEST_F(ZQComponentFactoryTest, EachComponentModelClassMakesItsOwnComponentAndNoOtherMakesOne) {
    ::setenv("ZQ_AUDIO_BACKEND", "null", 1);
    // The script row's lambda captures this by reference and runs later, inside the loop, so the
    // asset must be declared before the table and outlive it.
    auto hero = ZQModelAsset::create("Hero");
    // The order of rows doesn't matter, as each builds its own model. A new component class needs
    // a row<> entry here, and a model that only carries data a none<> entry. The script row is
    // spelled out by hand because its model needs source text and an asset, which a plain create()
    // call can't supply.
    const std::vector<Row> rows = {
        row<ZQModelComponentMotor, ZQComponentMotor>(),
        row<ZQModelComponentIsoJump, ZQComponentIsoJump>(),
        row<ZQModelComponentSlide, ZQComponentSlide>(),
        row<ZQModelComponentMove, ZQComponentMove>(),
        row<ZQModelComponentRotationMapper, ZQComponentRotationMapper>(),
        row<ZQModelComponentHealth, ZQComponentHealth>(),
        row<ZQModelComponentAnimation3D, ZQComponentAnimation3D>(),
        row<ZQModelComponentPhysics3D, ZQComponentPhysics3D>(),
        row<ZQModelComponentPhysics3DMove, ZQComponentPhysics3DMove>(),
        row<ZQModelComponentMove3D, ZQComponentMove3D>(),
        row<ZQModelComponentAnimationCurve, ZQComponentAnimationCurve>(),
        row<ZQModelComponentMath, ZQComponentMath>(),
        row<ZQModelComponentLevelPath, ZQComponentLevelPath>(),
        row<ZQModelComponentDistance, ZQComponentDistance>(),
        row<ZQModelComponentFollow, ZQComponentFollow>(),
        row<ZQModelComponentTrail, ZQComponentTrail>(),
        row<ZQModelComponentSpawner, ZQComponentSpawner>(),
        row<ZQModelComponentTouch, ZQComponentTouch>(),
        row<ZQModelComponentKeyButton, ZQComponentKeyButton>(),
        row<ZQModelComponentKeyMove, ZQComponentKeyMove>(),
        row<ZQModelComponentLabel, ZQComponentLabel>(),
        row<ZQModelComponentCollision, ZQComponentCollision>(),
        row<ZQModelComponentParticles, ZQComponentParticles>(),
        {"ZQModelComponentScript",
         [&hero] { return std::static_pointer_cast<ZQModel>(zqtest::makeScriptModel("Brain", "var x = 1;", hero)); },
         &typeid(ZQComponentScript)},
        row<ZQModelComponentAnimation, ZQComponentAnimation>(),
        row<ZQModelComponentLinker, ZQComponentLinker>(),
        row<ZQModelComponentState, ZQComponentState>(),
        row<ZQModelComponentDelay, ZQComponentDelay>(),
        row<ZQModelComponentEvent, ZQComponentEvent>(),
        row<ZQModelComponentRemove, ZQComponentRemove>(),
        row<ZQModelComponentAttraction, ZQComponentAttraction>(),
        row<ZQModelComponentSound, ZQComponentSound>(),
        row<ZQModelComponentJoystick, ZQComponentJoystick>(),
        row<ZQModelComponentConverter, ZQComponentConverter>(),
        row<ZQModelComponentTimer, ZQComponentTimer>(),
        row<ZQModelComponentUIButton, ZQComponentUIButton>(),
        row<ZQModelComponentMouseButton, ZQComponentMouseButton>(),
        row<ZQModelComponentMouseMove, ZQComponentMouseMove>(),
        row<ZQModelComponentMouseScroll, ZQComponentMouseScroll>(),
        row<ZQModelComponentPostEffects, ZQComponentPostEffects>(),
        row<ZQModelComponentSubScene, ZQComponentSubScene>(),
        row<ZQModelComponentKeyframeAnimation, ZQComponentKeyframeAnimation>(),
        // Read as plain data by other code.
        none<ZQModelComponentCharacterGameplaySettings>(),
        none<ZQModelComponentCharacterIcon>(),
        none<ZQModelComponentDamage>(),
        none<ZQModelComponentDeletionThreshold>(),
        none<ZQModelComponentForcedMovement>(),
        none<ZQModelComponentWakeup>(),
        none<ZQModelComponentScore>(),
        none<ZQModelComponentBillboardIcon>(),
        none<ZQModelComponentSimpleEffects>(),
        none<ZQModelComponentGaussianBlurEffect>(),
        none<ZQModelComponentShape>(),
        none<ZQModelComponentGroup>(),
        // Only exact classes match.
        none<ZQTestFramedMesh>(),
    };
    // One test covers the whole table, so a failed EXPECT in one row still lets the following rows
    // run.
    for (const Row& r : rows) {
        // Adds the model's class name to failures below; without it they would all point at the
        // same lines with no hint of the row.
        SCOPED_TRACE(r.model);
        // Declared before the component, so it is destroyed after it: the model stays alive for
        // the component's whole life.
        const std::shared_ptr<ZQModel> model = r.make();
        // The factory returns a raw pointer that the caller owns. Wrapping it at once deletes the
        // component at the end of each turn, also when an assertion leaves the test early.
        std::unique_ptr<ZQComponent> component(ZQComponent::createFromModel(model));
        if (!r.runtime) {
            // The message is evaluated only when the check fails, that is when a component exists,
            // so the pointer is not null where it is dereferenced.
            EXPECT_FALSE(component) << "made a " << typeid(*component).name();
            continue;
        }
        // ASSERT rather than EXPECT, because the next two checks dereference the pointer. A
        // missing component therefore ends the test, and later rows are not tried.
        ASSERT_NE(component, nullptr);
        // typeid on the dereferenced pointer gives the dynamic type, so a class derived from the
        // expected one fails as well.
        EXPECT_EQ(typeid(*component), *r.runtime);
        // Compares pointers: the component must hold this very model, not an equal copy.
        EXPECT_EQ(component->getModel(), model) << "it holds its model before anyone attaches it";
    }
    ::unsetenv("ZQ_AUDIO_BACKEND");
}

}  // namespace
