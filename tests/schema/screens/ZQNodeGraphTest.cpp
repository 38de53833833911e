// The node graph: numbered default names, the start node's ports, the screen a node
// shows, and the random node with its outputs.
#include <set>

#include "model/ZQAttribute.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"
#include "schema/ZQModelRandomNode.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelScreenScene.h"
#include "schema/ZQModelScreenStart.h"
#include "schema/ZQNodeScene.h"
#include "schema/ZQNodeUI.h"
#include "schema/ZQNodeUIStart.h"
#include "schema/screens/ZQScreenModelTest.h"

namespace {

// Fixture for the node tests. It registers named nodes, asks for default names, and feeds chosen
// output lists to a node.
class ZQNodeGraphTest : public ZQScreenModelTest {
protected:
    std::shared_ptr<ZQModel> named(const std::string& className, const std::string& name) {
        auto model = registered<ZQModel>(className);
        model->setName(name);
        return model;
    }
    // The model is made just to read its name and takes up no number: asking again without
    // registering anything gives the same name.
    std::string newName(const std::string& className) { return controller()->createModel(className)->name(); }
    // Reads "outputNames" given as any packed value.
    static void readOutputNames(ZQModel& node, const std::function<msgpack_object(msgpack_zone*)>& value) {
        // The value is built in the context's own zone, so its memory lasts for as long as the
        // context needs it.
        zqtest::throughBytes([&](ZQPackContext& c) { c.putObject("outputNames", value(c.zone())); },
                             [&](ZQPackContext& c) { node.unpackAttributes(c); });
    }
    static msgpack_object texts(msgpack_zone* zone, const std::vector<std::string>& names) {
        // The array is made at full size first and its slots are then filled by index.
        msgpack_object array = zqpack::makeArray(zone, static_cast<uint32_t>(names.size()));
        for (size_t i = 0; i < names.size(); ++i) array.via.array.ptr[i] = zqpack::makeString(zone, names[i]);
        return array;
    }
};

TEST_F(ZQNodeGraphTest, UnnamedNodesTakeTheFirstFreeNumberOfTheirClass) {
    EXPECT_EQ(newName("ZQNodeScene"), "New World 1");
    named("ZQNodeScene", "New World 1");
    named("ZQNodeScene", "New World 3");
    // Numbers 1 and 3 are taken, so the gap at 2 is used instead of going on to 4.
    EXPECT_EQ(newName("ZQNodeScene"), "New World 2");

    // Start nodes are not counted among the UI nodes, nor worlds among them.
    named("ZQNodeUIStart", "New UI 1");
    named("ZQNodeUI", "New World 2");
    EXPECT_EQ(newName("ZQNodeUI"), "New UI 1");
    // A start node named "New UI 1" exists, yet the number is still free, because start nodes take
    // their number by looking at plain UI nodes.
    EXPECT_EQ(newName("ZQNodeUIStart"), "New UI 1");
    // Now a plain UI node holds number 1, so a new start node moves on to 2.
    named("ZQNodeUI", "New UI 1");
    EXPECT_EQ(newName("ZQNodeUIStart"), "New UI 2");
    EXPECT_EQ(ZQNodeUI::create("Menu")->name(), "Menu");

    auto copy = ZQNodeScene::create("Land")->clone(false, false);
    // A copy keeps its name and is not numbered anew.
    EXPECT_EQ(copy->name(), "Land");
}

TEST_F(ZQNodeGraphTest, TheStartNodeLeadsOutAndItsFormerWayInHoldsNoLinks) {
    auto start = ZQNodeUIStart::create();
    auto menu = ZQNodeUI::create("Menu");
    // The port with this name stands where other nodes have their way in. Its connection type 0
    // accepts no link, so connecting it has no effect.
    ZQBaseAttribute* closed = start->attribute("---");
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->connectionType(), 0);
    closed->connect(menu->load(), true);
    EXPECT_TRUE(closed->links().empty());

    ZQBaseAttribute* way = start->attribute("Load");
    ASSERT_NE(way, nullptr);
    EXPECT_EQ(way->connectionType(), 2);
    way->connect(menu->load(), true);
    EXPECT_EQ(way->links(), (std::vector<ZQBaseAttribute*>{menu->load()}));
}

