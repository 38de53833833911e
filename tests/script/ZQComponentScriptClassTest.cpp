// The script class "ComponentScript": what a component script reaches through `this`.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/EventListenerTouchOneByOne.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "platform/ZQRandom.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQJsObject.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelSound.h"
#include "script/ZQComponentScript.h"
#include "script/ZQScriptController.h"
#include "script/ZQScriptHooks.h"
#include "tests/script/ZQScriptTestBase.h"

namespace {

using zqtest::addPort;
using zqtest::makeScriptModel;

// A script that keeps its object in a global of its name, so that tests reach it.
std::string keeping(const std::string& name, const std::string& more = "") {
    // The undeclared name becomes a global on assignment, so keeping("silent") yields "silent =
    // component;" and run() can then use silent. The extra source follows that line.
    return name + " = component;\n" + more;
}

// Tests first fill the asset with script models, attributes and ports, then call build(), and only
// then run expressions on the globals those scripts have set.
class ZQComponentScriptClassTest : public zqtest::ScriptTest {
protected:
    // The script components go first, while the base fixture's host still exists. The hooks are
    // emptied because one test installs a lambda that refers to a local of its own, which must not
    // reach later tests.
    void TearDown() override {
        compound.reset();
        ZQScriptHooks::set({});
        ScriptTest::TearDown();
    }
    // The asset's components, in a compound of no scene.
    void build() { compound = std::make_unique<ZQCompound>(asset, ZQCompound::Owner{}); }

