/*
 * Checks that the factory builds an attribute from a class name and attaches it to the given
 * model. One test walks a list of accepted names, then looks at the defaults of a float; the other
 * passes names that yield null.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "model/ZQAttributeFloat.h"
#include "model/ZQModelTestBase.h"
#include "schema/ZQAttributeFactory.h"

namespace {

class ZQAttributeFactoryTest : public ZQModelTestBase {};

TEST_F(ZQAttributeFactoryTest, MakesDefaultAttributesOfTheNamedClass) {
    const char* names[] = {"ZQAttributeColor", "ZQAttributeInt", "ZQAttributeUInt", "ZQAttributeBool",
                           "ZQAttributeFloat", "ZQAttributeDouble", "ZQAttributeGradient", "ZQAttributePoint",
                           "ZQAttributeRect", "ZQAttributeSize", "ZQAttributeSound", "ZQAttributeString",
                           "ZQAttributeStringList", "ZQAttributeVector3D", "ZQAttribute"};
    auto model = ZQTestModel::create("Script");
    for (const char* className : names) {
        ZQBaseAttribute* made = createAttributeByClassName(className, std::string("a ") + className, model.get());
        ASSERT_NE(made, nullptr) << className;
        EXPECT_STREQ(made->className(), className);
        EXPECT_EQ(made->model(), model.get());
    }
    auto* speed = static_cast<ZQAttributeFloat*>(createAttributeByClassName("ZQAttributeFloat", "Speed", model.get()));
    EXPECT_EQ(speed->value(), 0.0f);
    EXPECT_EQ(speed->minimum(), -FLT_MAX);
    EXPECT_EQ(speed->maximum(), FLT_MAX);
}

TEST_F(ZQAttributeFactoryTest, UnknownNamesMakeNothing) {
    auto model = ZQTestModel::create("Script");
    for (const char* className : {"", "ZQAttributeStringMap", "ZQAttributeKey", "zqattributefloat"})
        EXPECT_EQ(createAttributeByClassName(className, "x", model.get()), nullptr) << className;
    // A fresh model already holds one attribute, so a count of 1 shows that the four refused names
    // attached nothing. They include a lower-case spelling, so the match is case-sensitive.
    EXPECT_EQ(model->attributeCount(), 1);
}

}  // namespace