TEST_F(ZQNodeGraphTest, ANodeShowsItsFirstScreenChildOfAnyScreenClass) {
    auto world = ZQNodeScene::create("Land");
    EXPECT_EQ(world->screen(), nullptr);
    auto screen = ZQModelScreenScene::create();
    // A node child is not a screen and is skipped, so the second child is the first screen.
    world->addChild(ZQNodeUI::create("Other"));
    world->addChild(screen);
    world->addChild(ZQModelScreen::create());
    EXPECT_EQ(world->screen(), screen);
    auto ui = ZQNodeUI::create("Menu");
    auto start = ZQModelScreenStart::create();
    ui->addChild(start);
    EXPECT_EQ(ui->screen(), start);

    EXPECT_TRUE(world->canConnect(world->uiPort()));
    EXPECT_TRUE(world->canConnect(world->load()));
    auto* out = new ZQAttribute("Play", world.get());
    out->setConnectionType(2, true);
    // The new port leads out just as the UI port does but is refused: the node accepts its two
    // known ports, not every port of a fitting direction.
    EXPECT_FALSE(world->canConnect(out));
}

TEST_F(ZQNodeGraphTest, ARandomNodeOpensTheOwnerOfOneOfItsLinkedOutputs) {
    auto node = ZQModelRandomNode::create();
    // With no output linked there is nothing to choose, so the result is null and nothing is
    // opened.
    EXPECT_EQ(node->run(), nullptr);
    EXPECT_TRUE(openedModels.empty());

    auto second = ZQModelScreen::create("Second");
    node->attribute("Out 2")->connect(second->load(), true);
    // Just one output is linked. Unlinked ones must be left out of the draw, or some of these 20
    // runs would give null.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(node->run(), second);
    EXPECT_EQ(openedModels.size(), 20u);

    auto third = ZQModelScreen::create("Third");
    node->attribute("Out 3")->connect(third->load(), true);
    std::set<std::shared_ptr<ZQModel>> opened;
    // The draw is random, so the test collects results over many runs; with an even choice between
    // two, missing one in 200 runs is practically impossible.
    for (int i = 0; i < 200; ++i) opened.insert(node->run());
    EXPECT_EQ(opened, (std::set<std::shared_ptr<ZQModel>>{second, third}));
}

TEST_F(ZQNodeGraphTest, WithoutAShellARandomNodeOpensNothing) {
    // Empty hooks take away the function that opens models. The output below is linked, so the
    // null result can only come from the missing hook.
    ZQSchemaHooks::set({});
    auto node = ZQModelRandomNode::create();
    auto target = ZQModelScreen::create();
    node->attribute("Out 1")->connect(target->load(), true);
    EXPECT_EQ(node->run(), nullptr);
}

TEST_F(ZQNodeGraphTest, OutputNamesMakeTheMissingOutputsOnly) {
    auto node = ZQModelRandomNode::create();
    const size_t before = node->attributes().size();
    // "Load" is the node's way in: a stored output of that name does not clash with it.
    readOutputNames(*node, [](msgpack_zone* z) { return texts(z, {"Out 1", "Out 4", "Load", "Out 4"}); });
    // Four names add one output: "Out 1" and "Load" exist already, and the second "Out 4" meets
    // the one just made.
    EXPECT_EQ(node->attributes().size(), before + 1);
    ZQBaseAttribute* added = node->attribute("Out 4");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->connectionType(), 2);
    EXPECT_FALSE(added->multipleLinksAllowed);
    // "Load" keeps type 1 and is not turned into an output.
    EXPECT_EQ(node->attribute("Load")->connectionType(), 1);

    // The outputs go back into the data, so a node read from packed data has them all.
    auto loaded = ZQModelRandomNode::create();
    // The new node starts with its three standard outputs, so "Out 4" has to come from the packed
    // names.
    zqtest::roundTripAttributes(*node, *loaded);
    EXPECT_NE(loaded->attribute("Out 4"), nullptr);
    EXPECT_EQ(loaded->attributes().size(), node->attributes().size());
    auto copy = node->clone(false, false);
    EXPECT_NE(copy->attribute("Out 4"), nullptr);

    const std::vector<std::function<msgpack_object(msgpack_zone*)>> malformed = {
        [](msgpack_zone* z) { return zqpack::makeString(z, "Out 5"); },
        [](msgpack_zone* z) {
            // The first entry is valid and the second is a number, to catch a reader that makes
            // outputs before it has checked the whole list.
            msgpack_object array = texts(z, {"Out 5", "Out 6"});
            array.via.array.ptr[1] = zqpack::makeUInt(6);
            return array;
        },
    };
    for (const auto& value : malformed) EXPECT_THROW(readOutputNames(*node, value), msgpack::type_error);
    // Both malformed values name "Out 5". It must not exist afterwards, so a failed read leaves
    // the node's outputs as they were.
    EXPECT_EQ(node->attribute("Out 5"), nullptr);
}

}  // namespace
