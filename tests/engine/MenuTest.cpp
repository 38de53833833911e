#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/2d/Menu.h"
#include "engine/2d/MenuItemSprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"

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
