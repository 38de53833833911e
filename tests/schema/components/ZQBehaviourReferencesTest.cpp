/*
 * Checks what behaviour components make of their attributes beyond holding them: whole-number
 * health, lives and damage, velocity parts that may be empty, and the default collision polygon
 * that gives way to one named in the data. Data is fed in through packed bytes where reading
 * itself matters, and set on the attributes directly elsewhere. The shape test depends on the
 * controller, since a connection names its polygon by id and the registered models show which
 * defaults are left.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "schema/ZQAttributeShape.h"
#include "schema/ZQAttributeShape.h"
#include "schema/ZQModelComponentDamage.h"
#include "schema/ZQModelComponentHealth.h"
#include "schema/ZQModelComponentIsoJump.h"
#include "schema/ZQModelComponentMove.h"
#include "schema/ZQModelPolygon.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

class ZQBehaviourReferencesTest : public ZQSchemaComponentTest {
protected:
    // A registered model of the class that read a "Collision Shape" entry naming the
    // polygon's id, or an empty connections map.
    template <class Model>
    std::shared_ptr<Model> readShape(const std::shared_ptr<ZQModelPolygon>& polygon) {
        auto model = Model::create();
        // The model is registered before its connections are read: the entry carries only an id,
        // which has to be matched with a polygon the controller knows.
        controller()->addModel(model);
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                // Writing nothing leaves the connections map empty, which is the case of data that
                // names no shape.
                if (!polygon) return;
                ZQPackContext entry(c.zone());
                entry.putUInt("value", static_cast<unsigned>(polygon->id()));
                c.putMap("Collision Shape", entry);
            },
            [&](ZQPackContext& c) { model->unpackConnections(c); });
        return model;
    }
};

TEST_F(ZQBehaviourReferencesTest, HealthIsReadInWholePointsAndKeepsAnUnpackedLifeCount) {
    auto health = ZQModelComponentHealth::create();
    EXPECT_EQ(health->health(), 1);
    EXPECT_EQ(health->lives(), 1);
    EXPECT_EQ(health->remainingLives(), 1);
    EXPECT_EQ(health->takingDamageAnimation(), nullptr);
    EXPECT_EQ(health->takingDamageSound(), nullptr);
    // The fraction is cut, not rounded: 2.9 gives 2, and -0.5 below gives 0 rather than -1.
    health->exactAttribute<ZQAttributeFloat>("Health")->setValue(2.9f);
    EXPECT_EQ(health->health(), 2);
    health->exactAttribute<ZQAttributeFloat>("Lives")->setValue(-0.5f);
    EXPECT_EQ(health->lives(), 0);

    // The copy still has its starting count of 1 after the round trip, so the 3 set here was not
    // packed with the attributes.
    health->setRemainingLives(3);
    auto copy = ZQModelComponentHealth::create();
    zqtest::roundTripAttributes(*health, *copy);
    EXPECT_EQ(copy->remainingLives(), 1) << "the running count is not data";
}

// Whole numbers read from data are truncated toward zero, and values beyond the int range
// give the nearest int, never an undefined conversion.
TEST_F(ZQBehaviourReferencesTest, HealthLivesAndDamageOfAnyValueAreWholeNumbers) {
    struct Row {
        float value;
        int whole;
    };
    // 3.0e9 lies above INT_MAX, 2147483647, and converting it directly to int would be undefined;
    // the expected result is the nearest limit. Infinity follows the same rule, and -2.9 gives -2
    // because the cut goes toward zero.
    const Row rows[] = {{2.9f, 2}, {-2.9f, -2}, {3.0e9f, INT_MAX}, {-3.0e9f, INT_MIN}, {INFINITY, INT_MAX}};
    auto health = ZQModelComponentHealth::create();
    auto damage = ZQModelComponentDamage::create();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        health->exactAttribute<ZQAttributeFloat>("Health")->setValue(row.value);
        health->exactAttribute<ZQAttributeFloat>("Lives")->setValue(row.value);
        damage->exactAttribute<ZQAttributeFloat>("Damage")->setValue(row.value);
        EXPECT_EQ(health->health(), row.whole);
        EXPECT_EQ(health->lives(), row.whole);
        EXPECT_EQ(damage->damage(), row.whole);
    }
}

TEST_F(ZQBehaviourReferencesTest, AMoveSetsOnlyTheVelocityPartsThatAreNotEmpty) {
    auto move = ZQModelComponentMove::create();
    EXPECT_FALSE(move->hasLinearVelocityX());
    EXPECT_FALSE(move->hasLinearVelocityY());
    EXPECT_FALSE(move->hasAngularVelocity());

    auto* linear = move->exactAttribute<ZQAttributePoint>("Linear Velocity");
    auto* angular = move->exactAttribute<ZQAttributeFloat>("Angular Velocity");
    auto copy = ZQModelComponentMove::create();
    zqtest::throughBytes(
        [&](ZQPackContext& c) {
            ZQPackContext entry(c.zone());
            // Only the two empty flags are written, without a value, and with different settings,
            // so the test shows that each axis follows its own flag.
            entry.putBool("isXEmpty", false);
            entry.putBool("isYEmpty", true);
            c.putMap("Linear Velocity", entry);
        },
        [&](ZQPackContext& c) { copy->unpackAttributes(c); });
    EXPECT_TRUE(copy->hasLinearVelocityX());
    EXPECT_FALSE(copy->hasLinearVelocityY());

    // Once an attribute can no longer be empty, its parts count as set, although no velocity has
    // been given to them.
    linear->setHasEmpty(false);
    angular->setHasEmpty(false);
    EXPECT_TRUE(move->hasLinearVelocityX());
    EXPECT_TRUE(move->hasLinearVelocityY());
    EXPECT_TRUE(move->hasAngularVelocity());
}

TEST_F(ZQBehaviourReferencesTest, TheDefaultPolygonGoesOnceTheDataNamesAShape) {
    auto polygon = ZQModelPolygon::create();
    controller()->addModel(polygon);

    auto move = readShape<ZQModelComponentMove>(nullptr);
    // This move stays alive to the end of the test, so its default polygon is still registered
    // when the list of polygons is compared below.
    auto kept = move->exactAttribute<ZQAttributeShape>("Collision Shape")->value();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(controller()->getModel(kept->id()), kept) << "no shape in the data: the default stays";

    // Both models are made and have read their connections before the first pass of the loop, so
    // each pass already expects the defaults of both to be gone from the controller.
    for (const std::shared_ptr<ZQModel>& model :
         {std::static_pointer_cast<ZQModel>(readShape<ZQModelComponentMove>(polygon)),
          std::static_pointer_cast<ZQModel>(readShape<ZQModelComponentIsoJump>(polygon))}) {
        SCOPED_TRACE(model->className());
        auto* shape = model->exactAttribute<ZQAttributeShape>("Collision Shape");
        EXPECT_EQ(shape->value(), polygon);
        // The polygon was registered first and the kept default after it, and the comparison
        // includes that order. A default left behind by either new model would appear as an extra
        // entry.
        EXPECT_EQ(controller()->modelsOfType<ZQModelPolygon>(),
                  (std::vector<std::shared_ptr<ZQModelPolygon>>{polygon, kept}))
            << "only the named polygon and the first move's default are registered";
    }
}

}  // namespace
