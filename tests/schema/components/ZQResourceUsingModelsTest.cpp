/*
 * Holds the expected attribute lists of components and entities that use resources such as
 * animations, sounds, meshes and fonts, and runs the two shared table checks on them. Each row
 * starts from the lines common to its kind, added by componentLines or entityLines, and ends with
 * the lines of the class itself; classes built on the shape model get the shape lines in between
 * through shapeThen. The first check reads the rows as the defaults of a new model, the second
 * uses them mainly as a list of classes to change, pack and clone.
 */
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

// The component and entity models that refer to animations, sounds, shapes, meshes,
// images, fonts and keyframe animations.
const std::vector<std::string> kShapeAttributes = {
    "Collision Shape: StringList ''", "Collision Mesh: Mesh none", "Position: Vector3D (0, 0, 0)",
    "Rotation: Vector3D (0, 0, 0)",   "Scale: Vector3D (1, 1, 1)", "Shape Always Visible: Bool false"};

// The six shape attributes, then those of a class built on the shape model.
std::vector<std::string> shapeThen(const std::vector<std::string>& own) {
    // Works on a copy, so the shared list stays as it is for the next row. For the collision
    // component the result is six shape lines and four of its own; componentLines then puts "Name"
    // and "Self" in front, which makes twelve.
    std::vector<std::string> lines = kShapeAttributes;
    lines.insert(lines.end(), own.begin(), own.end());
    return lines;
}

