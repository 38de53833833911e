/*
 * Lists the camera and light classes with the attributes a new instance must have, then hands the
 * table to the two checks of the base fixture. "Range: Float 10, 0.." has a lower limit and no
 * upper one, while "10..175" is bounded at both ends.
 */
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

const std::vector<ExpectedClass> kEntityModels = {
    {"ZQModelCamera",
     entityLines("", {"Projection: StringList ''", "Position Follow: StringList ''", "Rotation Follow: StringList ''",
                      "Rotation Advance: Float 0", "Leaning Factor: Float 0", "Follow Force: Vector3D (1, 1, 1)",
                      "Follow Threshold: Vector3D (0, 0, 0)", "Follow Offset: Vector3D (0, 0, 0)",
                      "Field Of View: Float 60, 10..175", "Orthographic Scale: Float 1, 0.01..100",
                      "Render Distance: Float 4000, 100..100000", "Near Render Distance: Float 1, 0..5000"})},
    {"ZQModelLightSun", entityLines("Sun", {"Light Color: Color (255, 255, 255, 255)", "Intensity: Float 1, 0..1000",
                                            "Ambient Color: Color (0, 0, 0, 255)", "Shadow Distance: Float 2500",
                                            "Shadow Intensity: Float 0.65, 0..3"})},
    {"ZQModelEntityPointLight", entityLines("Point Light", {"Color: Color (255, 255, 255, 255)",
                                                            "Intensity: Float 1, 0..1000", "Range: Float 10, 0.."})},
    {"ZQModelEntitySpotLight",
     entityLines("Spot Light", {"Color: Color (255, 255, 255, 255)", "Intensity: Float 1, 0..1000",
                                "Range: Float 50, 0..", "Cut Off Angle: Float 45, 0..180"})},
};

// Kept apart from the component suite because these rows are built with entityLines instead of
// componentLines.
class ZQEntityModelsTest : public ZQSchemaComponentTest {};

// A change to a default or limit in one of these classes has to be repeated in its row.
TEST_F(ZQEntityModelsTest, TheRegistryMakesEachClassWithItsAttributes) { expectClassTable(kEntityModels); }

// Reads the same rows, so both tests cover the same classes.
TEST_F(ZQEntityModelsTest, EveryValueSurvivesPackingAndCopying) { expectValuesSurviveRoundTrips(kEntityModels); }

}  // namespace
