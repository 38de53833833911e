/*
 * Checks the ports that nodes and components are built with, and how a node restores ports beyond
 * those. A node writes its attribute count with its connections; on reading, a count that differs
 * from its own makes it re-create ports named in the map, provided their links are stored in the
 * single form. The tests feed it hand-written maps as well as its own output. Target models are
 * registered with the controller first, because stored links find them by id.
 */
#include <gtest/gtest.h>

#include "model/ZQAttribute.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQModelTestBase.h"
#include "model/ZQPackKeys.h"
#include "model/ZQPackValue.h"
#include "schema/ZQBaseModelComponent.h"
#include "schema/ZQBaseNode.h"

namespace {

// Adds an identity and constructors but no ports, so the counts below describe what the base class
// builds.
class TestNode : public ZQBaseNode {
    ZQ_MODEL_IDENTITY(TestNode, ZQBaseNode)

public:
    using ZQBaseNode::ZQBaseNode;
    TestNode(const TestNode&) = default;
};

class TestComponent : public ZQBaseModelComponent {
    ZQ_MODEL_IDENTITY(TestComponent, ZQBaseModelComponent)

public:
    using ZQBaseModelComponent::ZQBaseModelComponent;
    TestComponent(const TestComponent&) = default;
};

class ZQBaseNodeTest : public ZQModelTestBase {
protected:
    std::set<std::string> extraKeys() const override { return {"Position", "Load", "Self", "Out 4"}; }

    // Reads a connections map with the given attribute count and an "Out 4" entry.
    std::shared_ptr<TestNode> readNode(unsigned count, bool singleForm, int targetId) {
        auto node = zqMakeModel<TestNode>("Node");
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                // This number decides whether the node looks for missing ports. A new node has 3
                // attributes, so 3 means nothing to restore and 4 means that one was added.
                c.putUInt("attributesCount", count);
                ZQPackContext out(c.zone());
                if (singleForm) {
                    out.putUInt("connectedModelId", static_cast<unsigned>(targetId));
                    out.putString("attributeName", "Load");
                } else {
                    out.putObject("connectedModels", zqpack::makeArray(c.zone(), 0));
                }
                c.putMap("Out 4", out);
            },
            [&](ZQPackContext& c) { node->unpackConnections(c); });
        return node;
    }
};

TEST_F(ZQBaseNodeTest, NodesAndComponentsHaveTheirPorts) {
    auto node = zqMakeModel<TestNode>("Node");
    ASSERT_EQ(node->attributeCount(), 3);
    EXPECT_EQ(node->attributeAt(1)->name(), "Position");
    EXPECT_EQ(node->attributeAt(2)->name(), "Load");
    EXPECT_EQ(node->load()->connectionType(), 1);
    EXPECT_NE(node->position(), nullptr);
    // Load has connection type 1 and receives, so the node accepts it. A component's Self has type
    // 2 and sends, so the node refuses it further down.
    EXPECT_TRUE(node->canConnect(node->load()));

    auto component = zqMakeModel<TestComponent>("Component");
    ASSERT_EQ(component->attributeCount(), 2);
    EXPECT_EQ(component->self()->name(), "Self");
    EXPECT_EQ(component->self()->connectionType(), 2);
    EXPECT_FALSE(node->canConnect(component->self()));

    auto copy = node->clone(false, false);
    // The copy must be able to reach its own Load port through the accessor, not just carry an
    // attribute of that name.
    EXPECT_NE(static_cast<TestNode*>(copy.get())->load(), nullptr);
}

TEST_F(ZQBaseNodeTest, WritesItsAttributeCountWithItsConnections) {
    auto node = zqMakeModel<TestNode>("Node");
    zqtest::throughBytes([&](ZQPackContext& c) { node->packConnections(c); },
                         [&](ZQPackContext& c) {
                             unsigned count = 0;
                             EXPECT_TRUE(c.getUInt("attributesCount", count));
                             EXPECT_EQ(count, 3u);
                         });
}

TEST_F(ZQBaseNodeTest, RecreatesPortsStoredInTheSingleLinkForm) {
    auto target = zqMakeModel<TestNode>("Target");
    controller()->addModel(target);

    // The map does hold an "Out 4" entry with a valid link, yet the count of 3 matches the node's
    // own and the entry creates no port.
    auto same = readNode(3, true, target->id());
    EXPECT_EQ(same->attribute("Out 4"), nullptr) << "an unchanged count re-creates nothing";

    auto grown = readNode(4, true, target->id());
    auto* port = grown->attribute("Out 4");
    ASSERT_NE(port, nullptr);
    // The map stores no connection type. A re-created port becomes a sender, which it must be to
    // link to the receiving Load.
    EXPECT_EQ(port->connectionType(), 2);
    ASSERT_EQ(port->links().size(), 1u);
    EXPECT_EQ(port->links()[0], target->load());

    EXPECT_EQ(readNode(4, false, target->id())->attribute("Out 4"), nullptr) << "the array form re-creates nothing";
}

// What a node writes for a port of its own beyond its constructor's, it reads back: the
// links are written in the older single form as well as in the arrays.
TEST_F(ZQBaseNodeTest, APortOfItsOwnComesBackFromWhatItWrote) {
    auto target = zqMakeModel<TestNode>("Target");
    controller()->addModel(target);
    auto node = zqMakeModel<TestNode>("Node");
    // Constructing the attribute on the node adds it there and raises the count from 3 to 4. That
    // 4 is written, differs from the 3 of the reading node, and so sets off the re-creation.
    auto* out = new ZQAttribute("Out 4", node.get(), 0);
    out->setConnectionType(2, true);
    out->connect(target->load(), true);

    auto read = zqMakeModel<TestNode>("Node");
    zqtest::throughBytes([&](ZQPackContext& c) { node->packConnections(c); },
                         [&](ZQPackContext& c) { read->unpackConnections(c); });
    auto* port = read->attribute("Out 4");
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(port->links().size(), 1u);
    EXPECT_EQ(port->links()[0], target->load());
}

TEST_F(ZQBaseNodeTest, UnknownKeyIdsAreIgnored) {
    auto node = zqMakeModel<TestNode>("Node");
    msgpack_zone* zone = msgpack_zone_new(256);
    ZQPackContext writing(zone);
    writing.putUInt("attributesCount", 9);
    msgpack_object map = writing.toObject(zone);
    // The context takes its keys by name, so the map is copied by hand into one with an extra
    // slot, whose key is an id that stands for no known name. The count of 9 differs from the
    // node's 3, so the search for missing ports runs and has to pass over that entry.
    msgpack_object withUnknown = zqpack::makeMap(zone, map.via.map.size + 1);
    for (uint32_t i = 0; i < map.via.map.size; ++i) withUnknown.via.map.ptr[i] = map.via.map.ptr[i];
    withUnknown.via.map.ptr[map.via.map.size].key = zqpack::makeUInt(9999);
    withUnknown.via.map.ptr[map.via.map.size].val = zqpack::makeUInt(1);
    ZQPackContext reading;
    reading.readMap(withUnknown);
    EXPECT_NO_THROW(node->unpackConnections(reading));
    EXPECT_EQ(node->attributeCount(), 3);
    // The hand-built map lives in this zone, so the zone is freed after the read and the checks.
    msgpack_zone_free(zone);
}

}  // namespace
