#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "common/ZQLog.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItemSprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/InputFrames.h"

using namespace cocos2d;

namespace {

class Target : public Ref {
public:
    void onPress(Ref*) { ++presses; }
    int presses = 0;
};

class MenuTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        below = EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](Touch*, Event*) { ++touchesBelow; return true; };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
    }
    void TearDown() override {
        director->getEventDispatcher()->removeEventListener(below);
        HeadlessEngineTest::TearDown();
    }
    // A 40 x 20 item centred at (100, 100) in a menu at the origin.
    MenuItemSprite* addItem(bool blockTouch) {
        normal = Node::create();
        normal->setContentSize(Size(40, 20));
        selectedImage = Node::create();
        selectedImage->setContentSize(Size(40, 20));
        auto* item = MenuItemSprite::create(normal, selectedImage, [this](Ref*) { ++activations; });
        item->setPosition(100, 100);
        menu = Menu::create(blockTouch);
        menu->setAnchorPoint(Vec2::ZERO);
        menu->setPosition(Vec2::ZERO);
        menu->addChild(item, 0);
        scene->addChild(menu, 0, 100);
        return item;
    }
    // Frame pixels: the view is 480 x 320 with y down.
    void touch(float x, float y, bool end = true) {
        director->getOpenGLView()->handleTouchBegin(1, x, 320 - y);
        if (end) director->getOpenGLView()->handleTouchEnd(1, x, 320 - y);
    }

    EventListenerTouchOneByOne* below = nullptr;
    Menu* menu = nullptr;
    Node* normal = nullptr;
    Node* selectedImage = nullptr;
    int activations = 0, touchesBelow = 0;
};

}  // namespace

TEST_F(MenuTest, TouchOnAnItemHighlightsThenActivatesIt) {
    MenuItemSprite* item = addItem(true);
    touch(110, 105, false);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(selectedImage->isVisible());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_EQ(activations, 0);
    director->getOpenGLView()->handleTouchEnd(1, 110, 320 - 105);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(touchesBelow, 0);  // blocked

    touch(200, 200);  // misses the item: goes below
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(touchesBelow, 1);
}

TEST_F(MenuTest, NonBlockingMenuLetsClaimedTouchesThrough) {
    addItem(false);
    touch(100, 100);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(touchesBelow, 1);
}

TEST_F(MenuTest, MovingOffTheItemCancelsTheActivation) {
    MenuItemSprite* item = addItem(true);
    touch(100, 100, false);
    director->getOpenGLView()->handleTouchMove(1, 300, 320 - 300);
    EXPECT_FALSE(item->isSelected());
    director->getOpenGLView()->handleTouchEnd(1, 300, 320 - 300);
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, DisabledOrHiddenItemsAndMenusTakeNothing) {
    MenuItemSprite* item = addItem(true);
    item->setEnabled(false);
    touch(100, 100);
    item->setEnabled(true);
    menu->setVisible(false);
    touch(100, 100);
    menu->setVisible(true);
    scene->setVisible(false);
    touch(100, 100);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(touchesBelow, 3);
}

// A menu disabled while a touch is held on its item lets the item go without activating
// it, and takes no touch until it is enabled again.
TEST_F(MenuTest, DisablingAMenuDropsItsHeldTouchAndTakesNoOther) {
    MenuItemSprite* item = addItem(true);
    touch(110, 105, false);
    ASSERT_TRUE(item->isSelected());
    menu->setEnabled(false);
    EXPECT_FALSE(item->isSelected());
    director->getOpenGLView()->handleTouchEnd(1, 110, 320 - 105);
    touch(110, 105);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(touchesBelow, 1);
    menu->setEnabled(true);
    touch(110, 105);
    EXPECT_EQ(activations, 1);
}

// A later binding replaces the earlier one; activate() runs it directly.
TEST_F(MenuTest, TargetAndCallbackBindingsReplaceEachOther) {
    MenuItemSprite* item = addItem(true);
    auto* target = new Target();
    item->setTarget(target, CC_MENU_SELECTOR(Target::onPress));
    item->activate();
    EXPECT_EQ(target->presses, 1);
    EXPECT_EQ(activations, 0);
    item->setCallback([this](Ref*) { activations += 10; });
    item->activate();
    EXPECT_EQ(target->presses, 1);
    EXPECT_EQ(activations, 10);
    item->selected();
    EXPECT_TRUE(item->isSelected());
    item->unselected();
    EXPECT_FALSE(item->isSelected());
    target->release();
}

TEST_F(MenuTest, ItemRemovingItsMenuDuringActivationIsSafe) {
    MenuItemSprite* item = addItem(true);
    item->setCallback([this](Ref*) {
        ++activations;
        scene->removeChildByTag(100);
    });
    touch(100, 100);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(scene->getChildByTag(100), nullptr);
}

// A touch on an item made before its menu was on the screen is passed over, and the log says
// so once for the touch, however many menus pass it over: whoever made it knows to press
// again, and two such touches in a row make two lines. A touch beside the items is no press
// of the menus; one made once they were shown presses the front one.
TEST_F(MenuTest, APressMadeBeforeTheMenuShowedIsPassedOverOnceInTheLog) {
    std::vector<std::string> passedOver;
    zqSetLogSink([&](const std::string& line) {
        if (line.rfind(InputFrames::kPassedOverLog, 0) == 0) passedOver.push_back(line);
    });
    addItem(false);
    Menu* behind = menu;
    addItem(true);
    const uint64_t before = InputFrames::framesShown();
    for (Menu* shownNext : {behind, menu}) shownNext->setFirstFrameTouched(before + 1);
    InputFrames::frameShown();
    struct Case {
        const char* description;
        uint64_t stamp;
        float x, y;
        size_t lines;  // new passed-over lines
        int activations;
    };
    const Case cases[] = {
        {"on the items, made before they showed", before, 100, 100, 1, 0},
        {"the same again", before, 100, 100, 1, 0},
        {"beside the items", before, 200, 200, 0, 0},
        {"on the items, made once they showed", before + 1, 100, 100, 0, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.description);
        const size_t linesBefore = passedOver.size();
        const int activationsBefore = activations;
        {
            const InputFrames::Dispatch made(row.stamp);
            director->getOpenGLView()->handleTouchBegin(1, row.x, 320 - row.y);
        }
        director->getOpenGLView()->handleTouchEnd(1, row.x, 320 - row.y);
        EXPECT_EQ(passedOver.size() - linesBefore, row.lines);
        EXPECT_EQ(activations - activationsBefore, row.activations);
    }
    zqSetLogSink(nullptr);
    ASSERT_EQ(passedOver.size(), 2u);
    EXPECT_NE(passedOver[0], passedOver[1]) << "two presses passed over read as one line repeated";
}
