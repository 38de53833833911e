// The game-field camera and the input controller's focus: edges of the object frame that
// follow, block or kill, the walls that hold only characters inside the frame, the
// zoom transition, and the focus gliding between characters.
#include <gtest/gtest.h>

#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

class ZQGameFieldCameraTest : public ZQFieldTestBase {
protected:
    // The frame in window space: the world's fractions of the 480 x 320 window.
    cocos2d::Rect frame() const { return field->cameraNode()->frameRect(); }
    // The character's focus in window space.
    float focusOnScreenX() const {
        return ZQPInputController::getInstance()->focusPoint().x + field->cameraNode()->getPositionX();
    }
    void setEdges(int top, int right, int bottom, int left) {
        const int states[4] = {top, right, bottom, left};
        for (int edge = 0; edge < 4; ++edge)
            world::set<ZQAttributeFrameEdgeState>(*world, "Object Frame State " + std::to_string(edge + 1),
                                                  static_cast<ZQObjectFrameEdgeState>(states[edge]));
    }
};

// A following edge lets the camera keep the focus on the frame's border; a blocking edge
// pushes the character back in; a killing edge ends every character.
TEST_F(ZQGameFieldCameraTest, FrameEdgesFollowBlockOrKill) {
    world::set<ZQAttributeFloat>(*world, "Game Speed Min", 0.0f);
    world::set<ZQAttributeFloat>(*world, "Game Speed Max", 0.0f);
    setEdges(0, 0, 2, 1);
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    ZQPInputController* input = ZQPInputController::getInstance();

    input->placeCharacters(cocos2d::Vec2(900.0f, kGroundTop + 20.0f));
    runFrames(3);
    EXPECT_NEAR(focusOnScreenX(), frame().getMaxX(), 1.0f) << "the camera followed to the right border";

    const float cameraX = field->cameraNode()->getPositionX();
    input->placeCharacters(cocos2d::Vec2(-cameraX + frame().getMinX() - 50.0f, kGroundTop + 20.0f));
    runFrames(3);
    EXPECT_FLOAT_EQ(field->cameraNode()->getPositionX(), cameraX) << "a blocking edge does not move the camera";
    EXPECT_GE(focusOnScreenX(), frame().getMinX() - 1.0f) << "the character was pushed back in";

    input->placeCharacters(cocos2d::Vec2(-cameraX + 200.0f, -500.0f));
    runFrames(3);
    EXPECT_FALSE(input->anyCharacterAlive()) << "below the killing edge";
}

// The screen-edge walls take characters only, and only while a character's box lies inside
// the frame (widened by 10 units): one entering from outside passes.
TEST_F(ZQGameFieldCameraTest, WallsHoldOnlyCharactersInsideTheFrame) {
    setEdges(1, 0, 0, 1);
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    b2Body* walls = field->walls();
    ASSERT_NE(walls, nullptr);
    int fixtures = 0;
    for (b2Fixture* fixture = walls->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        ++fixtures;
        EXPECT_EQ(fixture->GetFilterData().maskBits, 0x0002) << "characters only";
    }
    EXPECT_EQ(fixtures, 2) << "one per blocking edge";
    ZQPGameFieldCamera* camera = field->cameraNode();
    b2Fixture* body = character()->physicsBody()->GetFixtureList();
    EXPECT_TRUE(camera->isInsideBounds(body));
    ZQPInputController::getInstance()->placeCharacters(cocos2d::Vec2(-camera->getPositionX() - 200.0f, kGroundTop + 30.0f));
    runFrames(1);
    EXPECT_FALSE(camera->isInsideBounds(body));
}

TEST_F(ZQGameFieldCameraTest, ATransitionReachesItsTargetAlongASineEase) {
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    field->cameraNode()->startTransition(cocos2d::Vec2(2.0f, 2.0f), cocos2d::Vec2(10.0f, 0.0f), 2.0f);
    runFrames(15);
    const float halfWay = field->rootNode()->getScaleX();
    EXPECT_GT(halfWay, 1.0f);
    EXPECT_LT(halfWay, 2.0f);
    runFrames(20);
    EXPECT_NEAR(field->rootNode()->getScaleX(), 2.0f, 1e-3f);
    EXPECT_NEAR(field->rootNode()->getPositionX(), 240.0f + 10.0f, 1e-2f);
}

// The first character carries the whole focus at once; a second fades in over about 67
// frames, and the focus glides to their middle.
TEST_F(ZQGameFieldCameraTest, TheFocusGlidesToANewCharacter) {
    world::set<ZQAttributeFloat>(*world, "Game Speed Min", 0.0f);
    world::set<ZQAttributeFloat>(*world, "Game Speed Max", 0.0f);
    addGroundAndCharacter();
    ASSERT_NE(playWorld(), nullptr);
    runFrames(2);
    ZQPInputController* input = ZQPInputController::getInstance();
    const cocos2d::Vec2 first = character()->getPosition();
    EXPECT_NEAR(input->focusPoint().x, first.x, 0.5f);
    field->createObjectFromModel(world::characterObject(hero, cocos2d::Vec2(first.x + 100.0f, first.y)), 0,
                                 cocos2d::Vec2::ZERO, false);
    ASSERT_EQ(input->characters().size(), 2u);
    runFrames(1);
    EXPECT_NEAR(input->focusPoint().x, first.x, 2.0f) << "the newcomer starts at no weight";
    runFrames(30);
    EXPECT_GT(input->focusPoint().x, first.x + 10.0f);
    EXPECT_LT(input->focusPoint().x, first.x + 50.0f);
    runFrames(60);
    EXPECT_NEAR(input->focusPoint().x, first.x + 50.0f, 2.0f) << "both weigh the same";
}

}  // namespace
