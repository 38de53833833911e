/*
 * Holds the expected attributes of the 2D behaviour and game-world settings models as one table,
 * and runs two checks over it. Each row pairs a class name with its component title and attribute
 * lines, written in the form that describeAttribute produces: name, kind, default value, then
 * notes such as "in", "out" or "variance". The tests only pass the table on to the shared fixture,
 * so a new model is covered by adding a row. Names and defaults are given as the classes spell
 * them, and a change there needs the same change here.
 */
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

// The 2D behaviour models and the game-world settings models.
const std::vector<ExpectedClass> kBehaviourModels = {
    {"ZQModelComponentDelay", componentLines("Delay", {"Delay: Float 0.5", "In: Bool false, in",
                                                       "Reset: Bool false, in", "Out: Bool false, out"})},
    {"ZQModelComponentDamage", componentLines("Damage", {"Damage: Float 1", "Damage delay: Float 0"})},
    {"ZQModelComponentMotor",
     componentLines(
         "Motor", {"Linear Velocity: Point (0, 0)", "Angular Velocity: Float 0", "Event: StringList ''",
                   "Linear Multiplier: Point (1, 1)", "Angular Multiplier: Float 1", "Affected asset: StringList ''"})},
    {"ZQModelComponentSpawner",
     componentLines("Spawner", {"Enabled: Bool false, in", "Object: Port, out", "Spawn Rate: Float 1, variance",
                                "Spawn Action: StringList ''", "Spawn Asset: StringList ''"})},
    {"ZQModelComponentWakeup", componentLines("Wake Up", {"Wake Up: StringList ''", "Wakeup Distance: Float 0",
                                                          "Sleep: StringList ''", "Sleep Distance: Float 0"})},
    {"ZQModelComponentRemove", componentLines("Remove", {"Enabled: Bool false, in"})},
    {"ZQModelComponentCharacterGameplaySettings",
     componentLines("Character Gameplay Settings",
                    {"Max Speed: Point (27, 0)", "Bounce Force: Point (0, 50)", "Jump Force: Point (0, 0)",
                     "Jump Timeout: Float 0.25", "Jump Counter: Float 0", "Ground Threshold: Float 0.01",
                     "Jump From Ground: Bool false", "Left Lean Force: Float 0", "Right Lean Force: Float 0",
                     "Platform Friction: Float 0", "Rotation Drag: Float 1", "Air Drag: Point (1, 1)",
                     "Direct Movement: Bool false", "Forced Movement: Bool true", "Fixed Rotation: Bool false",
                     "Image Direction: Bool false"})},
    {"ZQModelComponentForcedMovement",
     componentLines("Forced Movement", {"Froce Min: Float 3", "Force Max: Float 10", "Force Increase: Float 0.1"})},
    {"ZQModelComponentDeletionThreshold",
     componentLines("Object Deletion Threshold",
                    {"Back Deletion Threshold: Float 300", "Sides Deletion Threshold: Float 550"})},
    {"ZQModelComponentScore",
     componentLines("Score", {"Reset Coins: Bool false", "Reset Points: Bool false", "Reset Distance: Bool false"})},
};

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ZQBehaviourModelsTest : public ZQSchemaComponentTest {};

TEST_F(ZQBehaviourModelsTest, TheRegistryMakesEachClassWithItsAttributes) { expectClassTable(kBehaviourModels); }

// Runs over the same table as the class check, so both tests cover the same set of models and a
// row cannot be listed for one and forgotten for the other.
TEST_F(ZQBehaviourModelsTest, EveryValueSurvivesPackingAndCopying) { expectValuesSurviveRoundTrips(kBehaviourModels); }

}  // namespace
