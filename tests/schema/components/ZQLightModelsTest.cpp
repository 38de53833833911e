/*
 * Checks the light models through their typed accessors: where the sun keeps its colour, how
 * out-of-range numbers are limited, and which base classes the lights report. Values are written
 * through the named attribute and read through the accessor, so both must refer to the same
 * storage.
 */
#include <gtest/gtest.h>

#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQModelComponent.h"
#include "schema/ZQModelEntityPointLight.h"
#include "schema/ZQModelEntitySpotLight.h"
#include "schema/ZQModelLightSun.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

class ZQLightModelsTest : public ZQSchemaComponentTest {};

TEST_F(ZQLightModelsTest, TheSunKeepsItsColourUnderLightColorAlsoInCopies) {
    auto sun = std::static_pointer_cast<ZQModelLightSun>(controller()->createModel("ZQModelLightSun"));
    // The point and spot lights call this attribute "Color"; the sun has it as "Light Color", and
    // a lookup under the other name yields null.
    EXPECT_EQ(sun->attribute("Color"), nullptr);
    auto* color = sun->exactAttribute<ZQAttributeColor>("Light Color");
    ASSERT_NE(color, nullptr);
    color->mutableValue() = cocos2d::Color4F(10, 20, 30, 255);
    EXPECT_EQ(sun->color().g, 20.0f);

    auto copy = std::static_pointer_cast<ZQModelLightSun>(sun->clone(false, false));
    // Changing the source after cloning shows that the copy has its own colour: its green stays
    // 20.
    color->mutableValue() = cocos2d::Color4F(0, 0, 0, 255);
    EXPECT_EQ(copy->color().g, 20.0f);
    EXPECT_EQ(copy->shadowDistance(), 2500.0f);
    EXPECT_FLOAT_EQ(copy->shadowIntensity(), 0.65f);
    EXPECT_EQ(copy->ambientColor().a, 255.0f);
}

TEST_F(ZQLightModelsTest, LightValuesStayWithinTheirLimits) {
    auto sun = ZQModelLightSun::create();
    sun->exactAttribute<ZQAttributeFloat>("Shadow Intensity")->setValue(5.0f);
    sun->exactAttribute<ZQAttributeFloat>("Intensity")->setValue(-1.0f);
    // The upper limit is 3, so 5 reads as 3; the intensity stops at 0 from below.
    EXPECT_EQ(sun->shadowIntensity(), 3.0f);
    EXPECT_EQ(sun->intensity(), 0.0f);

    auto spot = ZQModelEntitySpotLight::create();
    spot->exactAttribute<ZQAttributeFloat>("Cut Off Angle")->setValue(200.0f);
    // The range has a lower limit alone, so -4 becomes 0.
    spot->exactAttribute<ZQAttributeFloat>("Range")->setValue(-4.0f);
    EXPECT_EQ(spot->cutOffAngle(), 180.0f);
    EXPECT_EQ(spot->range(), 0.0f);
    EXPECT_EQ(ZQModelEntityPointLight::create()->range(), 10.0f);
}

TEST_F(ZQLightModelsTest, LightsAreKindsOfTheLightBaseAndOfEntities) {
    std::shared_ptr<ZQModel> lights[] = {ZQModelLightSun::create(), ZQModelEntityPointLight::create(),
                                         ZQModelEntitySpotLight::create()};
    for (const auto& light : lights) {
        EXPECT_TRUE(light->isKindOf(ZQBaseModelEntityLight::staticClassId()));
        EXPECT_TRUE(light->isKindOf(ZQModelEntity::staticClassId()));
        EXPECT_FALSE(light->isKindOf(ZQModelComponent::staticClassId()));
    }
    // Building the base from a spot light copies just the base part, so the result reports the
    // base class name.
    EXPECT_EQ(ZQBaseModelEntityLight::create(*ZQModelEntitySpotLight::create())->className(),
              std::string("ZQBaseModelEntityLight"));
}

}  // namespace
