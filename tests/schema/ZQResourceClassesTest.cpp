/*
 * Checks the resource model classes against one table of names and attribute lines. Each class is
 * made by name through the controller, described as text and compared with its row; the same rows
 * then drive a round trip through bytes and a copy. The last two tests look closer at the limits
 * of the atlas attributes and at how lookups treat a circle, which derives from the polygon.
 */
#include <gtest/gtest.h>

#include "ZQResourceTestBase.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQModelAtlas.h"
#include "schema/ZQModelCircle.h"

namespace {

// Lines are compared whole and in order, so a new attribute, another default or a changed limit in
// a class needs its row changed as well.
struct ExpectedClass {
    std::string className;
    std::vector<std::string> attributes;
};

// The resource classes as their descriptions give them: default name, then each
// attribute in creation order with its default and limits.
const std::vector<ExpectedClass> kResourceClasses = {
    {"ZQModelFont", {"Name: String 'Default Font'"}},
    {"ZQModelSound", {"Name: String ''"}},
    {"ZQModelSprite",
     {"Name: String ''", "Size: Size (0, 0)", "Source Rect: Rect (0, 0, 0, 0)", "SourceSize: Size (0, 0)",
      "Format: String 'png'", "Offset: Point (0, 0)", "Has Alpha: Bool false", "Image Hash: String ''"}},
    {"ZQModelAtlas",
     {"Name: String ''", "width: Float 2048, 128..4096", "height: Float 2048, 128..4096", "padding: Float 4"}},
    {"ZQModelSpriteContainer",
     {"Name: String ''", "Animation Speed: Float 1", "Duration: Float 0", "Excluded From Atlas: Bool false",
      "Has Alpha: Bool false"}},
    {"ZQModelAnimation",
     {"Name: String ''", "Speed: Float 1", "Duration: Float 0", "Loop: Bool true", "Additive Blending: Bool false"}},
    {"ZQModelMesh",
     {"Name: String ''", "Extension: String 'obj'", "Has Skin: Bool false", "Mesh Hash: String ''",
      "Skin Hash: String ''"}},
    {"ZQModelKeyframeAnimation", {"Name: String ''", "Hash: String ''", "Duration: Float 0"}},
    {"ZQModelSkeleton", {"Name: String ''"}},
    {"ZQModelPolygon", {"Name: String ''"}},
    {"ZQModelCircle", {"Name: String ''"}},
};

class ZQResourceClassesTest : public ZQResourceTestBase {};

TEST_F(ZQResourceClassesTest, TheRegistryMakesEachClassWithItsAttributes) {
    for (const ExpectedClass& expected : kResourceClasses) {
        // The trace puts the class name into a failure message, since all rows share the same
        // checks.
        SCOPED_TRACE(expected.className);
        auto model = controller()->createModel(expected.className);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->className(), expected.className);
        EXPECT_EQ(zqtest::resourceAttributeLines(*model), expected.attributes);
    }
}

TEST_F(ZQResourceClassesTest, EveryValueSurvivesPackingAndCopying) {
    for (const ExpectedClass& expected : kResourceClasses) {
        SCOPED_TRACE(expected.className);
        auto model = controller()->createModel(expected.className);
        for (ZQBaseAttribute* attribute : model->attributes()) zqtest::changeResourceAttribute(*attribute);
        const auto changed = zqtest::resourceAttributeLines(*model);
        // Without a real change the checks below would pass on defaults alone, even if nothing
        // were packed or copied.
        ASSERT_NE(changed, expected.attributes);

        auto read = controller()->createModel(expected.className);
        zqtest::roundTripAttributes(*model, *read);
        EXPECT_EQ(zqtest::resourceAttributeLines(*read), changed);
        // Reading takes over the packed id, so both models now have the same one; a copy gets an
        // id of its own instead.
        EXPECT_EQ(read->id(), model->id());

        auto copy = model->clone(false, false);
        EXPECT_EQ(copy->className(), expected.className);
        EXPECT_NE(copy->id(), model->id());
        EXPECT_EQ(zqtest::resourceAttributeLines(*copy), changed);
    }
}

TEST_F(ZQResourceClassesTest, AtlasSizesStayWithinTheirLimitsAndPaddingIsFree) {
    auto atlas = ZQModelAtlas::create();
    auto* width = atlas->exactAttribute<ZQAttributeFloat>("width");
    auto* padding = atlas->exactAttribute<ZQAttributeFloat>("padding");
    // Values outside 128 to 4096 are moved to the nearer limit, so 5000 is stored as 4096 and 100
    // as 128. Padding has no limits and keeps even -12.
    const struct {
        float set;
        float stored;
    } widths[] = {{5000, 4096}, {100, 128}, {1024, 1024}};
    for (const auto& row : widths) {
        width->setValue(row.set);
        EXPECT_EQ(width->value(), row.stored) << row.set;
    }
    padding->setValue(-12);
    EXPECT_EQ(padding->value(), -12);
}

TEST_F(ZQResourceClassesTest, ACircleIsAKindOfPolygonButNotExactlyOne) {
    // Held as the base type because castFrom goes by the object's real class: isKindOf accepts a
    // derived class, castFrom wants exactly the polygon.
    std::shared_ptr<ZQModel> circle = ZQModelCircle::create();
    EXPECT_TRUE(circle->isKindOf(ZQModelPolygon::staticClassId()));
    EXPECT_EQ(ZQModelPolygon::castFrom(circle), nullptr);
    EXPECT_NE(controller()->modelOfKindById<ZQModelPolygon>(circle->id()), circle) << "not registered";
    // Creating a model does not make it findable; only after this call does the lookup by kind
    // return it. The lookup by exact class still gives null for a circle.
    controller()->addModel(circle);
    EXPECT_EQ(controller()->modelOfKindById<ZQModelPolygon>(circle->id()), circle);
    EXPECT_EQ(controller()->modelById<ZQModelPolygon>(circle->id()), nullptr);
}

}  // namespace
