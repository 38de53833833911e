// Key navigation over the buttons of a UI screen: a table of button layouts and key
// presses, with the button highlighted after each press. Hidden and disabled buttons are
// never highlighted and never pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game2d/ZQPObjectButton.h"
#include "screens/ZQPScreenUi.h"
#include "tests/shell/ZQScreenTestBase.h"

namespace {

// Input numbers passed to moveHighlight. The 16 used in the table lies outside them, so it names
// no direction.
constexpr int kPress = 11, kUp = 12, kDown = 13, kLeft = 14, kRight = 15;

// One button to lay out. Both flags default to false, so a row spells out only what differs: {"B",
// {0, 50}, false, true} is shown but disabled.
struct Placed {
    std::string name;
    cocos2d::Vec2 position;
    bool hidden = false;
    bool disabled = false;
};

struct NavigationCase {
    const char* description;
    std::vector<Placed> buttons;  // made in this order, so map order is this order
    std::vector<int> presses;
    // Needs an entry for each press, since the test indexes it by the press number.
    std::vector<std::string> highlighted;  // after each press ("" for none)
};

class ZQPScreenKeyNavigationTest : public zqtest::ZQScreenTestBase {
protected:
    // Opens a model with one button per entry, then applies the hidden and disabled flags to the
    // live buttons, which can be reached only once the screen is open. Names must differ within a
    // layout, as they tie an entry to its live button. Use the returned screen only until the
    // runner is reset.
    ZQPScreenUi* showScreen(const std::vector<Placed>& buttons, const std::vector<int>& depths = {}) {
        auto model = screenModel("Keys");
        for (size_t i = 0; i < buttons.size(); ++i) {
            auto button = buttonOn(*model, "kBackToButton", buttons[i].position);
            button->setName(buttons[i].name);
            // The depths may be fewer than the buttons; a button without one keeps the depth it
            // was built with.
            if (i < depths.size()) button->setZDepth(depths[i]);
        }
        ZQPScreenRunner::getInstance()->openModel(model);
        ZQPScreenUi* screen = ZQPScreenRunner::getInstance()->uiScreen();
        for (ZQPObjectButton* button : screen->buttons()) {
            for (const Placed& placed : buttons) {
                if (placed.name != button->buttonModel()->name()) continue;
                if (placed.hidden) hide(button);
                if (placed.disabled) button->setEnabled(false);
            }
        }
        return screen;
    }
    // A button's visibility follows its request at its next update.
    static void hide(ZQPObjectButton* button) {
        button->setVisible(false);
        button->update(0.0f);
    }
    // Joins the names of all selected buttons, so two lit at once would read "AB" and fail the
    // comparison, while none gives an empty string.
    static std::string highlighted(const ZQPScreen& screen) {
        std::string names;
        for (ZQPObjectButton* button : screen.buttons())
            if (button->isSelected()) names += button->buttonModel()->name();
        return names;
    }
};

// Each row starts with nothing lit, so a first press lights the first usable button and then tries
// to move from it: in the first row one kUp lights A and goes on to B. In the first equal distance
// row B and C both lie 60 above A, but 30 and 10 to the side, so C wins. In the left and right row
// the second press goes from C to A, 70 away, not to B, 140 away.
const NavigationCase kCases[] = {
    {"no highlight: the first button lights, then the one in the direction", {{"A", {0, 0}}, {"B", {0, 50}}}, {kUp}, {"B"}},
    {"the nearer of two buttons above", {{"A", {0, 0}}, {"B", {0, 80}}, {"C", {0, 50}}}, {kUp, kUp}, {"C", "B"}},
    {"more than 100 to the side is out of reach", {{"A", {0, 0}}, {"B", {120, 40}}}, {kUp}, {"A"}},
    {"exactly 100 to the side is in reach", {{"A", {0, 0}}, {"B", {100, 40}}}, {kUp}, {"B"}},
    {"equal distance: the smaller side distance", {{"A", {0, 0}}, {"B", {30, 60}}, {"C", {10, 60}}}, {kUp}, {"C"}},
    {"equal distance and side: the first in map order", {{"A", {0, 0}}, {"B", {-10, 60}}, {"C", {10, 60}}}, {kUp}, {"B"}},
    {"up never chooses a button below", {{"A", {0, 0}}, {"B", {0, -50}}, {"C", {0, 50}}}, {kUp, kDown, kDown}, {"C", "A", "B"}},
    {"nothing that way: the highlight stays", {{"A", {0, 0}}, {"B", {0, 50}}}, {kDown, kUp, kUp}, {"A", "B", "B"}},
    {"left and right", {{"A", {0, 0}}, {"B", {-70, 0}}, {"C", {70, 0}}}, {kRight, kLeft, kLeft}, {"C", "A", "B"}},
    {"an unknown input only lights the first", {{"A", {0, 0}}, {"B", {0, 50}}}, {16}, {"A"}},
    {"a hidden button is passed over", {{"A", {0, 0}}, {"B", {0, 50}, true}, {"C", {0, 100}}}, {kUp}, {"C"}},
    {"a disabled button is passed over", {{"A", {0, 0}}, {"B", {0, 50}, false, true}, {"C", {0, 100}}}, {kUp}, {"C"}},
    {"no highlight: the first shown button lights", {{"A", {0, 0}, true}, {"B", {0, 50}}}, {16}, {"B"}},
    {"nothing shown and enabled: nothing lights", {{"A", {0, 0}, true}, {"B", {0, 50}, false, true}}, {kUp}, {""}},
};

TEST_F(ZQPScreenKeyNavigationTest, MovesTheHighlightToTheNearestButtonInTheDirection) {
    for (const NavigationCase& row : kCases) {
        SCOPED_TRACE(row.description);
        ZQPScreenUi* screen = showScreen(row.buttons);
        ASSERT_NE(screen, nullptr);
        for (size_t i = 0; i < row.presses.size(); ++i) {
            screen->moveHighlight(row.presses[i]);
            EXPECT_EQ(highlighted(*screen), row.highlighted[i]) << "after press " << i;
        }
        // The runner and the controller are shared by the rows, so both are emptied before the
        // next layout is opened.
        ZQPScreenRunner::getInstance()->reset();
        ZQModelController::getInstance()->clear();
    }
}

TEST_F(ZQPScreenKeyNavigationTest, PressActivatesTheHighlightedButtonOnly) {
    auto target = screenModel("Target");
    auto model = screenModel("Menu");
    buttonOn(*model, "", cocos2d::Vec2(0, 0), target);
    ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
    runner->openModel(model);
    runFrames(1);  // a screen takes presses once it has been drawn
    ZQPScreenUi* menu = runner->uiScreen();
    // With nothing highlighted the press must leave the menu in place, which shows that the later
    // opening depends on the highlight.
    menu->pressHighlightedButton();
    EXPECT_EQ(runner->uiScreen(), menu);
    menu->moveHighlight(kUp);  // lights the only button
    menu->pressHighlightedButton();
    ASSERT_NE(runner->uiScreen(), menu);
    EXPECT_EQ(runner->uiScreen()->screenModel(), target);
}

// The button is highlighted while still usable and only then hidden or disabled, so its state has
// to count at the moment of the press, not just when the highlight was set.
TEST_F(ZQPScreenKeyNavigationTest, PressSkipsAHighlightedButtonThatWasHiddenOrDisabledSince) {
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "disabled");
        auto target = screenModel("Target");
        auto model = screenModel("Menu");
        buttonOn(*model, "", cocos2d::Vec2(0, 0), target);
        ZQPScreenRunner* runner = ZQPScreenRunner::getInstance();
        runner->openModel(model);
        runFrames(1);
        ZQPScreenUi* menu = runner->uiScreen();
        menu->moveHighlight(kUp);
        ZQPObjectButton* button = menu->buttons().front();
        // Without this, a press refused for lack of a highlight could pass for one refused because
        // of the button's state.
        ASSERT_TRUE(button->isSelected());
        if (hidden) hide(button);
        else button->setEnabled(false);
        menu->pressHighlightedButton();
        EXPECT_EQ(runner->uiScreen(), menu);
        runner->reset();
        ZQModelController::getInstance()->clear();
    }
}

TEST_F(ZQPScreenKeyNavigationTest, DefaultHighlightIsTheDeepestButtonAtZeroOrAbove) {
    // B and C tie for the greatest depth, 7, and the later one, C, becomes the default.
    ZQPScreenUi* screen = showScreen({{"A", {0, 0}}, {"B", {0, 50}}, {"C", {0, 100}}}, {3, 7, 7});
    screen->highlightDefaultButton();
    EXPECT_EQ(highlighted(*screen), "C");
    ZQPScreenRunner::getInstance()->reset();
    ZQModelController::getInstance()->clear();
    // Both depths are below zero, so nothing lights, even though -1 is the greater.
    screen = showScreen({{"A", {0, 0}}, {"B", {0, 50}}}, {-2, -1});
    screen->highlightDefaultButton();
    EXPECT_EQ(highlighted(*screen), "");
    ZQPScreenRunner::getInstance()->reset();
    ZQModelController::getInstance()->clear();
    screen = showScreen({{"A", {0, 0}}, {"B", {0, 50}, true}}, {3, 7});
    screen->highlightDefaultButton();
    EXPECT_EQ(highlighted(*screen), "A") << "a hidden button is not the default";
}

}  // namespace
