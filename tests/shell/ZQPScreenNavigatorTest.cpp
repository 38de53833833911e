/*
 * Walks a navigator through a small graph of nodes and checks the history, scene, world and scores
 * it ends up with. The fixture registers the nodes with the shared model controller and joins them
 * by named output ports; a test then moves by giving the name of a port on the current node. That
 * is why most tests open "Play" first: the menu's ports can be followed only from the menu. UI
 * nodes are reached with openScreen and the world with followConnection, and getScene then yields
 * the scene for the current state.
 */
#include "screens/ZQPScreenNavigator.h"

#include <gtest/gtest.h>

#include "model/ZQAttribute.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreenScene.h"
#include "schema/ZQNodeScene.h"
#include "schema/ZQNodeUI.h"
#include "schema/ZQNodeUIStart.h"
#include "screens/ZQPScreenUi.h"
#include "services/ZQScoreStore.h"
#include "tests/shell/ZQScreenTestBase.h"

namespace {

// The node graph of a small 2D game: start -> menu -> options, menu -> world, and a port of
// the wrong direction on the menu.
class ZQPScreenNavigatorTest : public zqtest::ZQScreenTestBase {
protected:
    // The nodes are all made before any link, because a link needs the load port of the node it
    // leads to.
    void SetUp() override {
        ZQScreenTestBase::SetUp();
        start = node<ZQNodeUIStart>("ZQPScreenStart");
        menu = node<ZQNodeUI>("Menu");
        options = node<ZQNodeUI>("Options");
        // Built by hand because node() puts a ZQModelScreen inside, while this node holds a
        // ZQModelScreenScene. Its "Key" value is what the tests later read back as the current
        // world.
        world = ZQNodeScene::create("World Node");
        auto worldScreen = ZQModelScreenScene::create("World");
        static_cast<ZQAttributeString*>(worldScreen->attribute("Key"))->setValue("World", true);
        world->addChild(worldScreen, true);
        ZQModelController::getInstance()->addModel(world);
        link(*start, "Play", menu->load());
        link(*menu, "Options", options->load());
        link(*menu, "Start Game", world->load());
        // This port is really connected, so when opening it fails the cause is its direction and
        // not a missing link.
        auto* inbound = new ZQAttribute("Inbound", menu.get());
        inbound->setConnectionType(1, true);
        inbound->connect(outputOf(*options, "Helper"), true);
    }

    // Makes a registered node holding one screen. The node is named "Menu Node" for the key
    // "Menu", so a history entry of "Menu" shows that the navigator records the screen's key and
    // not the node's name. The cast relies on "Key" being a string attribute.
    template <class Node>
    static std::shared_ptr<Node> node(const std::string& key) {
        auto model = Node::create(key + " Node");
        auto screen = ZQModelScreen::create(key);
        static_cast<ZQAttributeString*>(screen->attribute("Key"))->setValue(key, true);
        model->addChild(screen, true);
        ZQModelController::getInstance()->addModel(model);
        return model;
    }
    // Adds a new port to the model on each call; connection type 2 makes it an output, where the
    // inbound port uses 1.
    static ZQBaseAttribute* outputOf(ZQModel& model, const std::string& name) {
        auto* port = new ZQAttribute(name, &model);
        port->setConnectionType(2, true);
        return port;
    }
    static void link(ZQModel& from, const std::string& port, ZQBaseAttribute* to) { outputOf(from, port)->connect(to, true); }

    std::shared_ptr<ZQNodeUIStart> start;
    std::shared_ptr<ZQNodeUI> menu;
    std::shared_ptr<ZQNodeUI> options;
    std::shared_ptr<ZQNodeScene> world;
    ZQPScreenNavigator& navigator = ZQPScreenNavigator::getInstance();
};

TEST_F(ZQPScreenNavigatorTest, AFreshNavigatorBuildsTheStartScreenInLoadingMode) {
    EXPECT_EQ(navigator.history(), std::vector<std::string>{"ZQPScreenStart"});
    cocos2d::Scene* scene = navigator.getScene();
    ASSERT_NE(scene, nullptr);
    auto* screen = dynamic_cast<ZQPScreenUi*>(scene->getChildByTag(ZQPScreen::kScreenTag));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isLoadingMode());
    EXPECT_EQ(screen->screenModel()->key(), "ZQPScreenStart");
    EXPECT_EQ(navigator.getScene(), scene);  // built once until the state changes
}