// This table must stay below kShapeAttributes: both are filled at program start in the order they
// are written, and shapeThen reads the other list while this one is built. Every line is compared
// as plain text, so spelling, case, spacing and order all count, and renaming an attribute in a
// model means changing its line here. "Shape -> ZQModelPolygon" expects a new model to hold a
// polygon already, while "Shape none" expects an empty reference. A range such as "0..300" has two
// limits, and "0.." has a lower limit only.
const std::vector<ExpectedClass> kResourceUsingModels = {
    {"ZQModelComponentHealth",
     componentLines("Health", {"Taking Damage Anim.: Animation none", "Taking Damage Sound: Sound none",
                               "Death Delay: Float 0", "Health: Float 1", "Lives: Float 1"})},
    {"ZQModelComponentMove",
     componentLines("Advanced Move", {"Collision Shape: Shape -> ZQModelPolygon", "Animation: Animation none",
                                      "Sound: Sound none", "Activate On Release: Bool false",
                                      "Forced Switch Button: Bool false", "Linear Velocity: Point (0, 0), empty x y",
                                      "Angular Velocity: Float 0, empty", "Mathematical Operation: StringList ''",
                                      "Event: StringList ''", "Affected asset: StringList ''", "Timeout: Float 0"})},
    {"ZQModelComponentIsoJump",
     componentLines(
         "Ghost Jump",
         {"Jump Velocity: Point (0, 50)", "Jump Gravity: Point (0, 100)", "Jump Speed: Float 1",
          "Jump Duration: Float 0.75", "Jump Timeout: Float 0.25", "Jump Count: Float 1", "Continuous Jump: Bool false",
          "Activate On Release: Bool false", "Event: StringList ''", "Syncronize Animation: Bool false",
          "Collision Shape: Shape -> ZQModelPolygon", "Animation: Animation none", "Ground: Animation none",
          "Jump Sound: Sound none", "Double Jump Sound: Sound none"})},
    {"ZQModelComponentSlide", componentLines("Slide", {"Collision Shape: Shape none", "Animation: Animation none",
                                                       "Event: StringList ''", "Slide Sound: Sound none"})},
    {"ZQModelComponentRotationMapper", componentLines("Rotation Mapper", {"Animation: Animation none"})},
    {"ZQModelComponentCharacterIcon",
     componentLines("Character Icon",
                    {"Regular Icon: Animation none", "Locked Icon: Animation none", "Selected Icon: Animation none"})},
    {"ZQModelComponentAnimation3D", componentLines("3D Model", {"Texture: Sprite none, excluded from atlas",
                                                                "Texture Scale: Point (1, 1), overridable",
                                                                "Texture Offset: Point (0, 0), overridable",
                                                                "Subscene Component: Bool false",
                                                                "Assigned Texture Name: String ''",
                                                                "Color: Color (255, 255, 255, 255)",
                                                                "Enabled: Bool false, in",
                                                                "Mesh: Mesh none",
                                                                "Material: StringList ''",
                                                                "Blending: StringList ''",
                                                                "Cast Shadow: Bool true",
                                                                "Receive Shadow: Bool true",
                                                                "2 Sided: Bool false",
                                                                "Alpha Test: Bool false",
                                                                "Alpha Test Threshold: Float 0.5, 0..1",
                                                                "Incandescence: Float 0",
                                                                "Specular Intensity: Float 0",
                                                                "Specular Hardness: Float 0",
                                                                "Position: Vector3D (0, 0, 0)",
                                                                "Rotation: Vector3D (0, 0, 0)",
                                                                "Scale: Vector3D (1, 1, 1)"})},
    {"ZQModelComponentAnimation",
     componentLines("Animation",
                    {"Enabled: Bool false, in", "Animation: Animation none", "Color: Color (255, 255, 255, 255)",
                     "End: Port, out", "Additive Blending: Bool false", "3D Mode: Bool true", "Depth Order: Int 0",
                     "Billboard: Bool false", "2 Sided: Bool false", "Position 3D: Vector3D (0, 0, 0)",
                     "Rotation 3D: Vector3D (0, 0, 0)", "Scale 3D: Point (1, 1)", "Looped: Bool false"})},
    {"ZQModelComponentShape", componentLines("Shape", kShapeAttributes)},
    {"ZQModelComponentPhysics3D",
     componentLines("Physics", shapeThen({"Object Type: StringList '', overridable", "Created: Bool false, out",
                                          "Affected Asset: StringList '', overridable", "Friction: Float 0.5, 0..",
                                          "Restitution: Float 0.1, 0..", "Mass: Float 1, 0..",
                                          "Position Factor: Vector3D (1, 1, 1)", "Rotation Factor: Vector3D (1, 1, 1)",
                                          "Always Active: Bool false", "Collide: Bool false, out"}))},
    {"ZQModelComponentCollision",
     componentLines("If Collide", shapeThen({"Enabled: Bool false, in", "Affected Asset: StringList '', overridable",
                                             "Collide: Bool false, out", "Fixed Rotation: Bool false"}))},
    {"ZQModelComponentTrail",
     componentLines("Trail", {"Enabled: Bool false, in", "Position: Vector3D (0, 0, 0)",
                              "Color: Color (255, 255, 255, 255)", "Texture: Sprite none, excluded from atlas",
                              "Fade: Float 1", "Width: Float 30", "Blending: StringList ''"})},
    {"ZQModelComponentBillboardIcon",
     componentLines("Billboard Icon", {"Texture: Sprite none, excluded from atlas", "Position: Vector3D (0, 0, 0)",
                                       "Scale: Point (1, 1)"})},
    {"ZQModelComponentLabel",
     componentLines("Label", {"Enabled: Bool false, in", "Position: Vector3D (0, 0, 0)", "Rotation: Vector3D (0, 0, 0)",
                              "Scale: Vector3D (1, 1, 1)", "Color: Color (255, 255, 255, 255)",
                              "Alignment: StringList ''", "Text: String ''", "Font: StringList ''"})},
    {"ZQModelComponentKeyframeAnimation",
     componentLines("Keyframe Animation",
                    {"Animation: KeyframeAnimation none", "Looped: Bool false", "Speed: Float 1",
                     "Transition Time: Float 0.5, 0..", "Play: Bool false, in", "Stop: Port, in", "End: Port, out"})},
    {"ZQModelLevelPath", entityLines("", {"Texture: Sprite none, excluded from atlas", "Shape: StringList ''",
                                          "Physics: Bool false", "Material: StringList ''", "Incandescence: Float 0",
                                          "Specular Intensity: Float 0", "Specular Hardness: Float 0"})},
    {"ZQModelLevelBorder",
     entityLines("", {"Draw Path: Bool true", "Border Type: Int 2", "Border Index: Int 0", "Draw Shape: StringList ''",
                      "Texture: Sprite none, excluded from atlas"}),
     {"Draw Path"}},
    {"ZQModelEntityGround",
     entityLines("Ground",
                 {"Ground Type: StringList ''", "Texture: Sprite none, excluded from atlas",
                  "Color: Color (255, 255, 255, 255)", "Texture Scale: Point (1, 1)", "Texture Offset: Point (0, 0)",
                  "Infinite: Bool false", "Length: Float 0, 0..300", "Width: Float 0, 0..300"})},
};

// Adds nothing to the shared fixture; the name of its own groups these tests in the results and
// lets them be run by themselves.
class ZQResourceUsingModelsTest : public ZQSchemaComponentTest {};

// A model that gains, loses or reorders an attribute fails here first, with the class name in the
// trace. The default name is covered too, as it is the first line of each list: "Advanced Move"
// for the move component, for example, and an empty text for the level path.
TEST_F(ZQResourceUsingModelsTest, TheRegistryMakesEachClassWithItsAttributes) {
    expectClassTable(kResourceUsingModels);
}

// The border row is the one with a third field. It names "Draw Path", which loading may set by
// itself, so the check leaves that attribute at true and changes the rest. Without the entry the
// value read back could differ from the one written and the comparison would fail. An attribute
// belongs in that field only when loading really alters it, since whatever is named there is no
// longer tested with a changed value.
TEST_F(ZQResourceUsingModelsTest, EveryValueSurvivesPackingAndCopying) {
    expectValuesSurviveRoundTrips(kResourceUsingModels);
}

}  // namespace
