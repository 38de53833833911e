// The component container: building from a model tree, signal routing (order, pause, the
// depth limit that cuts a connection cycle), removal, lookups and the attribute index with
// a placement's overrides. Script components stand in for every component: they are the
// components the factory builds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/ZQAttributeFloat.h"
#include "model/ZQPackContext.h"
#include "scene3d/ZQCompound.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentGroup.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQScriptAttributeDescriptor.h"
#include "script/ZQComponentScript.h"
#include "script/ZQJsEngine.h"
#include "script/ZQScriptController.h"
#include "tests/script/ZQScriptTestBase.h"
#include "tests/support/ZQTestKeys.h"
#include "tests/support/ZQTestModel.h"

namespace {

using zqtest::addPort;
using zqtest::makeScriptModel;

// The scene's own compound, as far as routing asks: whether the scene is paused.
class PausableScene : public ZQCompound {
public:
    // The second field of Owner is the scene, and here the compound names itself. Routing inside
    // it therefore asks the isPaused() below.
    explicit PausableScene(std::shared_ptr<ZQModel> model)
        : ZQCompound(std::move(model), Owner{nullptr, this, nullptr, nullptr}) {}
    bool isPaused() const override { return paused; }
    bool paused = false;
};

// Logs each signal with the receiving port and the value.
std::string listener(const std::string& name) {
    // log puts a space after each value, which is why the expected lines end in one: "JS Log:
    // early A 5 ". The name lands inside single quotes in the script, so it must not contain one.
    return "function signal(port, value, sender) { log('" + name + "', port, value); }";
}

// Tests put script models under `asset`, connect their ports, and only then build a ZQCompound
// from it. What the components did is read from the log their scripts write, line by line and in
// order.
class ZQCompoundTest : public zqtest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // The script host is fetched before the log is cleared, so that nothing it logs at its
        // start ends up among the exact lines the tests compare.
        host();
        clearLog();
    }
    std::shared_ptr<ZQModelAsset> asset = ZQModelAsset::create("Gadget");
};

TEST_F(ZQCompoundTest, BuildsAComponentForEveryComponentModelOfTheTree) {
    makeScriptModel("First", "", asset);
    auto group = ZQModelComponentGroup::create("Group");
    asset->addChild(group, true);
    makeScriptModel("Inside", "", group);
    makeScriptModel("Last", "", asset);
    // An empty Owner means no scene, entity or placement: building and routing work without them.
    ZQCompound compound(asset, ZQCompound::Owner{});
    std::vector<std::string> names;
    for (ZQComponent* component : compound.components()) {
        names.push_back(component->getModel()->name());
        EXPECT_EQ(component->compound(), &compound);
    }
    // A group yields no component of its own; its children join in child order.
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Inside", "Last"}));
    EXPECT_EQ(compound.componentByName("Inside")->getModel()->name(), "Inside");
    EXPECT_EQ(compound.componentByName("Nobody"), nullptr);
    // A type that cannot be built gives null, and the list keeps its three components.
    EXPECT_EQ(compound.addComponentByType("Sprite", "x"), nullptr);
    EXPECT_EQ(compound.components().size(), 3u);
}

TEST_F(ZQCompoundTest, SignalsGoToTheInputsInTheOutputsConnectionOrder) {
    auto sender = makeScriptModel("Sender", "function update() { component.emitSignal('Out', 5); }", asset);
    auto late = makeScriptModel("Late", listener("late"), asset);
    auto early = makeScriptModel("Early", listener("early"), asset);
    // Without a parent asset this model gets no component, yet it can still be connected to.
    auto stranger = makeScriptModel("Stranger", listener("stranger"));  // in no compound
    // The last argument of addPort sets the direction: in these tests 2 is used for outputs and 1
    // for inputs.
    ZQBaseAttribute* out = addPort(*sender, "Out", 2);
    // The connections are made in the order early, stranger, late, while the asset holds "Late"
    // before "Early". The log can thus tell the two orders apart. The stranger in the middle is
    // passed over and does not stop delivery to the one after it.
    out->connect(addPort(*early, "A", 1), true);
    out->connect(addPort(*stranger, "A", 1), true);
    out->connect(addPort(*late, "B", 1), true);
    ZQCompound compound(asset, ZQCompound::Owner{});
    compound.updateComponents(1.0f / 60);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"JS Log: early A 5 ", "JS Log: late B 5 "}));
}