    std::shared_ptr<ZQModelAsset> asset = ZQModelAsset::create("Robot");
    // Null until build() is called; deleting it deletes the components.
    std::unique_ptr<ZQCompound> compound;
};

TEST_F(ZQComponentScriptClassTest, AttributesReadByTheirClass) {
    // Passing the model to an attribute's constructor is enough to attach it: nothing else
    // registers the attributes below, yet the script finds them by name.
    auto model = makeScriptModel("Reader", keeping("reader"), asset);
    auto* speed = new ZQAttributeFloat("Speed", model.get());
    speed->setValue(5.0f, true);
    auto* spread = new ZQAttributeFloat("Spread", model.get());
    spread->setValue(5.0f, true);
    // With value 5 and variable value 1, a read may give anything from 4 to 6, so the check below
    // tests a range over five reads.
    spread->setVariableValue(1.0f);
    auto* empty = new ZQAttributeFloat("Empty", model.get());
    empty->setHasEmpty(true);
    // An empty float reads as null, not as 0.
    empty->setEmpty(true);
    (new ZQAttributeBool("Flag", model.get()))->setValue(true, true);
    auto* point = new ZQAttributePoint("Offset", model.get());
    point->setValue(cocos2d::Vec2(1, 2), true);
    point->setHasEmpty(true, true);
    // Unlike an empty float, an empty point still reads as an object, with both coordinates null,
    // even though (1, 2) was stored.
    point->setEmpty(true, true);
    (new ZQAttributeVector3D("Where", model.get()))->setValue(cocos2d::Vec3(1, 2, 3), true);
    // Values chosen to show the conversion: 255.9 gives 255, not 256, and 300 wraps to 300 - 256 =
    // 44 instead of stopping at 255.
    static_cast<ZQAttributeColor*>(new ZQAttributeColor("Tint", model.get()))->mutableValue() =
        cocos2d::Color4F(255.9f, 128.0f, 0.0f, 300.0f);
    (new ZQAttributeString("Title", model.get()))->setValue("Hello", true);
    (new ZQAttributeStringList("Mode", model.get()))->setValue("kFast", true);
    auto sound = ZQModelSound::create("Beep");
    (new ZQAttributeSound("Noise", model.get()))->setValue(sound);
    // Left without a value to show that an unset sound reads as null, where "Noise" gives a
    // SoundModel.
    new ZQAttributeSound("Silence", model.get());
    build();
    zqSrand(1);

    EXPECT_EQ(run("reader.attribute('Speed')"), "value: 5");
    EXPECT_EQ(run("reader.attribute('Empty')"), "value: null");
    EXPECT_EQ(run("[1, 2, 3, 4, 5].map(function () { var v = reader.attribute('Spread'); return v >= 4 && v <= 6; })"),
              "value: [true,true,true,true,true]");
    EXPECT_EQ(run("reader.attribute('Flag')"), "value: true");
    EXPECT_EQ(run("reader.attribute('Offset')"), "value: {\"x\":null,\"y\":null}");
    EXPECT_EQ(run("reader.attribute('Where') instanceof JSVec3 && JSON.stringify(reader.attribute('Where'))"),
              "value: \"{\\\"x\\\":1,\\\"y\\\":2,\\\"z\\\":3}\"");
    // Colour channels are the stored floats cut to integers, kept in one byte.
    EXPECT_EQ(run("reader.attribute('Tint')"), "value: {\"r\":255,\"g\":128,\"b\":0,\"a\":44}");
    EXPECT_EQ(run("reader.attribute('Title') + reader.attribute('Mode')"), "value: \"HellokFast\"");
    EXPECT_EQ(run("reader.attribute('Noise') instanceof SoundModel"), "value: true");
    EXPECT_EQ(run("reader.attribute('Silence')"), "value: null");
    EXPECT_EQ(run("reader.attribute('Nothing')"), "value: null");
    // The model's name is readable as an attribute although the test added none called so. The
    // second argument has no effect on an attribute that is not a port.
    EXPECT_EQ(run("reader.attribute('Name', 'ignored')"), "value: \"Reader\"");
    EXPECT_EQ(run("reader.attribute()"), "error: expecting 1 or 2 arguments - name, value[optional]");
    EXPECT_EQ(run("reader.attribute(5)"), "error: expecting string argument");
}

TEST_F(ZQComponentScriptClassTest, PortsReadAsTheirConnectedComponents) {
    auto asker = makeScriptModel("Asker", keeping("asker"), asset);
    // A script with a requested() function answers a port read with its return value. The log line
    // records which arguments arrived.
    auto answering = makeScriptModel("Answering", keeping("answering",
                                                           "function requested(name, value, caller) {\n"
                                                           "    log('asked', name, value, caller === asker);\n"
                                                           "    return 7;\n}"),
                                     asset);
    // Has no requested(), so the component object itself stands in the result.
    auto silent = makeScriptModel("Silent", keeping("silent"), asset);
    // The last argument sets the direction: ports made with 1 are listed by inputSignals() and
    // those with 2 by outputSignals().
    ZQBaseAttribute* ask = addPort(*asker, "Ask", 2);
    // Links are made in the order the results are expected: the answer 7 first, then silent.
    ask->connect(addPort(*answering, "Question", 1), true);
    ask->connect(addPort(*silent, "Question", 1), true);
    addPort(*asker, "Lonely", 2);
    addPort(*asker, "Ear", 1);
    build();
    clearLog();
    EXPECT_EQ(run("a = asker.attribute('Ask', 'why'), [a[0], a[1] === silent]"), "value: [7,true]");
    // The callee is told its own port's name, "Question", not the "Ask" that the caller read.
    EXPECT_EQ(logLines(), std::vector<std::string>{"JS Log: asked Question why true "});
    EXPECT_EQ(run("asker.attribute('Lonely')"), "value: null") << "a port without links reads null";
    // Here an unlinked port gives an empty list, where attribute() gives null.
    EXPECT_EQ(run("asker.connectedComponents('Lonely')"), "value: []");
    EXPECT_EQ(run("c = asker.connectedComponents('Ask'), c.length === 2 && c[0] === answering && c[1] === silent"),
              "value: true");
    EXPECT_EQ(run("asker.connectedComponents('Unknown')"), "value: []");
    EXPECT_EQ(run("asker.inputSignals()"), "value: [\"Ear\"]");
    // "Self" was not added by this test; the script model brings it, ahead of the added ports.
    EXPECT_EQ(run("asker.outputSignals()"), "value: [\"Self\",\"Ask\",\"Lonely\"]");
    EXPECT_EQ(run("asker.connectedComponents()"), "error: expecting 1 argument - connection name");
    EXPECT_EQ(run("asker.inputSignals(1)"), "error: expecting 0 arguments");
}

TEST_F(ZQComponentScriptClassTest, EmitSignalHandsTheValueOnUnchanged) {
    auto sender = makeScriptModel("Sender", keeping("sender"), asset);
    auto receiver = makeScriptModel(
        "Receiver", "function signal(name, value, from) { received = value; log(name, from === sender); }", asset);
    addPort(*sender, "Out", 2)->connect(addPort(*receiver, "In", 1), true);
    build();
    clearLog();
    // The comparison runs right after emitSignal in the same expression, so the signal must arrive
    // before the call returns, and as the same object rather than a copy.
    EXPECT_EQ(run("v = {x: 1, y: 2}, sender.emitSignal('Out', v), received === v"), "value: true");
    EXPECT_EQ(logLines(), std::vector<std::string>{"JS Log: In true "});
    // An unknown port name is ignored without an error, while wrong argument counts or types raise
    // one.
    EXPECT_EQ(run("sender.emitSignal('Nowhere', 1)"), "value: undefined");
    EXPECT_EQ(run("sender.emitSignal('Out')"), "error: expecting 2 arguments - name, value");
    EXPECT_EQ(run("sender.emitSignal(1, 2)"), "error: expecting string as 1st argument");
}

TEST_F(ZQComponentScriptClassTest, SceneUiAndEntityOfAComponentOutsideA3DScene) {
    makeScriptModel("Looker", keeping("looker"), asset);
    build();
    // Stands in for a running scene: a bare script object of class Scene with no real scene behind
    // it.
    ZQJsObject running;
    running.createJsObject(ZQJsClassId::kScene, &running);
    ZQScriptHooks hooks;
    // Captures the local by reference, so the hook is valid only while this test body runs.
    hooks.runningSceneObject = [&running] { return running.getJsObject(); };
    ZQScriptHooks::set(hooks);
    // Without a scene of its own the component sees the running scene; no UI screen runs.
    EXPECT_EQ(run("looker.scene() instanceof Scene"), "value: true");
    EXPECT_EQ(run("looker.ui()"), "value: null");
    EXPECT_EQ(run("looker.name()"), "value: \"Looker\"");
    // No entity: an exception the script can catch.
    EXPECT_EQ(run("looker.entity()"), "error: component has no entity");
    // A missing animation reads as null, in contrast to the missing entity, which throws.
    EXPECT_EQ(run("looker.animation('x')"), "value: null");
}

TEST_F(ZQComponentScriptClassTest, EnableTouchChecksItsArguments) {
    makeScriptModel("Toucher", keeping("toucher"), asset);
    build();
    // The cast is unchecked and relies on the script being the only component added to the asset.
    auto* toucher = static_cast<ZQComponentScript*>(compound->components().front());
    EXPECT_EQ(run("toucher.enableTouch()"), "value: undefined");
    ASSERT_NE(toucher->touchListener(), nullptr);
    // Without arguments a listener is created, but touches are not swallowed; the later call with
    // true switches that on.
    EXPECT_FALSE(toucher->touchListener()->isSwallowTouches());
    EXPECT_EQ(run("toucher.enableTouch(true, 2.9)"), "value: undefined");
    EXPECT_TRUE(toucher->touchListener()->isSwallowTouches());
    // A number is not converted to a bool, and the error text depends on how many arguments were
    // given.
    EXPECT_EQ(run("toucher.enableTouch(1)"), "error: expecting bool argument");
    EXPECT_EQ(run("toucher.enableTouch(true, 'x')"), "error: expecting 1 bool and 1 number argument");
    // A third argument raises no error, unlike the surplus argument to inputSignals().
    EXPECT_EQ(run("toucher.enableTouch(false, 1, 2)"), "value: undefined");
}

}  // namespace
