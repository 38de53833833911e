// A menu button that leads to a 2D world whose numbers Box2D cannot take: the world is
// refused with its log line, and the menu stays on the window as it was, answering the
// next press (here Enter on its highlighted button) with the screen that button leads to.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "game2d/ZQPObjectButton.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;
using Key = cocos2d::EventKeyboard::KeyCode;

class ZQRefusedWorldTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        log.clear();
        zqSetLogSink([this](const std::string& line) { log.push_back(line); });
        addGroundAndCharacter();
    }
    void TearDown() override {
        zqSetLogSink(nullptr);
        ZQFieldTestBase::TearDown();
    }
    bool logged(const std::string& text) const {
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    static std::string keyOf(const ZQPScreenUi* screen) { return screen ? screen->screenModel()->key() : "(none)"; }

    // What the game logs (on the main thread only: no loader runs here).
    std::vector<std::string> log;
};

TEST_F(ZQRefusedWorldTest, TheMenuAnswersAgainAfterItsWorldWasRefused) {
    struct Case {
        const char* description;
        cocos2d::Vec2 gravity;
        int closeFrames;
    } cases[] = {
        {"a gravity that is not a number, the menu leaving at once", {0.0f, std::numeric_limits<float>::quiet_NaN()}, 0},
        {"a gravity beyond reach, the menu closing first", {3e38f, 0.0f}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        TearDown();
        SetUp();
        world->exactAttribute<ZQAttributePoint>("Gravity")->mutableValue() = c.gravity;
        node = world::worldNode(world);
        ZQModelController::getInstance()->addModel(node);
        ZQModelController::getInstance()->addModel(hero);
        auto menu = screenModel("Menu", c.closeFrames);
        auto help = screenModel("Help");
        auto play = buttonOn(*menu, "", cocos2d::Vec2(240.0f, 100.0f));
        play->port()->connect(node->attribute("Load"), true);
        buttonOn(*menu, "", cocos2d::Vec2(240.0f, 160.0f), help);
        ZQPScreenUi* shown = open(menu);
        ASSERT_NE(shown, nullptr);
        runFrames(1);

        ZQPObjectButton* playButton = shown->buttons().front();
        ASSERT_EQ(playButton->buttonModel(), play);
        playButton->activate();
        for (int frame = 0; frame < 30 && !logged("World World refused"); ++frame) runFrames(1);
        ASSERT_TRUE(logged("World World refused: Box2D cannot take a gravity"));
        runFrames(1);
        EXPECT_EQ(ZQPScreenNavigator::getInstance().currentWorld(), "");
        EXPECT_EQ(ZQPScreenNavigator::getInstance().getGameField(), nullptr);
        EXPECT_EQ(runner->uiScreen(), shown) << "the menu is still the screen shown";
        EXPECT_FALSE(shown->isLeaving());
        EXPECT_NE(shown->phase(), ZQPScreen::kPhaseClosing);

        // Up lights the first button (PLAY) and moves on to HELP above it; Enter presses it.
        tapKey(Key::KEY_UP_ARROW);
        tapKey(Key::KEY_ENTER);
        for (int frame = 0; frame < 30 && keyOf(runner->uiScreen()) == "Menu"; ++frame) runFrames(1);
        EXPECT_EQ(keyOf(runner->uiScreen()), "Help");
    }
}

}  // namespace
