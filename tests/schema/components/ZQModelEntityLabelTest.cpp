/*
 * Checks that an entity label takes its text object from its children: the first one whose class
 * is exactly the label class. Other components and derived labels are passed over, and without a
 * match the result is null.
 */
#include <gtest/gtest.h>

#include "schema/ZQModelComponentDelay.h"
#include "schema/ZQModelEntityLabel.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

// A class derived from the label model, which an entity label does not take.
class DerivedLabel : public ZQModelObjectLabel {
    ZQ_MODEL_IDENTITY(DerivedLabel, ZQModelObjectLabel)

public:
    using ZQModelObjectLabel::ZQModelObjectLabel;
    DerivedLabel(const DerivedLabel&) = default;
};

class ZQModelEntityLabelTest : public ZQSchemaComponentTest {};

TEST_F(ZQModelEntityLabelTest, TheTextComesFromTheFirstChildThatIsExactlyALabel) {
    expectClassTable({{"ZQModelEntityLabel", entityLines("", {})}});

    auto entity = ZQModelEntityLabel::create();
    EXPECT_EQ(entity->labelObject(), nullptr);
    entity->addChild(ZQModelComponentDelay::create());
    // The derived label is added ahead of the real ones, so a lookup that accepted subclasses
    // would return it.
    entity->addChild(zqMakeModel<DerivedLabel>("Derived"));
    EXPECT_EQ(entity->labelObject(), nullptr) << "a derived class does not count";

    auto first = ZQModelObjectLabel::create("First");
    entity->addChild(first);
    entity->addChild(ZQModelObjectLabel::create("Second"));
    EXPECT_EQ(entity->labelObject(), first);
    // With false as its first argument, clone shares the children instead of copying them, so the
    // copy finds the very same label object.
    EXPECT_EQ(ZQModelEntityLabel::castFrom(entity->clone(false, false))->labelObject(), first);
}

}  // namespace
