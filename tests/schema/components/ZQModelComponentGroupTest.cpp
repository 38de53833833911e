/*
 * Checks that cloning a group carries over the wiring between its children and across its border.
 * The fixture links a small network in SetUp; a deep copy must point inner links at the copied
 * children, keep links to models outside, and leave the source as it was.
 */
#include <gtest/gtest.h>

#include "schema/ZQModelComponentDelay.h"
#include "schema/ZQModelComponentGroup.h"
#include "schema/ZQModelComponentTimer.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

class ZQModelComponentGroupTest : public ZQSchemaComponentTest {
protected:
    // A group of a timer A and a delay B, A's "Timeout" feeding B's "In" and a delay
    // outside the group; a timer outside the group feeds B's "Reset".
    void SetUp() override {
        // The base sets up first, before its controller is asked for a model.
        ZQSchemaComponentTest::SetUp();
        group = std::static_pointer_cast<ZQModelComponentGroup>(controller()->createModel("ZQModelComponentGroup"));
        a = ZQModelComponentTimer::create("A");
        b = ZQModelComponentDelay::create("B");
        group->addChild(a);
        group->addChild(b);
        // The order of these two connections matters: the tests compare link lists in sequence and
        // expect the outside link before the inner one.
        a->attribute("Timeout")->connect(outside->attribute("In"), true);
        a->attribute("Timeout")->connect(b->attribute("In"), true);
        feeder->attribute("Timeout")->connect(b->attribute("Reset"), true);
    }

    std::shared_ptr<ZQModelComponentGroup> group;
    std::shared_ptr<ZQModel> a, b;
    // Held by the fixture because links are plain attribute pointers; the models at the far end
    // must live as long as the group.
    std::shared_ptr<ZQModel> outside = ZQModelComponentDelay::create("Outside");
    std::shared_ptr<ZQModel> feeder = ZQModelComponentTimer::create("Feeder");
};

TEST_F(ZQModelComponentGroupTest, ADeepCopyIsWiredLikeItsSourceAndApartFromIt) {
    auto copy = group->clone(true, false);
    // Stops the test here if the size is wrong, since the next line indexes both children.
    ASSERT_EQ(copy->children().size(), 2u);
    auto a2 = copy->children()[0], b2 = copy->children()[1];
    EXPECT_EQ(a2->name(), "A");
    EXPECT_EQ(b2->name(), "B");
    EXPECT_NE(a2, a);

    const auto& copiedLinks = a2->attribute("Timeout")->links();
    EXPECT_EQ(copiedLinks, (std::vector<ZQBaseAttribute*>{outside->attribute("In"), b2->attribute("In")}))
        << "the outside link first, the re-targeted one after it";
    EXPECT_EQ(b2->attribute("In")->links(), (std::vector<ZQBaseAttribute*>{a2->attribute("Timeout")}))
        << "the source's A does not drive the copy";
    // The link from outside is repeated for the copy, so the feeder now drives the "Reset" of both
    // delays.
    EXPECT_EQ(b2->attribute("Reset")->links(), (std::vector<ZQBaseAttribute*>{feeder->attribute("Timeout")}));

    EXPECT_EQ(a->attribute("Timeout")->links(),
              (std::vector<ZQBaseAttribute*>{outside->attribute("In"), b->attribute("In")}))
        << "the source keeps its own wiring";
    EXPECT_EQ(b->attribute("In")->links(), (std::vector<ZQBaseAttribute*>{a->attribute("Timeout")}));
}

TEST_F(ZQModelComponentGroupTest, AShallowCopySharesTheChildren) {
    auto copy = group->clone(false, false);
    // The lists compare shared pointers, so equality means the very same child models and not
    // equal copies.
    EXPECT_EQ(copy->children(), group->children());
    // Sharing must not connect the children a second time: the delay still has one incoming link.
    EXPECT_EQ(b->attribute("In")->links(), (std::vector<ZQBaseAttribute*>{a->attribute("Timeout")}));
    EXPECT_EQ(copy->name(), "");

    auto empty = ZQModelComponentGroup::create()->clone(true, false);
    EXPECT_TRUE(empty->children().empty());
}

}  // namespace
