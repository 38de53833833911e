/*
 * Checks the rules of the shape based components: how the object type text becomes a number, which
 * body values have a lower limit, and which classes count as shapes. The models are created
 * directly and are not registered by the tests.
 */
#include <gtest/gtest.h>

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelComponentCollision.h"
#include "schema/ZQModelComponentMove3D.h"
#include "schema/ZQModelComponentPhysics3D.h"
#include "schema/ZQModelComponentPhysics3DMove.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

class ZQShapeModelsTest : public ZQSchemaComponentTest {};

TEST_F(ZQShapeModelsTest, TheObjectTypeIsReadExactly) {
    // The text must match completely. A different case, as in "kdynamic", or a trailing space
    // gives 0, the same as "kNone" or an empty text.
    const std::vector<std::pair<std::string, int>> cases = {
        {"kNone", 0}, {"kStatic", 1}, {"kDynamic", 2}, {"kKinematic", 3}, {"", 0}, {"kdynamic", 0}, {"kDynamic ", 0}};
    auto physics = ZQModelComponentPhysics3D::create();
    for (const auto& [text, code] : cases) {
        physics->exactAttribute<ZQAttributeStringList>("Object Type")->setValue(text);
        EXPECT_EQ(physics->objectType(), code) << "'" << text << "'";
        EXPECT_EQ(physics->isPhysicsObject(), code != 0) << "'" << text << "'";
    }
}

TEST_F(ZQShapeModelsTest, BodyMaterialsDoNotGoBelowZero) {
    auto physics = ZQModelComponentPhysics3D::create();
    for (const char* name : {"Mass", "Friction", "Restitution"}) {
        auto* value = physics->exactAttribute<ZQAttributeFloat>(name);
        // The value is read back from the attribute itself, so the limit applies when it is stored
        // or read there: -2 comes back as 0.
        value->setValue(-2.0f);
        EXPECT_EQ(value->value(), 0.0f) << name;
    }
}

TEST_F(ZQShapeModelsTest, OnlyPhysicsAndCollisionModelsAreShapes) {
    EXPECT_TRUE(ZQModelComponentPhysics3D::create()->isKindOf(ZQModelComponentShape::staticClassId()));
    EXPECT_TRUE(ZQModelComponentCollision::create()->isKindOf(ZQModelComponentShape::staticClassId()));
    EXPECT_TRUE(ZQModelComponentCollision::create()->isKindOf(ZQModelComponent::staticClassId()));
    // The two movement classes resemble the physics component in name but do not derive from the
    // shape model, so code that looks for shapes passes them by.
    EXPECT_FALSE(ZQModelComponentPhysics3DMove::create()->isKindOf(ZQModelComponentShape::staticClassId()));
    EXPECT_FALSE(ZQModelComponentMove3D::create()->isKindOf(ZQModelComponentShape::staticClassId()));
    EXPECT_EQ(ZQModelComponentPhysics3D::create()->collisionMesh(), nullptr);
}

}  // namespace
