#include "schema/components/ZQSchemaComponentTest.h"

namespace {

// The eight attributes every entity model starts with.
std::vector<std::string> entity(const std::string& name, std::vector<std::string> own) {
    std::vector<std::string> lines = {"Name: String '" + name + "'",
                                      "Position: Vector3D (0, 0, 0)",
                                      "Rotation: Vector3D (0, 0, 0)",
                                      "Scale: Vector3D (1, 1, 1)",
                                      "Hidden: Bool false",
                                      "Locked: Bool false",
                                      "Duration: Int 100",
                                      "Looped: Bool false",
                                      "Global Z: Float 0"};
    lines.insert(lines.end(), own.begin(), own.end());
    return lines;
}

const std::vector<ExpectedClass> kEntityModels = {
    {"ZQModelCamera",
     entity("", {"Projection: StringList ''", "Position Follow: StringList ''", "Rotation Follow: StringList ''",
                 "Rotation Advance: Float 0", "Leaning Factor: Float 0", "Follow Force: Vector3D (1, 1, 1)",
                 "Follow Threshold: Vector3D (0, 0, 0)", "Follow Offset: Vector3D (0, 0, 0)",
                 "Field Of View: Float 60, 10..175", "Orthographic Scale: Float 1, 0.01..100",
                 "Render Distance: Float 4000, 100..100000", "Near Render Distance: Float 1, 0..5000"})},
    {"ZQModelLightSun",
     entity("Sun", {"Light Color: Color (255, 255, 255, 255)", "Intensity: Float 1, 0..1000",
                    "Ambient Color: Color (0, 0, 0, 255)", "Shadow Distance: Float 2500",
                    "Shadow Intensity: Float 0.65, 0..3"})},
    {"ZQModelEntityPointLight",
     entity("Point Light",
            {"Color: Color (255, 255, 255, 255)", "Intensity: Float 1, 0..1000", "Range: Float 10, 0.."})},
    {"ZQModelEntitySpotLight",
     entity("Spot Light", {"Color: Color (255, 255, 255, 255)", "Intensity: Float 1, 0..1000",
                           "Range: Float 50, 0..", "Cut Off Angle: Float 45, 0..180"})},
};

class ZQEntityModelsTest : public ZQSchemaComponentTest {};

TEST_F(ZQEntityModelsTest, TheRegistryMakesEachClassWithItsAttributes) { expectClassTable(kEntityModels); }

TEST_F(ZQEntityModelsTest, EveryValueSurvivesPackingAndCopying) { expectValuesSurviveRoundTrips(kEntityModels); }

}  // namespace
