/*
 * Checks how an attribute that refers to an entity model finds, shares and gives up its target.
 * The fixture writes a small connections map for an owner model, sends it through bytes and lets
 * the owner read it back. The test then follows the reference from both ends: the attribute's
 * value, and the target's list of attributes that refer to it.
 */
#include <gtest/gtest.h>

#include "schema/ZQAttributeEntity.h"
#include "schema/ZQAttributeFactory.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelComponentDelay.h"
#include "schema/components/ZQSchemaComponentTest.h"
#include "support/ZQTestModel.h"

namespace {

// The references to entity models that component and entity models hold. Each reads its
// target's id under "value" in the connections pass and accepts only its target class.
class ZQReferenceAttributesTest : public ZQSchemaComponentTest {
protected:
    // The owner is a test model whose attribute name is added by hand, because the base class
    // gathers keys only from the classes in componentClassNames.
    std::set<std::string> extraKeys() const override {
        auto keys = ZQSchemaComponentTest::extraKeys();
        keys.insert("Target");
        return keys;
    }

    // Reads a connections entry for "Target" naming the id (or none for 0).
    template <class Reference>
    void readTarget(ZQModel& owner, int id) {
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                ZQPackContext entry(c.zone());
                // Id 0 writes no "value" key at all, so the entry then names no target.
                if (id) entry.putUInt("value", static_cast<unsigned>(id));
                entry.putBool("overridden", false);
                c.putMap("Target", entry);
            },
            [&](ZQPackContext& c) { owner.unpackConnections(c); });
    }
};

TEST_F(ZQReferenceAttributesTest, AnEntityReferenceTakesAnyEntityAndIsSharedByCopies) {
    auto owner = ZQTestModel::create("Owner", {zqattr::of<ZQAttributeEntity>("Target")});
    auto* target = owner->exactAttribute<ZQAttributeEntity>("Target");
    auto camera = ZQModelCamera::create();
    auto delay = ZQModelComponentDelay::create();
    controller()->addModel(camera);
    controller()->addModel(delay);

    readTarget<ZQAttributeEntity>(*owner, camera->id());
    EXPECT_EQ(target->value(), camera);
    readTarget<ZQAttributeEntity>(*owner, camera->id());
    EXPECT_EQ(camera->referencingAttributes(), (std::vector<ZQBaseAttribute*>{target})) << "listed once";

    auto copy = owner->clone(false, false);
    EXPECT_EQ(copy->attribute("Target")->referencedModel(), camera);
    EXPECT_EQ(camera->referencingAttributes().size(), 2u);
    // Dropping the clone here lets the later check for an empty list depend on the owner's
    // reference alone.
    copy.reset();

    // The delay model is registered, so its id can be found; the reference is cleared because of
    // the class, and the earlier camera is not kept.
    readTarget<ZQAttributeEntity>(*owner, delay->id());
    EXPECT_EQ(target->value(), nullptr) << "not an entity";
    EXPECT_TRUE(camera->referencingAttributes().empty());

    auto* made = createAttributeByClassName("ZQAttributeEntity", "Made", owner.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->classId(), ZQAttributeEntity::staticClassId());
}

}  // namespace
