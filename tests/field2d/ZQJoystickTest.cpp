// The on-screen joystick of a world's display, touched through the view the way a finger
// or the mouse touches it. Its hit area is 100 units square at the model's scale, centred
// on it. In the relative style the offset from where the touch came down, in view pixels
// (y down on the screen, up for the characters), becomes the characters' direction; in the
// absolute style each move of the finger moves them by as much. The model's rotation turns
// both, and lifting the finger stops the characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/GLView.h"
#include "game2d/ZQPObjectButtonJoystick.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelObjectManipulator.h"
#include "schema/ZQNodeUI.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using cocos2d::Vec2;
using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

constexpr const char* kRelative = "kControlStyleRelative";
constexpr const char* kAbsolute = "kControlStyleAbsolute";
// The game's design area is twice the window's size, so that a view pixel is two design
// units and a slip between the two kinds of units shows.
constexpr float kDesignWidth = 960.0f, kDesignHeight = 640.0f;
const Vec2 kStickAt(300.0f, 200.0f);

struct Drag {
    const char* what;
    const char* style;
    float sensitivity;
    float rotation;  // degrees
    Vec2 scale;
    Vec2 downAt;               // design units from the stick's centre
    std::vector<Vec2> moves;   // view pixels from where the touch came down, in order
    Vec2 direction;            // the character's after the last move
};

class ZQJoystickTest : public ZQFieldTestBase {
protected:
    void TearDown() override {
        ZQFieldTestBase::TearDown();
        ZQModelGeneralSettings::destroyInstance();
    }
    // A still world whose display holds the stick; the character moves 1 m/s per unit of
    // input on both axes, so that an absolute move shows as it is.
    ZQPScreenScene* playWithStick(const Drag& drag) {
        // As the player sets its window up for the game.
        ZQModelGeneralSettings::getInstance()->exactAttribute<ZQAttributeSize>("Design Size")->mutableValue() =
            cocos2d::Size(kDesignWidth, kDesignHeight);
        view()->setDesignResolutionSize(kDesignWidth, kDesignHeight, cocos2d::ResolutionPolicy::FIXED_HEIGHT);
        holdStill(*world);
        world::CharacterMovement movement;
        movement.maxSpeed = Vec2(1.0f, 1.0f);
        movement.forcedMovement = false;
        addGroundAndCharacter(movement);
        auto stick = ZQModelObjectManipulator::create("Stick");
        stick->setPosition(kStickAt);
        stick->setScale(drag.scale);
        world::set<ZQAttributeFloat>(*stick, "Rotation", drag.rotation);
        world::set<ZQAttributeFloat>(*stick, "Sensitivity", drag.sensitivity);
        world::set<ZQAttributeStringList>(*stick, "Control Style", std::string(drag.style));
        auto hud = screenModel("Hud");
        hud->addChild(stick, true);
        node = world::worldNode(world);
        auto hudNode = world::uiNode(hud);
        world::connect(*node, "UI", *hudNode);
        ZQModelController::getInstance()->addModel(hudNode);
        return playWorld();
    }
    // The window pixel (y down) that shows a design point.
    Vec2 pixelOf(const Vec2& design) const {
        cocos2d::GLView* view = director->getOpenGLView();
        const cocos2d::Rect port = view->getViewPortRect();
        return Vec2(design.x * view->getScaleX() + port.origin.x,
                    view->getFrameSize().height - (design.y * view->getScaleY() + port.origin.y));
    }
    cocos2d::GLView* view() const { return director->getOpenGLView(); }
    Vec2 direction() const { return character()->moveInput(); }
};

