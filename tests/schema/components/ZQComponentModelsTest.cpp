/*
 * Holds a table of component classes with the attributes a new instance must have, and runs two
 * checks inherited from the base fixture over it. A row pairs the registered class name with lines
 * that give an attribute's name, type and default, followed by its traits. "Volume: Float 1, 0..1"
 * is a Float that starts at 1 and is limited to 0..1, and "in" or "out" marks the direction of a
 * port. Attribute names are compared as text, so a row must follow the class to the letter, down
 * to the " " that names the output of the Math component.
 */
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

// The component models of 3D entities and scenes: motion, signal processing, input,
// sound, particles and post effects.
const std::vector<ExpectedClass> kComponentModels = {
    {"ZQModelComponentPhysics3DMove",
     componentLines("Move", {"Enabled: Bool false, in", "Affected Direction: Bool false",
                             "Linear Velocity: Vector3D (0, 0, 0), in", "Angular Velocity: Vector3D (0, 0, 0), in",
                             "Duration: Float 0"})},
    {"ZQModelComponentMove3D",
     componentLines("Move", {"Force: Float 10", "Position: Vector3D (0, 0, 0), in", "Rotation: Vector3D (0, 0, 0), in",
                             "Affected Direction: Bool false"})},
    {"ZQModelComponentAttraction", componentLines("Attraction", {"Enabled: Bool false, in", "Magnitude: Float 0.5",
                                                                 "Speed: Float 1", "Target: Port, in"})},
    {"ZQModelComponentConverter",
     componentLines("Converter", {"inPoint: Point (0, 0), in", "inXFloat: Float 0, in", "inYFloat: Float 0, in",
                                  "inZFloat: Float 0, in", "outXFloat: Float 0, out", "outYFloat: Float 0, out",
                                  "out3D: Vector3D (0, 0, 0), out", "Conversion: StringList ''"})},
    {"ZQModelComponentTimer",
     componentLines("Timer", {"Timeout: Bool false, out", "Timer: Float 0, variance", "Time: Float 0, out"})},
    {"ZQModelComponentAnimationCurve",
     componentLines("Animation Curve", {"Out: Float 0, out", "3D: Vector3D (0, 0, 0), out", "Duration: Int 100",
                                        "Play: Bool false, in", "Looped: Bool false", "Output: Port, out"})},
    {"ZQModelComponentMath",
     componentLines("Math", {"Operators: StringList ''", "A: Float 0, in", "B: Float 0, in", " : Float 0, out"})},
    {"ZQModelComponentDistance", componentLines("Distance", {"Reached: Bool false, out", "Target: Float 0"})},
    {"ZQModelComponentJoystick",
     componentLines("Touch Move", {"X: Float 0, out", "Y: Float 0, out", "Scale: Point (1, 1)", "Offest: Point (0, 0)",
                                   "Control Style: StringList ''"})},
    {"ZQModelComponentTouch",
     componentLines("Touch", {"Enabled: Bool false, in", "Pressed: Bool false, out", "Released: Bool false, out"})},
    {"ZQModelComponentLevelPath",
     componentLines("Move Path", {"Position: Vector3D (0, 0, 0), in", "Rotation: Vector3D (0, 0, 0), in",
                                  "Position Out: Vector3D (0, 0, 0), out", "Rotation Out: Vector3D (0, 0, 0), out"})},
    {"ZQModelComponentFollow",
     componentLines("Follow", {"Model To Copy: StringList ''", "Copies: Float 0, in", "Space: Float 0",
                                         "Curve: Port, in"})},
    {"ZQModelComponentEvent", componentLines("Event", {"Game Over: Bool false, in", "Menu Jump: Bool false, in",
                                                       "Pause Current World: Bool true"})},
    {"ZQModelComponentLinker", componentLines("Linker", {"Object: Port, in"})},
    {"ZQModelComponentKeyButton",
     componentLines("Keyboard Button", {"Pressed: Bool false, out", "Released: Bool false, out", "Button: Key 0"})},
    {"ZQModelComponentKeyMove", componentLines("Keyboard Move", {"X: Float 0, out", "Y: Float 0, out"})},
    {"ZQModelComponentUIButton",
     componentLines("UI Button", {"UI Buttons: StringList ''", "Enabled: Bool true, in", "Pressed: Bool false, out",
                                  "Released: Bool false, out"})},
    {"ZQModelComponentMouseButton",
     componentLines("Mouse Button",
                    {"Mouse Buttons: StringList ''", "Pressed: Bool false, out", "Released: Bool false, out"})},
    {"ZQModelComponentMouseMove", componentLines("Mouse Move", {"Position: Point (0, 0), out"})},
    {"ZQModelComponentMouseScroll", componentLines("Mouse Scroll", {"Scroll: Point (0, 0), out"})},
    {"ZQModelComponentSound",
     componentLines("Sound", {"Enable: Bool false, in", "Sound: Sound none", "Volume: Float 1, 0..1",
                              "Looped: Bool false", "Overlapping: Bool true"})},
    {"ZQModelComponentParticles",
     componentLines("Particles", {"Enabled: Bool false, in", "Position: Vector3D (0, 0, 0)", "Scale: Float 1",
                                  "Preset: StringList ''"})},
    {"ZQModelComponentPostEffects", componentLines("Post Effects", {"Enabled: Bool true, in"})},
    {"ZQModelComponentSimpleEffects",
     componentLines("Simple Effects", {"Kernel Effect: StringList ''", "Kernel Offset: Float 0",
                                       "Grayscale: Bool false", "Pixelate Amount: Point (0, 0)"})},
    {"ZQModelComponentGaussianBlurEffect",
     componentLines("Gaussian Blur", {"Passets Count: UInt 5", "Blur Size: UInt 5", "Horizontal Offset: Point (1, 1)",
                                      "Vertical Offset: Point (1, 1)"})},
    {"ZQModelComponentScript", componentLines("Script", {})},
    {"ZQModelComponentState", componentLines("State", {})},
    {"ZQModelComponentGroup", componentLines("", {})},
};

// Adds nothing to the base fixture and just gives these tests a suite name of their own. The
// controller and both table checks are inherited, so a change to the base reaches the entity tests
// as well.
class ZQComponentModelsTest : public ZQSchemaComponentTest {};

// A changed default, limit or port direction in a component needs the same change in its row, or
// this test fails. Rows are told apart by class name and not by title: "Move" is the title of both
// ZQModelComponentPhysics3DMove and ZQModelComponentMove3D. An empty list, as for Script, State
// and Group, means that the class declares nothing beyond what componentLines supplies.
TEST_F(ZQComponentModelsTest, TheRegistryMakesEachClassWithItsAttributes) { expectClassTable(kComponentModels); }

// Uses the same table, so a row added for the defaults is covered here without further work. The
// names in the rows matter beyond this process, because values are packed under their attribute
// names: renaming an attribute in both the class and its row would satisfy the table but leave
// earlier data under the old key.
TEST_F(ZQComponentModelsTest, EveryValueSurvivesPackingAndCopying) { expectValuesSurviveRoundTrips(kComponentModels); }

}  // namespace
