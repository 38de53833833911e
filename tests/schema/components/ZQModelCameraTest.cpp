/*
 * Checks how the camera model reads follow settings, limits its lens values and converts follow
 * distances. Older follow names are translated while data is read, so those cases go through a
 * pack and unpack round trip, while the other tests work on a camera directly.
 */
#include <gtest/gtest.h>

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQModelCamera.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

using cocos2d::Vec3;

class ZQModelCameraTest : public ZQSchemaComponentTest {
protected:
    // A camera read from data holding these follow texts.
    std::shared_ptr<ZQModelCamera> readFollow(const std::string& position, const std::string& rotation) {
        // The source exists to produce packed data with the given texts; the camera that does the
        // reading is a separate one from the registry.
        auto source = ZQModelCamera::create();
        source->exactAttribute<ZQAttributeStringList>("Position Follow")->setValue(position);
        source->exactAttribute<ZQAttributeStringList>("Rotation Follow")->setValue(rotation);
        auto camera = std::static_pointer_cast<ZQModelCamera>(controller()->createModel("ZQModelCamera"));
        zqtest::roundTripAttributes(*source, *camera);
        return camera;
    }
};

TEST_F(ZQModelCameraTest, OlderFollowNamesBecomeFollowNumbers) {
    // Known names turn into numbers and other texts pass through unchanged. "kPathHorizontal" is
    // not a known name for the position, and "-1" is already in the newer form.
    for (const auto& [stored, read] :
         std::vector<std::pair<std::string, std::string>>{{"kNone", "0"},
                                                          {"kPath", "-1"},
                                                          {"kCharacter", "-2"},
                                                          {"kPathHorizontal", "kPathHorizontal"},
                                                          {"-1", "-1"}})
        EXPECT_EQ(readFollow(stored, "")->positionFollow(), read) << stored;
    // Rotation has a mapping of its own: "kCharacter" is -3 here but -2 for the position, and -2
    // stands for "kPathHorizontal". The two mappings cannot be merged.
    for (const auto& [stored, read] : std::vector<std::pair<std::string, std::string>>{
             {"kNone", "0"}, {"kPath", "-1"}, {"kPathHorizontal", "-2"}, {"kCharacter", "-3"}, {"kOther", "kOther"}})
        EXPECT_EQ(readFollow("", stored)->rotationFollow(), read) << stored;
}

TEST_F(ZQModelCameraTest, LensValuesStayWithinTheirLimits) {
    auto camera = ZQModelCamera::create();
    camera->exactAttribute<ZQAttributeFloat>("Field Of View")->setValue(5.0f);
    EXPECT_EQ(camera->fieldOfView(), 10.0f);
    // The setter is bound by the same kind of limit as a direct write to the attribute: 500 is cut
    // to 100.
    camera->setOrthographicScale(500.0f);
    EXPECT_EQ(camera->orthographicScale(), 100.0f);
    camera->exactAttribute<ZQAttributeFloat>("Near Render Distance")->setValue(-1.0f);
    EXPECT_EQ(camera->nearRenderDistance(), 0.0f);
}

TEST_F(ZQModelCameraTest, FollowDistancesAreGivenInSceneUnitsAndCopiesAnswerForThemselves) {
    auto camera = ZQModelCamera::create();
    camera->exactAttribute<ZQAttributeVector3D>("Follow Offset")->setValue(Vec3(1, 0, -2));
    camera->exactAttribute<ZQAttributeVector3D>("Follow Threshold")->setValue(Vec3(0.5f, 1, 0));
    camera->exactAttribute<ZQAttributeFloat>("Rotation Advance")->setValue(3.0f);
    camera->exactAttribute<ZQAttributeFloat>("Leaning Factor")->setValue(0.25f);
    camera->setProjection("kOrthogonal");
    // The accessor multiplies by 50, so an offset of (1, 0, -2) comes out as (50, 0, -100) and a
    // threshold of 0.5 as 25. The attribute itself holds the unscaled numbers.
    EXPECT_EQ(camera->followOffset(), Vec3(50, 0, -100));
    EXPECT_EQ(camera->followThreshold(), Vec3(25, 50, 0));

    auto copy = std::static_pointer_cast<ZQModelCamera>(camera->clone(false, false));
    // The source is altered after cloning, so a copy that still read from it would fail the checks
    // below.
    camera->setProjection("kPerspective");
    camera->exactAttribute<ZQAttributeFloat>("Rotation Advance")->setValue(0.0f);
    EXPECT_EQ(copy->projection(), "kOrthogonal");
    EXPECT_EQ(copy->followOffset(), Vec3(50, 0, -100));
    EXPECT_EQ(copy->rotationAdvance(), 3.0f);
    EXPECT_EQ(copy->leaningFactor(), 0.25f);
    EXPECT_EQ(copy->followForce(), Vec3(1, 1, 1));
    EXPECT_EQ(copy->renderDistance(), 4000.0f);
}

}  // namespace