TEST_F(ZQCompoundTest, AConnectionCycleIsCutAtTheDepthLimit) {
    // `hops` is a global shared by both scripts, so it counts the deliveries of the whole cycle.
    // The typeof test covers the first call, when it does not exist yet.
    const std::string relay =
        "function signal(port, value) { hops = (typeof hops === 'number' ? hops : 0) + 1;"
        " component.emitSignal('Out', value); }";
    auto ping = makeScriptModel("Ping", relay, asset);
    auto pong = makeScriptModel("Pong", relay, asset);
    addPort(*ping, "Out", 2)->connect(addPort(*pong, "In", 1), true);
    addPort(*pong, "Out", 2)->connect(addPort(*ping, "In", 1), true);
    ZQCompound compound(asset, ZQCompound::Owner{});
    // The ping component sends on its output; each hop sends on again.
    JS::RootedValue one(host()->getContext(), JS::Int32Value(1));
    // front() is "Ping", the first model made. Each delivery runs inside the one before: the 32nd
    // still arrives and raises hops to 32, and the send it makes is dropped with a single log
    // line.
    compound.components().front()->emitOutput("Out", one);
    EXPECT_EQ(run("hops"), "value: " + std::to_string(ZQCompound::kMaxRoutingDepth));
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0],
              "[ZQCompound] signal from \"Out\" dropped: routing is 32 calls deep (a connection cycle?)");
}

TEST_F(ZQCompoundTest, NothingIsDeliveredWhileTheSceneIsPaused) {
    auto sender = makeScriptModel("Sender", "", asset);
    auto receiver = makeScriptModel("Receiver", listener("receiver"), asset);
    ZQBaseAttribute* out = addPort(*sender, "Out", 2);
    out->connect(addPort(*receiver, "In", 1), true);
    PausableScene scene(asset);
    ZQComponent* from = scene.componentByName("Sender");
    scene.paused = true;
    // The two signals differ in type and value, so the log shows which one came through: only the
    // 2.5, sent after the pause.
    scene.routeSignalBool(from, out, true);
    scene.paused = false;
    scene.routeSignalNumber(from, out, 2.5f);
    // Only what was sent while running arrives: nothing is queued.
    EXPECT_EQ(logLines(), std::vector<std::string>{"JS Log: receiver In 2.5 "});
}

TEST_F(ZQCompoundTest, ARemovedComponentHearsNothingAndGoesAtTheNextUpdate) {
    auto sender = makeScriptModel("Sender", "", asset);
    auto removed = makeScriptModel(
        "Removed", listener("removed") + "\nfunction onRemove() { log('gone'); }\nfunction update() { log('update'); }",
        asset);
    // This one shows that the components after the removed one still get their update.
    makeScriptModel("Other", "function update() { log('other update'); }", asset);
    ZQBaseAttribute* out = addPort(*sender, "Out", 2);
    out->connect(addPort(*removed, "In", 1), true);
    ZQCompound compound(asset, ZQCompound::Owner{});
    ZQComponent* doomed = compound.componentByName("Removed");
    compound.removeComponent(doomed);
    // Removing null is allowed and changes nothing.
    compound.removeComponent(nullptr);
    EXPECT_TRUE(doomed->isRemoved());
    // Removal only marks the component at first. The list keeps its size until updateComponents,
    // though routing already skips the marked one.
    EXPECT_EQ(compound.components().size(), 3u) << "kept until the next update";
    compound.routeSignalBool(compound.componentByName("Sender"), out, true);
    EXPECT_TRUE(logLines().empty());
    compound.updateComponents(1.0f / 60);
    // onRemove runs during the update and ahead of the next component. The removed component's own
    // update is not called any more.
    EXPECT_EQ(logLines(), (std::vector<std::string>{"JS Log: gone ", "JS Log: other update "}));
    EXPECT_EQ(compound.components().size(), 2u);
}

