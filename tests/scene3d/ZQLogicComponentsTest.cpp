// The logic components on a placed asset: each one's outputs over the scene's steps.
#include <gtest/gtest.h>

#include "components/ZQComponentEntityLogic.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "platform/ZQRandom.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentAnimationCurve.h"
#include "schema/ZQModelComponentConverter.h"
#include "schema/ZQModelComponentDelay.h"
#include "schema/ZQModelComponentMath.h"
#include "schema/ZQModelComponentSpawner.h"
#include "schema/ZQModelComponentState.h"
#include "schema/ZQModelComponentTimer.h"
#include "schema/ZQModelEntityAsset.h"
#include "tests/scene3d/ZQPhysicsFixture.h"

namespace {

using zqtest::setNumber;
using zqtest::setText;
using Signals = std::vector<std::string>;

// Fixture for one component on one placed asset. holder() puts the model on the asset, run() opens
// the scene and makes the first step, and only then can componentOf() and listen() find anything.
// Inputs are given by calling onBool or onNumber on the component with a null source, so no other
// component needs to be wired up; outputs are read from recorders. Whatever a component sends
// during the opening step is gone before a recorder can hear it, and the expected counts allow for
// that.
class ZQLogicComponentsTest : public zqtest::PhysicsFixture {
protected:
    // An entity holding the component model, opened and attached.
    template <class M>
    std::shared_ptr<M> holder(std::shared_ptr<M> model) {
        // Each call replaces the remembered holder, so run() and componentOf() see only the latest
        // one.
        m_holder = place(nullptr, "Holder", cocos2d::Vec3());
        m_holder->asset()->addChild(model, true);
        return model;
    }
    // The opening step is also the component's first update, which puts step counts taken after
    // run() one behind its updates.
    ZQEntityAssetCc* run() {
        open();
        steps(1);
        return entityOf(m_holder);
    }
    // Needs the scene open, as it goes through the holder's live entity.
    ZQComponent* componentOf(const std::shared_ptr<ZQModel>& model) { return entityOf(m_holder)->componentByModel(model.get()); }
    // Steps until the recorder heard `wanted` signals; the number of steps taken.
    int stepsUntil(zqtest::SignalRecorder* recorder, size_t wanted, int limit = 400) {
        // `wanted` is the recorder's total since it was attached, not the number of new signals: a
        // second call waiting for the next one must ask for one more. The result is -1 when the
        // limit runs out first.
        for (int n = 1; n <= limit; ++n) {
            steps(1);
            if (recorder->signals.size() >= wanted) return n;
        }
        return -1;
    }
    std::shared_ptr<ZQModelEntityAsset> m_holder;
};

// "Timer" 2 without spread: 120 subtractions of 1/60 leave a small positive rest, so the
// timeout comes at every 121st update.
TEST_F(ZQLogicComponentsTest, TimerTimesOutEvery121StepsAndCountsTime) {
    auto timer = holder(ZQModelComponentTimer::create("Timer"));
    setNumber(*timer, "Timer", 2.0f);
    ZQEntityAssetCc* entity = run();
    zqtest::SignalRecorder* timeout = listen(*timer, "Timeout", entity);
    zqtest::SignalRecorder* time = listen(*timer, "Time", entity);
    // The first update ran with the opening step.
    EXPECT_EQ(stepsUntil(timeout, 1), 120);
    // The second timeout is waited for as a total of 2. It takes the full 121 steps, because no
    // update was spent before counting began.
    EXPECT_EQ(stepsUntil(timeout, 2), 121);
    // "Time" is sent once a step: 120 + 121 = 241.
    EXPECT_EQ(time->signals.size(), 241u);
}

TEST_F(ZQLogicComponentsTest, DelayReleasesAfterItsDelayInArrivalOrderAndResets) {
    auto delay = holder(ZQModelComponentDelay::create("Delay"));
    ZQEntityAssetCc* entity = run();
    zqtest::SignalRecorder* out = listen(*delay, "Out", entity);
    ZQComponent* component = componentOf(delay);
    // Two values in the same step: each has to be kept and sent in turn, not replaced by the later
    // one.
    component->onBool(nullptr, delay->attribute("In"), true);
    component->onBool(nullptr, delay->attribute("In"), false);
    // 0.5 s: 30 subtractions of 1/60 go below zero.
    EXPECT_EQ(stepsUntil(out, 2), 30);
    EXPECT_EQ(out->signals, (Signals{"Out=true", "Out=false"}));
    component->onBool(nullptr, delay->attribute("In"), true);
    // Drops the value still waiting. The recorder already holds two signals, so a third is awaited
    // for 60 steps, twice the delay, and -1 means that it never came.
    component->onBool(nullptr, delay->attribute("Reset"), true);
    EXPECT_EQ(stepsUntil(out, 3, 60), -1);
}

TEST_F(ZQLogicComponentsTest, StateIsOneHot) {
    auto state = ZQModelComponentState::create("State");
    // The states are added before the model is placed, so the component finds all three when it is
    // attached.
    for (int i = 0; i < 3; ++i) state->addState("");
    holder(state);
    open();
    // The first state is set at init, before the recorder can listen; set it again.
    steps(1);
    ZQEntityAssetCc* entity = entityOf(m_holder);
    std::vector<zqtest::SignalRecorder*> outputs;
    // Kept in the order of states(), so that outputs[i] belongs to state i in the check below.
    for (const auto& s : state->states()) outputs.push_back(listen(*state, s.output->name(), entity));
    ZQComponent* component = componentOf(state);
    // Choosing the second state makes every output speak once: true for its own, false for the
    // others. The false on the same input sends nothing, as each recorder must hold exactly one
    // signal.
    component->onBool(nullptr, state->states()[1].input, true);
    component->onBool(nullptr, state->states()[1].input, false);
    const char* expected[] = {"false", "true", "false"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(outputs[i]->signals, (Signals{state->states()[i].output->name() + "=" + expected[i]}));
}

// With A = 2 and B = 5: 2 + 5 = 7, 2 - 5 = -3, and an operator the component does not know gives
// 0.
TEST_F(ZQLogicComponentsTest, MathAddsOrSubtractsOncePerPairOfInputs) {
    struct Case {
        const char* operators;
        // The output attribute's name is a single blank, so the recorded text begins with one.
        const char* result;
    };
    for (const Case c : {Case{"kAdd", " =7"}, Case{"kSubtract", " =-3"}, Case{"kOther", " =0"}}) {
        auto math = ZQModelComponentMath::create("Math");
        setText(*math, "Operators", c.operators);
        auto model = place(nullptr, std::string("Holder ") + c.operators, cocos2d::Vec3());
        model->asset()->addChild(math, true);
        // The first case opens the scene; the later ones add their entity to the scene that is
        // already running.
        if (!world) open();
        else world->createEntityFromModel(model, world, 0, true);
        steps(1);
        zqtest::SignalRecorder* out = listen(*math, " ", entityOf(model));
        ZQComponent* component = entityOf(model)->componentByModel(math.get());
        component->onNumber(nullptr, math->attribute("A"), 2.0f);
        component->onNumber(nullptr, math->attribute("B"), 5.0f);
        // Three steps but one signal: the pair is used up once it is sent, and not sent again in
        // each step.
        steps(3);
        EXPECT_EQ(out->signals, (Signals{c.result})) << c.operators;
    }
}

TEST_F(ZQLogicComponentsTest, ConverterJoinsInputsOfAStepIntoOneVector) {
    auto converter = holder(ZQModelComponentConverter::create("Converter"));
    ZQEntityAssetCc* entity = run();
    zqtest::SignalRecorder* out = listen(*converter, "out3D", entity);
    ZQComponent* component = componentOf(converter);
    // Y is never given and counts as 0. The two inputs arrive between steps and leave as one
    // vector; the second step adds nothing.
    component->onNumber(nullptr, converter->attribute("inXFloat"), 1.0f);
    component->onNumber(nullptr, converter->attribute("inZFloat"), 3.0f);
    steps(2);
    EXPECT_EQ(out->signals, (Signals{"out3D=1,0,3"}));
}

TEST_F(ZQLogicComponentsTest, SpawnerMakesTheActorNamedByItsSpawnAsset) {
    auto spawner = holder(ZQModelComponentSpawner::create("Spawner"));
    auto spawned = ZQModelAssetUnitActor::create("Spawned Crate");
    assets.push_back(spawned);
    ZQEntityAssetCc* entity = run();
    zqtest::SignalRecorder* object = listen(*spawner, "Object", entity);
    ZQComponent* component = componentOf(spawner);
    // No digits, a number too large for an unsigned, and no text at all: each is refused, and a
    // true then makes nothing.
    for (const std::string& text : {std::string("junk"), std::string("99999999999999"), std::string("")}) {
        setText(*spawner, "Spawn Asset", text);
        component->onBool(nullptr, spawner->attribute("Enabled"), true);
    }
    EXPECT_TRUE(object->signals.empty());
    // Blanks before the number and a letter after it are tolerated, so this still names the asset.
    setText(*spawner, "Spawn Asset", "  " + std::to_string(spawned->id()) + "x");
    // The false makes nothing, while each true makes an entity, even when the value before it was
    // true as well: three calls, two entities.
    component->onBool(nullptr, spawner->attribute("Enabled"), false);
    component->onBool(nullptr, spawner->attribute("Enabled"), true);
    component->onBool(nullptr, spawner->attribute("Enabled"), true);
    ASSERT_EQ(object->entities.size(), 2u);
    steps(1);
    for (ZQEntityCc* made : object->entities) {
        auto* asset = dynamic_cast<ZQEntityAssetCc*>(made);
        ASSERT_NE(asset, nullptr);
        // The made entity refers to the very asset object in the list, not to a copy of it.
        EXPECT_EQ(asset->entityAssetModel()->asset(), spawned);
        EXPECT_EQ(asset->getParent(), world);
    }
}

// "Duration" 30 frames (one second), not looped, "Play" unconnected: single-precision sums
// of 1/60 first reach 1 at the 61st update, so it emits 61 times and stops.
TEST_F(ZQLogicComponentsTest, AnUnconnectedCurvePlaysOnceForItsDuration) {
    auto curve = ZQModelComponentAnimationCurve::create("Curve");
    static_cast<ZQAttributeInt*>(curve->attribute("Duration"))->setValue(30, true);
    // The curve's value is set on the output attribute itself, and this is the 2 expected in the
    // signals.
    zqtest::setNumber(*curve, "Out", 2.0f);
    holder(curve);
    open();
    // Attached (and playing) at the first step, which is its first update too.
    steps(1);
    zqtest::SignalRecorder* out = listen(*curve, "Out", entityOf(m_holder));
    // Runs well past the end, so that a curve that failed to stop would show as extra signals.
    steps(100);
    // 61 updates, less the one in the opening step that came before the recorder.
    EXPECT_EQ(out->signals.size(), 60u);
    EXPECT_EQ(out->signals.front(), "Out=2");
}

TEST(SpawnAssetTextTest, ParsedLikeAnUnsignedNumberWithoutExceptions) {
    struct Case {
        const char* text;
        bool ok;
        unsigned id;
    };
    // 4294967295 is the largest 32-bit unsigned value; one more is refused instead of wrapping
    // round to 0. Leading blanks, a plus sign and trailing letters are accepted, a minus sign is
    // not.
    const Case cases[] = {{"42", true, 42},         {"  7abc", true, 7},   {"4294967295", true, 4294967295u},
                          {"4294967296", false, 0}, {"", false, 0},       {"abc", false, 0},
                          {"-3", false, 0},         {"+3", true, 3}};
    for (const Case& c : cases) {
        unsigned id = 0;
        EXPECT_EQ(zqParseSpawnAsset(c.text, &id), c.ok) << c.text;
        // After a refusal only the result is checked, not what became of the id.
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}

}  // namespace
