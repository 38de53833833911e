// The registry makes every screen, world, section, scene, node and object class of this
// family with its attributes, defaults and limits in order, and every value survives a
// pack and unpack through bytes and a copy.
#include "schema/ZQModelNode.h"
#include "schema/ZQModelObjectAsset.h"
#include "schema/ZQNode.h"
#include "schema/components/ZQSchemaComponentTest.h"
#include "schema/screens/ZQScreenModelTest.h"

namespace {

// Builds the expected attribute lines of a screen class. The classes differ in the default name,
// the direction of the "Load" port and the attributes of their own; the rest is shared.
std::vector<std::string> screenLines(const std::string& name, const std::string& load,
                                     const std::vector<std::string>& own = {}) {
    // The order matters, as the lines follow the order in which the attributes are made. A line
    // gives name, type and default, then any limits or flags.
    std::vector<std::string> lines = {"Name: String '" + name + "'",
                                      "Load: Port, " + load,
                                      "Key: String ''",
                                      "Banner Ad: StringList ''",
                                      "Enable Banner Ad: Bool false",
                                      "Interstitial Ad: StringList ''",
                                      "Enable Interstitial Ad: Bool false",
                                      "Banner Ad Freq.: Float 1",
                                      "Interstitial Ad Freq.: Float 1",
                                      "Music: Sound none",
                                      "Loop Music: Bool true",
                                      "Stop BGM on Death: Bool false",
                                      "Background Scene: StringList ''",
                                      "Idle Animation Loop: Bool false",
                                      "Open Animation Frames: Int 40",
                                      "Idle Animation Frames: Int 40",
                                      "Close Animation Frames: Int 0",
                                      "Muted: Bool false"};
    // A derived class adds its attributes after those of its base, so its lines go to the end.
    lines.insert(lines.end(), own.begin(), own.end());
    return lines;
}

// Each entry pairs a class name with its expected lines. assetObjectLines and objectLines supply
// the lines that objects share, given the default name; the emitter is written out in full. In a
// line, "60 ± 20" is a value with its spread and "0..100" a range. The tables are built before any
// test runs, so the functions used here cannot rely on a fixture being set up.
const std::vector<ExpectedClass> kObjectClasses = {
    {"ZQModelObjectMirror", assetObjectLines("Mirror", {"Color: Color (255, 255, 255, 255)"})},
    {"ZQModelObjectParticles", assetObjectLines("Particle", {"Emitters: ParticlesEmitters none"})},
    {"ZQModelObjectParticlesEmitter",
     {"Name: String ''",
      "Position: Point (0, 0), variance",
      "Rotation: Float 0",
      "Scale: Point (1, 1)",
      "Opacity: Float 1",
      "Z Depth: Int 0",
      "Hidden: Bool false",
      "Asset: Asset none",
      "Texture: Sprite none, excluded from atlas",
      "Total Particles: Float 150",
      "Emission Rate: Float 50",
      "Blend Additive: Bool false",
      "Start Size: Float 50, variance",
      "End Size: Float 50, variance",
      "Start Spin: Float 0, variance",
      "End Spin: Float 0, variance",
      "Gravity: Point (0, 0)",
      "Radial Acceleration: Float 0, variance",
      "Speed: Float 60 ± 20, variance",
      "Angle: Float 90 ± 10, variance",
      "Life: Float 3 ± 0.25, variance",
      "Color: Gradient {0: (1, 1, 1, 1); 1: (0, 0, 0, 1)}, flag 1",
      "Color Variation: Gradient {0: (0, 0, 0, 0); 1: (0, 0, 0, 0)}, flag 1",
      "Position Type: StringList ''"}},
    {"ZQModelObjectPath",
     assetObjectLines("Path", {"Search Radius: Float 50", "Speed: Float 50", "Attraction Force: Float 50, 0..100",
                               "Keep Velocity: Bool true", "Image Direction: Bool false", "Play Mode: StringList ''",
                               "Affected Asset: StringList ''", "Object Asset: StringList ''",
                               "Image Transition: StringList ''"})},
    {"ZQModelObjectTrail",
     assetObjectLines("Trail", {"Texture: Sprite none, excluded from atlas", "Start Width: Float 15",
                                "End Width: Float 5", "Speed: Float 50", "Length: Float 300", "Wave Height: Float 0",
                                "Wave Length: Float 50"})},
    {"ZQModelObjectTeleport",
     assetObjectLines("Portal", {"Group ID: Float 0", "Delete Input Object: Bool true", "Single Use: Bool true",
                                 "Exit Only: Bool false", "Search Radius: Float 600"})},
    {"ZQModelObjectScreenJump",
     assetObjectLines("Menu Jump", {"Function: StringList ''", "Pause Current World: Bool false"})},
    {"ZQModelObjectSwipeControl", objectLines("")},
    {"ZQModelObjectLight", assetObjectLines("Light", {"Radius: Float 25", "Color: Color (255, 255, 255, 255)",
                                                      "Cast Shadow: Bool false"})},
    {"ZQModelObjectLabel",
     objectLines("Untitled", {"Action: StringList ''", "World: StringList ''", "Score Type: StringList ''",
                              "Amount: StringList ''", "Alignment: StringList ''", "Text: String ''",
                              "Font: StringList ''", "Tracking: Float 0", "Stick To Edge: Bool false",
                              "Autohide: Float 0", "Calculated Size: Size (100, 100)"})},
    {"ZQModelObjectUnlocker", objectLines("Unlock", {"Unlock Type: StringList ''", "Object: StringList ''"})},
};

// The start screen differs from the plain one only in its name and in "Load", which leads out
// along a single link. The world has all the plain screen's attributes followed by 19 of its own.
// A level section is not a screen, so its lines are written out in full.
const std::vector<ExpectedClass> kScreenClasses = {
    {"ZQModelLevelSection",
     {"Name: String ''", "Init Section: Bool false", "Muted: Bool false", "Solo: Bool false",
      "Start Distance: Float 0", "End Distance: Float -1", "Width: Float 0", "Play Cooldown: Float 0"}},
    {"ZQModelScreen", screenLines("", "in")},
    {"ZQModelScreenStart", screenLines("Start", "out, single link")},
    {"ZQModelScreenScene",
     screenLines("", "in",
                 {"Gravity: Point (0, -50)", "Time Warp: Float 1", "Game Speed Min: Float 0",
                  "Game Speed Max: Float 0", "Speed Increase: Float 0", "Friction: Float 0",
                  "Velocity Drag: Float 1", "Bounce: Float 0", "Score Multiplier: Float 1",
                  "Game Direction: Float 0", "Camera Smooth: Float 0.2", "Align Camera Borders: Bool false",
                  "Back Deletion Threshold: Float 300", "Sides Deletion Threshold: Float 550",
                  "Object Frame Rect: Rect (0, 0, 1, 1)", "Object Frame State 1: FrameEdgeState 0",
                  "Object Frame State 2: FrameEdgeState 0", "Object Frame State 3: FrameEdgeState 0",
                  "Object Frame State 4: FrameEdgeState 0"})},
};

// The node names end in 1 because the numbering finds no other node in the controller; registering
// nodes before the comparison would change these defaults. The scene's entry has a third list,
// naming the attributes whose value is not kept on loading. In its lines "0.." is a range with a
// lower limit only.
const std::vector<ExpectedClass> kGraphClasses = {
    {"ZQNodeScene", {"Name: String 'New World 1'", "Position: Point (0, 0)", "Load: Port, in", "UI: Port, out"}},
    {"ZQNodeUI", {"Name: String 'New UI 1'", "Position: Point (0, 0)", "Load: Port, in"}},
    {"ZQNodeUIStart", {"Name: String 'New UI 1'", "Position: Point (0, 0)", "---: Port", "Load: Port, out"}},
    {"ZQModelRandomNode",
     {"Name: String 'Random'", "Load: Port, in", "Out 1: Port, out, single link", "Out 2: Port, out, single link",
      "Out 3: Port, out, single link"}},
    {"ZQModelScene",
     {"Name: String ''",
      "UI: Port, out, single link",
      "Load: Port, in",
      "2D Mode: Bool false",
      "Essential Mode: Bool false",
      "Gravity: Vector3D (0, -9.8, 0)",
      "Speed: Float 0",
      "Time Warp: Float 1, 0.1..10",
      "Sub Steps: Int 1, 0..20",
      "Adding Threshold: Int 3000",
      "Deletion Threshold: Int 1000",
      "Background Color: Color (37, 37, 37, 255)",
      "Fog: Bool false",
      "Fog Start Distance: Float 3500, 0..",
      "Fog End Distance: Float 4000",
      "Muted: Bool false",
      "Path Rotation: Vector3D (0, 0, 0)"},
     // Every loading starts the level path at rest.
     {"Speed"}},
};

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ZQScreenClassesTest : public ZQScreenModelTest {};

// Compares attributes, defaults and limits with the table, so adding, moving or changing an
// attribute of an object class needs the same change there.
TEST_F(ZQScreenClassesTest, TheRegistryMakesEachObjectClassWithItsAttributes) { expectClassTable(kObjectClasses); }

// Covers the level section too, which sits in the screen table although it is no screen.
TEST_F(ZQScreenClassesTest, TheRegistryMakesEachScreenClassWithItsAttributes) { expectClassTable(kScreenClasses); }

// Relies on a controller without nodes, as the expected names "New World 1" and "New UI 1" are the
// first numbers.
TEST_F(ZQScreenClassesTest, TheRegistryMakesEachGraphClassWithItsAttributes) { expectClassTable(kGraphClasses); }

// Uses the same three tables as the tests above, so a class added to one of them is checked for
// packing and copying without further work here.
TEST_F(ZQScreenClassesTest, EveryValueSurvivesPackingAndCopying) {
    expectValuesSurviveRoundTrips(kObjectClasses);
    expectValuesSurviveRoundTrips(kScreenClasses);
    // "Speed" of the scene is the exception listed in this table: it starts afresh with every
    // loading.
    expectValuesSurviveRoundTrips(kGraphClasses);
}

TEST_F(ZQScreenClassesTest, KindTestsFollowTheClassTree) {
    // One class with the kinds it must accept and those it must refuse.
    struct Case {
        std::string className;
        // Bases of the class, without the class itself and ZQModel, which the loop checks for
        // every case.
        std::vector<std::string> kinds;
        // Mostly relatives that are easy to confuse with a base, such as a sibling or a derived
        // class.
        std::vector<std::string> notKinds;
    };
    // Every class's own kind and those of its registered bases; unrelated classes and the
    // schema bases without an identity of their own are not accepted.
    const std::vector<Case> cases = {
        {"ZQModelScreenStart", {"ZQModelScreen", "ZQModelCompound"}, {"ZQModelScreenScene", "ZQModelScene"}},
        {"ZQModelScreenScene", {"ZQModelScreen", "ZQModelCompound"}, {"ZQModelScreenStart"}},
        {"ZQNodeUIStart", {"ZQNodeUI", "ZQNode"}, {"ZQNodeScene", "ZQModelCompound"}},
        {"ZQNodeScene", {"ZQNode"}, {"ZQNodeUI"}},
        {"ZQModelRandomNode", {"ZQModelNode", "ZQModelCompound"}, {"ZQNode"}},
        {"ZQModelScene", {"ZQModelCompound"}, {"ZQModelScreen", "ZQModelNode"}},
        {"ZQModelObjectParticlesEmitter", {"ZQModelObjectAsset", "ZQModelObject"}, {"ZQModelObjectParticles"}},
        {"ZQModelObjectSwipeControl", {"ZQModelObject"}, {"ZQModelObjectAsset"}},
        {"ZQModelObjectLabel", {"ZQModelObject"}, {"ZQModelObjectAsset"}},
        {"ZQModelLevelSection", {}, {"ZQModelCompound", "ZQModelObject"}},
    };
    // Class ids of classes that the registry makes, and of the unregistered bases.
    auto idOf = [this](const std::string& name) -> unsigned {
        // These five are bases that the registry does not make, so their ids come from the static
        // functions. A further base of that sort used in the table needs a line here.
        if (name == "ZQModelNode") return ZQModelNode::staticClassId();
        if (name == "ZQNode") return ZQNode::staticClassId();
        if (name == "ZQModelCompound") return ZQModelCompound::staticClassId();
        if (name == "ZQModelObject") return ZQModelObject::staticClassId();
        if (name == "ZQModelObjectAsset") return ZQModelObjectAsset::staticClassId();
        // For every other name a model is made just to read its id. The result is used unchecked,
        // so the name must be one that the registry knows.
        return controller()->createModel(name)->classId();
    };
    for (const Case& c : cases) {
        // Adds the class name to every failure in this round, as the kind alone would not tell
        // which case went wrong.
        SCOPED_TRACE(c.className);
        auto model = controller()->createModel(c.className);
        // These two checks hold for every model, so even the level section, whose list of kinds is
        // empty, is tested for its own class and for the common root.
        EXPECT_TRUE(model->isKindOf(model->classId()));
        EXPECT_TRUE(model->isKindOf(ZQModel::staticClassId()));
        // For ZQNodeUIStart this asks for ZQNodeUI, whose id comes from a model made on the spot,
        // and for ZQNode, whose id is static; both must be accepted.
        for (const std::string& kind : c.kinds) EXPECT_TRUE(model->isKindOf(idOf(kind))) << kind;
        // The refusals matter as much: a world and a start screen share the base ZQModelScreen,
        // but neither may pass for the other.
        for (const std::string& kind : c.notKinds) EXPECT_FALSE(model->isKindOf(idOf(kind))) << kind;
    }
}

}  // namespace
