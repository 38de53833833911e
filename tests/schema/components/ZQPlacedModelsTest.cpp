/*
 * Checks the models that place assets, and the actor assets themselves, against one table of
 * expected attribute lines. The table's rows are put together by entityLines and the local asset
 * helper, and both tests walk the same rows: one compares newly made models with them, the other
 * changes the values and sends them through packing and cloning. A further class needs only a
 * further row.
 */
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

// The lines of an asset: "Name", the asset's outline and group, then the given ones.
std::vector<std::string> asset(const std::string& name, const std::vector<std::string>& own) {
    std::vector<std::string> lines = {"Name: String '" + name + "'", "Collision Shape: Shape none",
                                      "Collision Group: StringList ''"};
    // A class's own lines go last because expectClassTable compares whole lists, order included.
    lines.insert(lines.end(), own.begin(), own.end());
    return lines;
}

// The entity models that place assets, and the actor assets.
const std::vector<ExpectedClass> kPlacedModels = {
    {"ZQModelEntityAsset", entityLines("", {"Asset: Asset none"})},
    {"ZQModelEntityLinker", entityLines("Linker", {"Entity A: EntityAsset none", "Entity B: EntityAsset none",
                                                   "Type: StringList ''", "Hinge Axis: StringList ''"})},
    {"ZQModelAssetUnitActor", asset("Unit", {})},
    {"ZQModelAssetUnitActorUi", asset("", {})},
    {"ZQModelAssetActor", asset("Actor", {"Can Be Selected: Bool true", "Purchase Method: StringList ''",
                                          "Web Link: String ''", "Price: Float 0", "Store Identifier: String ''"})},
};

class ZQPlacedModelsTest : public ZQSchemaComponentTest {};

TEST_F(ZQPlacedModelsTest, TheRegistryMakesEachClassWithItsAttributes) { expectClassTable(kPlacedModels); }

TEST_F(ZQPlacedModelsTest, EveryValueSurvivesPackingAndCopying) { expectValuesSurviveRoundTrips(kPlacedModels); }

}  // namespace