TEST_F(ZQCompoundTest, ComponentsGoingWithTheirCompoundNeitherSeeNorHearTheOnesGone) {
    auto first = makeScriptModel("First", listener("first"), asset);
    // The script tries both directions while it is being removed: it sends to "First" and counts
    // the components connected to its output.
    auto last = makeScriptModel("Last",
                                "function onRemove() { component.emitSignal('Out', 1);"
                                " log('sees', component.connectedComponents('Out').length); }",
                                asset);
    addPort(*last, "Out", 2)->connect(addPort(*first, "In", 1), true);
    {
        ZQCompound compound(asset, ZQCompound::Owner{});
        // Clears what building the compound logged. It is destroyed at the closing brace, so the
        // expected line comes from that alone.
        clearLog();
    }
    // "First" is already gone when onRemove of "Last" runs: the count is 0, and no line from its
    // listener appears.
    EXPECT_EQ(logLines(), std::vector<std::string>{"JS Log: sees 0 "});
}

TEST_F(ZQCompoundTest, APlacementsOverrideStandsInForItsComponentsAttribute) {
    auto tuned = makeScriptModel("Tuned", "", asset);
    auto plain = makeScriptModel("Plain", "", asset);
    // Both components get a "Speed" of 1, so that an override reaching the wrong one would be
    // noticed.
    for (auto* model : {tuned.get(), plain.get()}) (new ZQAttributeFloat("Speed", model))->setValue(1.0f, true);
    // The placement's data describes one override, for the tuned component only.
    ZQModelAsset described("Description");
    // The name carries the id of the model it is meant for, followed by the attribute's own name.
    // That id is what ties the override to "Tuned" and keeps it away from "Plain".
    auto* override = new ZQAttributeFloat("zq_" + std::to_string(tuned->id()) + "_Speed", &described);
    auto entity = ZQModelEntityAsset::create("Placed", asset);
    zqtest::installKeys(zqtest::coreKeyNames({"overrides"}));
    // The first function writes the description and the second reads it into the entity. The
    // override the entity holds is thus a new object, and its value is set only afterwards.
    zqtest::throughBytes(
        [&](ZQPackContext& c) {
            zqPackDescriptors(c, "overrides", {override}, ZQScriptAttributeDescriptor::Form::kOverride);
        },
        [&](ZQPackContext& c) { entity->unpackAttributes(c); });
    ASSERT_EQ(entity->overrides().size(), 1u);
    static_cast<ZQAttributeFloat*>(entity->overrides()[0])->setValue(9.0f, true);

    // The placement goes in as the fourth field of Owner. Without it the compound would know
    // nothing of the overrides.
    ZQCompound compound(asset, ZQCompound::Owner{nullptr, nullptr, nullptr, entity});
    ZQComponent* tunedComponent = compound.componentByName("Tuned");
    ZQComponent* plainComponent = compound.componentByName("Plain");
    EXPECT_EQ(static_cast<ZQAttributeFloat*>(tunedComponent->attribute("Speed"))->value(), 9.0f);
    EXPECT_EQ(static_cast<ZQAttributeFloat*>(plainComponent->attribute("Speed"))->value(), 1.0f);
    // The override answers to the plain name "Speed" although its own name is longer, but only for
    // the component it belongs to.
    EXPECT_TRUE(tunedComponent->isAttributeNamed(entity->overrides()[0], "Speed"));
    EXPECT_FALSE(plainComponent->isAttributeNamed(entity->overrides()[0], "Speed"));
    // The model's own value, once marked overridden, no longer counts as the attribute.
    ZQBaseAttribute* own = tuned->attribute("Speed");
    // Both flags are needed for the marking. The attribute is still called "Speed", but the
    // override has taken its place, so a change to the hidden value is not mistaken for a change
    // of the one in use.
    own->overridable = own->overridden = true;
    EXPECT_FALSE(tunedComponent->isAttributeNamed(own, "Speed"));
}

}  // namespace
