// A menu button that leads to a 2D world whose numbers Box2D cannot take: the world is
// refused with its log line, and the menu stays on the window as it was, answering the
// next press (here Enter on its highlighted button) with the screen that button leads to.
#include <gtest/gtest.h>

#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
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
        m_log.clear();
        zqSetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_logLock);
            m_log.push_back(line);
        });
        addGroundAndCharacter();
    }
    void TearDown() override {
        ZQFieldTestBase::TearDown();
        zqSetLogSink(nullptr);
    }
    bool logged(const std::string& text) {
        std::lock_guard<std::mutex> lock(m_logLock);
        for (const std::string& line : m_log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    void tap(Key code) {
        for (bool down : {true, false}) {
            cocos2d::EventKeyboard event(code, down);
            director->getEventDispatcher()->dispatchEvent(&event);
        }
    }
    // Presses the button by the keys: up lights the first button (PLAY) and moves on to the
    // one above it (HELP), Enter presses it.
    void pressHelpByKeys() {
        tap(Key::KEY_UP_ARROW);
        tap(Key::KEY_ENTER);
    }
    static std::string keyOf(const ZQPScreenUi* screen) { return screen ? screen->screenModel()->key() : "(none)"; }

    std::vector<std::string> m_log;
    std::mutex m_logLock;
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

        pressHelpByKeys();
        for (int frame = 0; frame < 30 && keyOf(runner->uiScreen()) == "Menu"; ++frame) runFrames(1);
        EXPECT_EQ(keyOf(runner->uiScreen()), "Help");
    }
}

}  // namespace