TEST_F(ZQPScreenNavigatorTest, OpeningFromTheStartScreenStartsTheHistoryAfresh) {
    ASSERT_TRUE(navigator.openScreen("Play", false));
    EXPECT_EQ(navigator.history(), std::vector<std::string>{"Menu"});
    // The start screen was replaced in the history, not followed by the menu, so there is nothing
    // to go back to.
    EXPECT_FALSE(navigator.back());
    ASSERT_TRUE(navigator.openScreen("Options", false));
    EXPECT_EQ(navigator.history(), (std::vector<std::string>{"Menu", "Options"}));
    cocos2d::Scene* optionsScene = navigator.getScene();
    ASSERT_NE(optionsScene, nullptr);
    EXPECT_EQ(dynamic_cast<ZQPScreen*>(optionsScene->getChildByTag(0))->screenModel()->key(), "Options");
    ASSERT_TRUE(navigator.back());
    EXPECT_EQ(navigator.currentScreenKey(), "Menu");
    EXPECT_NE(navigator.getScene(), nullptr);
    // Opening again from the menu drops what came after it.
    ASSERT_TRUE(navigator.openScreen("Options", false));
    EXPECT_EQ(navigator.history(), (std::vector<std::string>{"Menu", "Options"}));
}

TEST_F(ZQPScreenNavigatorTest, PortsThatLeadNowhereChangeNothing) {
    ASSERT_TRUE(navigator.openScreen("Play", false));
    EXPECT_FALSE(navigator.openScreen("Missing", false));
    EXPECT_FALSE(navigator.openScreen("Inbound", false));     // an input port, though linked
    EXPECT_FALSE(navigator.openScreen("Start Game", false));  // a world, not a UI node
    // The reverse of the case above: "Options" leads to a UI node, which this call refuses, while
    // the same call accepts the world port "Start Game" in the next test.
    EXPECT_FALSE(navigator.followConnection("Options", true, 0));
    EXPECT_EQ(navigator.history(), std::vector<std::string>{"Menu"});
    EXPECT_TRUE(navigator.currentWorld().empty());
}

TEST_F(ZQPScreenNavigatorTest, FollowingAWorldPortKeepsOrRestoresTheScores) {
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    scores.clearAll();
    ZQScoreEntry& global = scores.entry("");
    // The current score and its snapshot start apart, 40 and 10, so the direction of the copy can
    // be seen: mode 1 turns the snapshot into 40, mode 0 turns the current score into 10.
    global.points.current = 40;
    global.points.snapshotRecord().current = 10;
    ASSERT_TRUE(navigator.openScreen("Play", false));
    ASSERT_TRUE(navigator.followConnection("Start Game", true, 1));  // keeps the run as checkpoint
    EXPECT_EQ(navigator.currentWorld(), "World");
    EXPECT_EQ(global.points.snapshotRecord().current, 40);
    EXPECT_EQ(navigator.mode(), 1);
    // The world's scene holds its game field, playing the world's screen model.
    cocos2d::Scene* scene = navigator.getScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(navigator.getGameField(), nullptr);
    EXPECT_EQ(navigator.getGameField()->screenModel()->key(), "World");
    EXPECT_EQ(navigator.getScene(), scene);

    // Returns to the start screen, so that "Play" can be found again.
    navigator.reset();
    global.points.current = 40;
    // The first half left 40 in the snapshot too, so it is set back to 10; with equal values a
    // restore could not be told from no change.
    global.points.snapshotRecord().current = 10;
    ASSERT_TRUE(navigator.openScreen("Play", false));
    ASSERT_TRUE(navigator.followConnection("Start Game", true, 0));  // back to the checkpoint
    EXPECT_EQ(global.points.current, 10);
    // The score store is shared, so the points set here are removed before another test can read
    // them.
    scores.clearAll();
}

// An id of 0 stands for no section, both as input and as result. With sections 0 and 1 in the
// first scene and 2 in the second, asking after section 0 gives section 1, but asking after
// section 1 gives 0 and not section 2.
TEST_F(ZQPScreenNavigatorTest, NextLevelSectionStaysInsideItsScene) {
    auto first = ZQModelScene::create("First");
    auto second = ZQModelScene::create("Second");
    std::vector<std::shared_ptr<ZQModelLevelSection>> sections;
    // Naming the first scene twice gives it two sections, and the second scene gets one.
    for (auto* scene : {first.get(), first.get(), second.get()}) {
        auto section = ZQModelLevelSection::create();
        scene->addChild(section, true);
        sections.push_back(section);
    }
    ZQModelController::getInstance()->addModel(first);
    ZQModelController::getInstance()->addModel(second);
    EXPECT_EQ(navigator.nextLevelSectionId(0), 0);
    EXPECT_EQ(navigator.nextLevelSectionId(sections[0]->id()), sections[1]->id());
    EXPECT_EQ(navigator.nextLevelSectionId(sections[1]->id()), 0);  // the last of its scene
}

}  // namespace