TEST_F(ZQJoystickTest, TheStickTurnsTouchesWithinItsAreaIntoTheCharactersMovement) {
    const Drag drags[] = {
        {"relative: half a hundred pixels right at sensitivity 2", kRelative, 2.0f, 0.0f, Vec2(1, 1), Vec2(0, 0),
         {Vec2(20, 0), Vec2(50, 0)}, Vec2(1, 0)},
        {"relative: up the screen is up for the characters", kRelative, 2.0f, 0.0f, Vec2(1, 1), Vec2(30, -30),
         {Vec2(0, -50)}, Vec2(0, 1)},
        {"relative: turned a quarter, rightwards becomes upwards", kRelative, 2.0f, 90.0f, Vec2(1, 1), Vec2(0, 0),
         {Vec2(50, 0)}, Vec2(0, 1)},
        {"a touch 60 units right of a stick of scale 1 is not its", kRelative, 2.0f, 0.0f, Vec2(1, 1), Vec2(60, 0),
         {Vec2(50, 0)}, Vec2(0, 0)},
        {"a stick of scale 2 across takes it", kRelative, 2.0f, 0.0f, Vec2(2, 1), Vec2(60, 0), {Vec2(50, 0)},
         Vec2(1, 0)},
        {"a stick half as high misses a touch 30 units below it", kRelative, 2.0f, 0.0f, Vec2(1, 0.5f), Vec2(0, -30),
         {Vec2(50, 0)}, Vec2(0, 0)},
        {"absolute: a move, then the finger held still", kAbsolute, 1.0f, 0.0f, Vec2(1, 1), Vec2(0, 0),
         {Vec2(10, 0), Vec2(10, 0), Vec2(10, 0)}, Vec2(1, 0)},
        {"absolute: moves add up", kAbsolute, 1.0f, 0.0f, Vec2(1, 1), Vec2(0, 0), {Vec2(10, 0), Vec2(30, 0)},
         Vec2(3, 0)},
        {"absolute: turned a quarter", kAbsolute, 1.0f, 90.0f, Vec2(1, 1), Vec2(0, 0), {Vec2(10, 0)}, Vec2(0, 1)},
    };
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.what);
        TearDown();
        SetUp();
        ASSERT_NE(playWithStick(drag), nullptr);
        runFrames(1);
        ASSERT_NE(character(), nullptr);
        const Vec2 down = pixelOf(kStickAt + drag.downAt);
        view()->handleTouchBegin(1, down.x, down.y);
        for (const Vec2& move : drag.moves) view()->handleTouchMove(1, down.x + move.x, down.y + move.y);
        EXPECT_NEAR(direction().x, drag.direction.x, 1e-4f);
        EXPECT_NEAR(direction().y, drag.direction.y, 1e-4f);
        const Vec2 last = down + drag.moves.back();
        view()->handleTouchEnd(1, last.x, last.y);
        EXPECT_EQ(direction(), Vec2::ZERO) << "lifting the finger stops the characters";
    }
}

// The stick moves the character it steers: a drag to the right takes it right (at up to
// 1 m/s, against the ground's friction), and after the release it comes to rest.
TEST_F(ZQJoystickTest, ADragMovesTheCharacterAndTheReleaseLetsItStop) {
    const Drag right{"", kRelative, 2.0f, 0.0f, Vec2(1, 1), Vec2(0, 0), {Vec2(50, 0)}, Vec2(1, 0)};
    ASSERT_NE(playWithStick(right), nullptr);
    runFrames(10);
    const float standing = character()->getPositionX();
    const Vec2 down = pixelOf(kStickAt);
    view()->handleTouchBegin(1, down.x, down.y);
    view()->handleTouchMove(1, down.x + 50.0f, down.y);
    runFrames(120);
    const float moved = character()->getPositionX();
    EXPECT_GT(moved, standing + 4.0f);
    view()->handleTouchEnd(1, down.x + 50.0f, down.y);
    runFrames(10);
    EXPECT_EQ(character()->state(), kZQPObjectStateNormal);
    const float released = character()->getPositionX();
    runFrames(60);
    EXPECT_NEAR(character()->getPositionX(), released, 0.5f) << "at rest";
}

}  // namespace
