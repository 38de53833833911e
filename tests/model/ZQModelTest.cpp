/*
 * Exercises the base model through a small test model: ids and names, the attribute list, links
 * between parents and children, notifications, copying, and packing. Links are checked from both
 * ends, and the nesting tests build chains up to the depth limit, cut them and count how many
 * models fit again. The packing tests write through one context and read through another, so what
 * is read has passed through bytes. Consumers are registered by pointer and belong to the test,
 * which unregisters them before they go out of scope.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "model/ZQModelTestBase.h"
#include "schema/ZQModelGeneralSettings.h"

namespace {

class ZQModelTest : public ZQModelTestBase {
protected:
    // Names of packed attributes need a key in the installed table, since writing an unknown name
    // throws.
    std::set<std::string> extraKeys() const override { return {"Speed", "Mode", "Other"}; }
};

TEST_F(ZQModelTest, ANewModelTakesTheNextIdAndItsNameSilently) {
    // The counter holds the last id given out, so the next model gets this value plus one.
    int before = controller()->idCounter();
    auto model = ZQTestModel::create("Hero", {zqattr::real("Speed")});
    EXPECT_EQ(model->id(), before + 1);
    ASSERT_EQ(model->attributeAt(0), model->stringAttribute("Name"));
    EXPECT_EQ(model->name(), "Hero");
    EXPECT_EQ(model->attributeAt(1)->name(), "Speed");
    EXPECT_FALSE(controller()->dataChanged());
}

TEST_F(ZQModelTest, AttributeNamesAreUniqueAndIndexesChoosePositions) {
    auto model = ZQTestModel::create("Model", {zqattr::real("Speed")});
    auto* speed = model->attribute("Speed");
    // Index 0 is ignored here: the attribute is already held and stays at position 1 behind Name.
    model->addAttribute(speed, 0);
    EXPECT_EQ(model->attributeIndex(speed), 1) << "adding an attribute already held changes nothing";

    // The inner catch checks the message and throws on, so the outer macro can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                // An attribute constructed with a model adds itself to it, so the refusal comes
                // out of the constructor and the count below stays 2.
                new ZQAttributeFloat("Speed", model.get());
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "ZQModel::addAttribute - an attribute with the same name is already added");
                throw;
            }
        },
        std::logic_error);
    EXPECT_EQ(model->attributeCount(), 2);

    // With no model given the attribute starts out unattached, and addAttribute then sets its
    // model.
    auto* first = new ZQAttributeFloat("First", nullptr);
    model->addAttribute(first, 0);
    EXPECT_EQ(model->attributeAt(0), first) << "index 0 goes before Name";
    EXPECT_EQ(first->model(), model.get());
    auto* last = new ZQAttributeFloat("Last", nullptr);
    // An index past the end appends: after First, Name and Speed the new one lands at 3.
    model->addAttribute(last, 99);
    EXPECT_EQ(model->attributeAt(3), last);

    // Renaming keeps names unique too, and a refused rename leaves the old name in place.
    EXPECT_THROW(speed->setName("Last", false), std::logic_error);
    EXPECT_EQ(speed->name(), "Speed");
}

TEST_F(ZQModelTest, ExactTypedLookupsRejectSubclasses) {
    auto model = ZQTestModel::create("Model", {zqattr::option("Mode")});
    EXPECT_NE(model->stringAttribute("Name"), nullptr);
    // The lookup compares the exact class: Mode is a string list, so it is not returned as a plain
    // string attribute although the name matches.
    EXPECT_EQ(model->stringAttribute("Mode"), nullptr);
    EXPECT_NE(model->exactAttribute<ZQAttributeStringList>("Mode"), nullptr);
}

TEST_F(ZQModelTest, ChildrenAndParentsAreLinkedOnBothSidesWithOneNotification) {
    auto parent = ZQTestModel::create("Parent");
    auto existing = ZQTestModel::create("Existing");
    // Linked before the consumer joins, so this link leaves no events behind.
    parent->addChild(existing, true);
    ZQRecordingConsumer consumer;
    parent->addConsumer(&consumer);

    struct Case {
        const char* what;
        bool childStarts;
        bool silent;
        std::vector<std::string> events;
    };
    // The silent flag drops only the "model" event; "childAdded" is still sent. Starting from the
    // child's side gives the same two events as starting from the parent's, not a second pair.
    const Case cases[] = {
        {"parent inserts", false, false, {"childAdded", "model"}},
        {"parent inserts silently", false, true, {"childAdded"}},
        {"child adds its parent", true, false, {"childAdded", "model"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Drops the events of the previous round, including those of its removal.
        consumer.events.clear();
        auto child = ZQTestModel::create("Child");
        if (test.childStarts) child->addParent(parent, test.silent);
        else parent->insertChild(child, 0, test.silent);
        EXPECT_EQ(consumer.names(), test.events);
        EXPECT_TRUE(child->hasParent(parent.get()));
        EXPECT_EQ(child->parent(), parent);
        EXPECT_TRUE(parent->hasChild(child, false));
        // Unlinked again so that the parent holds only `existing` when the next round, and the
        // checks after the loop, begin.
        parent->removeChild(child, true);
        EXPECT_FALSE(child->hasParent(parent.get()));
    }

    consumer.events.clear();
    parent->insertChild(existing, 0, false);
    parent->insertChild(ZQModelGeneralSettings::getInstance(), 0, false);
    EXPECT_TRUE(consumer.events.empty()) << "an existing child and the general settings change nothing";
    EXPECT_EQ(parent->children().size(), 1u);

    // Removing a model that is not a child is ignored without an event.
    parent->removeChild(ZQTestModel::create("Stranger"), false);
    EXPECT_TRUE(consumer.events.empty());
    parent->removeChild(existing, false);
    EXPECT_EQ(consumer.names(), (std::vector<std::string>{"childRemoved", "model"}));
    // The consumer is destroyed before the parent, so its pointer must not stay registered.
    parent->removeConsumer(&consumer);
}

TEST_F(ZQModelTest, ADestroyedParentIsNoLongerReported) {
    auto child = ZQTestModel::create("Child");
    {
        // This block holds the owning pointer to the parent. The child's link does not keep it
        // alive, so the parent is destroyed at the closing brace.
        auto parent = ZQTestModel::create("Parent");
        parent->addChild(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(child->parents().empty());
}

TEST_F(ZQModelTest, LoopsAndRunawayNestingFromDataAreRefused) {
    auto a = ZQTestModel::create("A");
    auto b = ZQTestModel::create("B");
    a->addChild(b);
    // A is already above B, so this link would close a loop; the next line tries the shortest
    // loop, a model under itself. Both are refused and the first link stays.
    b->addChild(a);
    a->addChild(a);
    EXPECT_TRUE(b->children().empty());
    EXPECT_TRUE(a->parents().empty());
    EXPECT_TRUE(a->hasChild(b, true));

    std::vector<std::shared_ptr<ZQTestModel>> chain{ZQTestModel::create("0")};
    // Goes five models past the limit. chain[0] is at depth 0, so the model at depth kMaxTreeDepth
    // is the last to be accepted and takes no child itself.
    for (int i = 1; i <= ZQModel::kMaxTreeDepth + 5; ++i) {
        chain.push_back(ZQTestModel::create(std::to_string(i)));
        chain[i - 1]->addChild(chain[i]);
    }
    EXPECT_EQ(chain[ZQModel::kMaxTreeDepth - 1]->children().size(), 1u);
    EXPECT_TRUE(chain[ZQModel::kMaxTreeDepth]->children().empty());

    // Built from the leaves up, the same depth is caught from the other side.
    auto top = ZQTestModel::create("Top");
    chain[ZQModel::kMaxTreeDepth + 1]->addChild(chain[ZQModel::kMaxTreeDepth + 2]);
    // chain[0] has kMaxTreeDepth levels below it, so a parent above it would make the tree one
    // level too deep. The depth of `top` alone is 0 and would not show this; the height of the
    // child has to count as well.
    top->addChild(chain[0]);
    EXPECT_TRUE(top->children().empty());
    EXPECT_FALSE(logLines.empty());
}

// Models added one at a time to an end of a tree until the guard refuses one: each new
// model the child of the last (`below`) or its parent. The number accepted.
int growUntilRefused(std::shared_ptr<ZQModel> end, bool below) {
    int added = 0;
    // The bound ends the loop even if nothing is refused; the result is then kMaxTreeDepth + 1,
    // which matches no expected count.
    for (; added <= ZQModel::kMaxTreeDepth; ++added) {
        std::shared_ptr<ZQModel> next = ZQTestModel::create("Grown");
        if (below) end->addChild(next);
        else next->addChild(end);
        // addChild reports a refusal neither by a result nor by an exception here, so it is
        // recognised by the missing link. The refused model is not counted.
        if (!(below ? end->hasChild(next, false) : next->hasChild(end, false))) break;
        end = next;
    }
    return added;
}

// Unlinking lowers no remembered depth or height, so the guard counts again before it
// refuses: the nesting a removed link, a moved subtree or a destroyed parent gave back is
// there to take, and no more.
TEST_F(ZQModelTest, NestingGivenBackByUnlinkingCanBeTakenAgain) {
    constexpr int kLimit = ZQModel::kMaxTreeDepth;
    constexpr int kSplit = 65;  // the top of the lower part, below the upper part's 0..64
    using Chain = std::vector<std::shared_ptr<ZQModel>>;
    // The counts suppose a limit of 128. Cut at 65, the upper part (0 to 64) spans 64 links and
    // the lower part (65 to 128) spans 63, so 128 - 63 = 65 models fit below the bottom and 128 -
    // 64 = 64 above the top.
    const struct {
        const char* name;
        std::function<void(Chain&, Chain& kept)> unlink;
        int belowBottom;  // models that fit below the chain's bottom afterwards
        int aboveTop;     // above its top (-1: the top is gone)
    } cases[] = {
        {"a removed link", [](Chain& chain, Chain&) { chain[kSplit - 1]->removeChild(chain[kSplit]); }, 65, 64},
        {"a removed parent", [](Chain& chain, Chain&) { chain[kSplit]->removeParent(chain[kSplit - 1]); }, 65, 64},
        {"the lower part moved under a new root",
         [](Chain& chain, Chain& kept) {
             // Under the new root the lower part starts at depth 1, so its bottom is at 64 and 128
             // - 64 = 64 models fit below. The upper part is untouched and also has room for 64.
             chain[kSplit - 1]->removeChild(chain[kSplit]);
             // Children do not keep their parent alive, so without `kept` the root would be
             // destroyed when this function returns and its level would be free again.
             kept.push_back(ZQTestModel::create("Root"));
             kept.back()->addChild(chain[kSplit]);
         },
         64, 64},
        {"the lower part moved up its own tree",
         [](Chain& chain, Chain&) {
             // The old link goes first, or the path through it would still reach depth 128. Under
             // chain[10] the moved part starts at 11, its bottom is at 11 + 63 = 74, and 128 - 74
             // = 54 models fit at either end.
             chain[kSplit - 1]->removeChild(chain[kSplit]);
             chain[10]->addChild(chain[kSplit]);
         },
         54, 54},
        // New pairs of models at each end, linked to models whose remembered values the
        // removal left too large: they take those values, too large as well, plus one.
        {"a removed link, then new ends",
         [](Chain& chain, Chain& kept) {
             chain[kSplit - 1]->removeChild(chain[kSplit]);
             // Keeps the replaced models alive, so chain[2] has both an old and a new parent, and
             // chain[kLimit - 2] both an old and a new child. The old and new paths are equally
             // long, so the room is the same as after a plain cut.
             kept.insert(kept.end(), {chain[0], chain[1], chain[kLimit - 1], chain[kLimit]});
             chain[0] = ZQTestModel::create("New top");
             chain[1] = ZQTestModel::create("Below the new top");
             chain[0]->addChild(chain[1]);
             chain[1]->addChild(chain[2]);
             chain[kLimit - 1] = ZQTestModel::create("Above the new bottom");
             chain[kLimit] = ZQTestModel::create("New bottom");
             chain[kLimit - 1]->addChild(chain[kLimit]);
             chain[kLimit - 2]->addChild(chain[kLimit - 1]);
         },
         65, 64},
        {"the upper part destroyed",
         [](Chain& chain, Chain&) {
             // Goes from the top down. The vector still holds the next model when its parent is
             // released, and chain[kSplit] is left as the root of the lower part.
             for (int i = 0; i < kSplit; ++i) chain[i].reset();
         },
         65, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool below : {true, false}) {
            // The top has been reset in this case, so there is no model to grow above.
            if (!below && c.aboveTop < 0) continue;
            // A new chain for each direction, because unlinking and growing both change it.
            Chain chain{ZQTestModel::create("0")};
            for (int i = 1; i <= kLimit; ++i) {
                chain.push_back(ZQTestModel::create(std::to_string(i)));
                chain[i - 1]->addChild(chain[i]);
            }
            // The chain starts exactly at the limit, so whatever room is found later comes from
            // the unlinking.
            ASSERT_EQ(chain[kLimit]->treeDepth(), kLimit);
            Chain kept;
            c.unlink(chain, kept);
            // Only the refusal that ends the growing may log, so exactly one line is expected
            // afterwards.
            logLines.clear();
            EXPECT_EQ(growUntilRefused(chain[below ? kLimit : 0], below), below ? c.belowBottom : c.aboveTop)
                << (below ? "below" : "above");
            EXPECT_EQ(logLines.size(), 1u);
        }
    }
}

// A consumer that leaves while being told still lets the others hear of that change.
class LeavingConsumer : public ZQRecordingConsumer {
public:
    explicit LeavingConsumer(ZQModel* model) : m_model(model) {}
    void attributeChanged(ZQBaseAttribute* attribute, int kind) override {
        // Recorded before leaving, so the change that triggers the removal is still counted.
        ZQRecordingConsumer::attributeChanged(attribute, kind);
        m_model->removeConsumer(this);
    }

private:
    ZQModel* m_model;
};

TEST_F(ZQModelTest, ConsumersMayLeaveWhileBeingTold) {
    auto model = ZQTestModel::create("Model");
    LeavingConsumer leaving(model.get());
    ZQRecordingConsumer staying;
    // Added first, so that it leaves while the other consumer is still waiting to hear of the same
    // change.
    model->addConsumer(&leaving);
    model->addConsumer(&staying);
    model->setName("First");
    model->setName("Second");
    // Hears only of "First", since it left during that change; the other consumer hears of both
    // names.
    EXPECT_EQ(leaving.events.size(), 1u);
    EXPECT_EQ(staying.events.size(), 2u);
    model->removeConsumer(&staying);
}

TEST_F(ZQModelTest, ACopyHasANewIdTheSameAttributesAndNothingElse) {
    auto source = ZQTestModel::create("Source", {zqattr::real("Speed", 2.0f)});
    // Registered on the source, like the child below, to show that neither is carried over to the
    // copy.
    ZQRecordingConsumer consumer;
    source->addConsumer(&consumer);
    source->addChild(ZQTestModel::create("Child"));
    auto copy = ZQTestModel::create(*source);
    EXPECT_NE(copy->id(), source->id());
    EXPECT_EQ(copy->name(), "Source");
    ASSERT_EQ(copy->attributeCount(), 2);
    EXPECT_EQ(copy->exactAttribute<ZQAttributeFloat>("Speed")->value(), 2.0f);
    EXPECT_TRUE(copy->children().empty());
    EXPECT_TRUE(copy->consumers().empty());
    source->removeConsumer(&consumer);
}

TEST_F(ZQModelTest, AttributesMapsHoldIdClassAndNonEmptyAttributeMaps) {
    auto model = ZQTestModel::create("Model", {zqattr::real("Speed", 1.5f)});
    // The first function writes and the second reads what came back from the bytes.
    zqtest::throughBytes([&](ZQPackContext& c) { model->packAttributes(c); },
                         [&](ZQPackContext& c) {
                             unsigned id = 0;
                             std::string className;
                             EXPECT_TRUE(c.getUInt("id", id));
                             EXPECT_TRUE(c.getString("Class Name", className));
                             EXPECT_EQ(static_cast<int>(id), model->id());
                             EXPECT_EQ(className, "ZQTestModel");
                             EXPECT_EQ(c.entries().size(), 4u) << "id, Class Name, Name, Speed";
                         });
    // Without children no "children" entry is written at all, not even an empty array.
    zqtest::throughBytes([&](ZQPackContext& c) { model->packConnections(c); },
                         [&](ZQPackContext& c) { EXPECT_EQ(c.entries().size(), 1u) << "only the id without children"; });
}

// Reading finds each attribute under the name it has now: models made from tables that
// come and go (each new table may take an older one's address), and models whose list
// changed after they were made.
TEST_F(ZQModelTest, AttributesAreReadUnderTheNamesTheyHaveNow) {
    auto speedOf = [](ZQModel& model, const char* name) {
        // An unchecked cast: the name must belong to a float attribute of the model.
        return static_cast<ZQAttributeFloat*>(model.attribute(name))->value();
    };
    auto source = ZQTestModel::create("Source", {zqattr::real("Speed", 2.5f), zqattr::real("Mode", 7.0f)});
    for (const char* first : {"Speed", "Mode"}) {
        const char* second = std::string(first) == "Speed" ? "Mode" : "Speed";
        // Declares the two attributes in both orders. Values handed out by position would swap 2.5
        // and 7 in one of the rounds.
        auto target = ZQTestModel::create("Target", {zqattr::real(first), zqattr::real(second)});
        zqtest::roundTripAttributes(*source, *target);
        EXPECT_EQ(speedOf(*target, "Speed"), 2.5f) << "Speed declared first: " << (first == std::string("Speed"));
        EXPECT_EQ(speedOf(*target, "Mode"), 7.0f);
    }

    auto renamed = ZQTestModel::create("Renamed", {zqattr::real("Speed"), zqattr::real("Other")});
    // The name Speed has to be given up before the second attribute can take it, since a taken
    // name throws. Afterwards the second attribute must receive 2.5 and the first, whose new name
    // the source lacks, stays at 0.
    renamed->attribute("Speed")->setName("Unread", true);
    renamed->attribute("Other")->setName("Speed", true);
    auto added = ZQTestModel::create("Added", {zqattr::real("Speed")});
    // Inserted in front, so Name and Speed both move one position after the model was made.
    added->addAttribute(new ZQAttributeFloat("Mode", nullptr), 0);
    auto removed = ZQTestModel::create("Removed", {zqattr::real("Other"), zqattr::real("Speed")});
    // Deleted while still in the list, without removeAttribute; the reading below relies on the
    // list no longer holding it.
    delete removed->attribute("Other");
    for (ZQTestModel* target : {renamed.get(), added.get(), removed.get()}) {
        const std::string name = target->name();
        zqtest::roundTripAttributes(*source, *target);
        EXPECT_EQ(speedOf(*target, "Speed"), 2.5f) << name;
    }
    EXPECT_EQ(speedOf(*renamed, "Unread"), 0.0f);
    EXPECT_EQ(speedOf(*added, "Mode"), 7.0f);
}

TEST_F(ZQModelTest, ReadingIdsAndChildren) {
    auto model = ZQTestModel::create("Model");
    // Writes a map with a class name only. The id the model had is not kept: it becomes -1.
    zqtest::throughBytes([](ZQPackContext& c) { c.putString("Class Name", "ZQTestModel"); },
                         [&](ZQPackContext& c) { model->unpackAttributes(c); });
    EXPECT_EQ(model->id(), -1) << "a map without an id";

    auto known = ZQTestModel::create("Known");
    // Children are packed as ids and resolved through the controller, so the child must be
    // registered there to be found.
    controller()->addModel(known);
    auto parent = ZQTestModel::create("Parent");
    zqtest::throughBytes(
        [&](ZQPackContext& c) {
            // The unknown id comes first, which shows that skipping it does not stop the reading
            // of the ids after it.
            const unsigned ids[] = {999999, static_cast<unsigned>(known->id())};
            msgpack_object array = zqpack::makeArray(c.zone(), 2);
            for (int i = 0; i < 2; ++i) array.via.array.ptr[i] = zqpack::makeUInt(ids[i]);
            c.putObject("children", array);
        },
        [&](ZQPackContext& c) { parent->unpackConnections(c); });
    ASSERT_EQ(parent->children().size(), 1u) << "an unknown id is skipped";
    EXPECT_EQ(parent->children()[0], known);

    auto other = ZQTestModel::create("Other");
    // A number where the array of ids belongs is a type error, unlike an unknown id, which is
    // skipped.
    EXPECT_THROW(zqtest::throughBytes([](ZQPackContext& c) { c.putUInt("children", 3); },
                                      [&](ZQPackContext& c) { other->unpackConnections(c); }),
                 msgpack::type_error);
}

}  // namespace
