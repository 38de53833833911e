/*
 * Opens small models through the screen runner, steps back again, and checks what the runner then
 * holds: its UI screen, its 3D scene and its stack of models. Going back builds a new screen from
 * the model left on the stack instead of reviving the old node. A replaced screen is let go at a
 * later frame, so frames are run before its reference count is read.
 */
#include "screens/ZQPScreenRunner.h"

#include <gtest/gtest.h>

#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreenStart.h"
#include "screens/ZQPScreenUi.h"
#include "scene3d/ZQScreenScene3D.h"
#include "tests/shell/ZQScreenTestBase.h"

namespace {

class ZQPScreenRunnerTest : public zqtest::ZQScreenTestBase {
protected:
    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
};

TEST_F(ZQPScreenRunnerTest, BackShowsANewScreenOfThePreviousModelAndReleasesTheReplacedOne) {
    auto first = screenModel("First");
    auto second = screenModel("Second");
    ASSERT_EQ(runner->openModel(first), first);
    ZQPScreenUi* firstScreen = runner->uiScreen();
    firstScreen->retain();  // kept alive by the test to see the runner let go of it

    ASSERT_EQ(runner->openModel(second), second);
    EXPECT_EQ(runner->modelStack().size(), 2u);
    // Not released inside the call that replaced it, but at the next frame.
    EXPECT_EQ(runner->pendingReleases(), 1u);
    runFrames(2);
    EXPECT_EQ(runner->pendingReleases(), 0u);
    // The one reference left is the test's own.
    EXPECT_EQ(firstScreen->getReferenceCount(), 1u);

    runner->back();
    ASSERT_NE(runner->uiScreen(), nullptr);
    // The test still holds the old screen, so its address cannot have been reused for the new one:
    // different pointers do mean a new node.
    EXPECT_NE(runner->uiScreen(), firstScreen);
    EXPECT_EQ(runner->uiScreen()->screenModel(), first);
    EXPECT_EQ(runner->modelStack().size(), 1u);
    runFrames(1);
    EXPECT_EQ(director->getRunningScene()->getChildByTag(ZQPScreen::kScreenTag), runner->uiScreen());
    firstScreen->release();
}

TEST_F(ZQPScreenRunnerTest, BackWithOneModelOrNoneChangesNothing) {
    runner->back();
    EXPECT_EQ(runner->uiScreen(), nullptr);
    auto only = screenModel("Only");
    runner->openModel(only);
    ZQPScreenUi* shown = runner->uiScreen();
    runner->back();
    EXPECT_EQ(runner->uiScreen(), shown);
    EXPECT_EQ(runner->modelStack().size(), 1u);
}

TEST_F(ZQPScreenRunnerTest, OpensOnlyScreensScenesAndNodes) {
    auto start = ZQModelScreenStart::create();
    // Registered as the scene model of the next test is, so that the refusal comes from its kind
    // and not from being unknown to the controller.
    ZQModelController::getInstance()->addModel(start);
    EXPECT_EQ(runner->openModel(start), nullptr);
    EXPECT_EQ(runner->openModel(nullptr), nullptr);
    EXPECT_EQ(runner->uiScreen(), nullptr);
    EXPECT_TRUE(runner->modelStack().empty());
}

TEST_F(ZQPScreenRunnerTest, AScreenOverA3DSceneKeepsTheSceneAndGoesBackOverIt) {
    auto sceneModel = ZQModelScene::create("World");
    ZQModelController::getInstance()->addModel(sceneModel);
    auto menu = screenModel("Menu");
    auto options = screenModel("Options");
    runner->openModel(menu);
    ASSERT_EQ(runner->openModel(sceneModel), sceneModel);
    // Opening the scene retired the screen and forgot the stack.
    EXPECT_EQ(runner->uiScreen(), nullptr);
    EXPECT_TRUE(runner->modelStack().empty());
    ZQScreenScene3D* scene = runner->scene3D();
    ASSERT_NE(scene, nullptr);
    runFrames(1);

    // Opening the scene emptied the stack, so menu is opened afresh: the stack becomes menu,
    // options, and back() leaves menu.
    runner->openModel(menu);
    runner->openModel(options);
    EXPECT_EQ(runner->scene3D(), scene);
    runner->back();
    runFrames(1);
    ASSERT_NE(runner->uiScreen(), nullptr);
    EXPECT_EQ(runner->uiScreen()->screenModel(), menu);
    cocos2d::Scene* host = director->getRunningScene();
    // Over a 3D scene the scene takes the tag that a lone UI screen has in the host, and the UI
    // screen gets a tag of its own.
    EXPECT_EQ(host->getChildByTag(ZQPScreen::kScreenTag), scene);
    EXPECT_EQ(host->getChildByTag(ZQScreenScene3D::kUiScreenTag), runner->uiScreen());
    // Input reaches the UI screen laid over the scene.
    EXPECT_EQ(ZQPScreen::getRunningScreen(), runner->uiScreen());
}

}  // namespace
