// The "UI Button" component of a placed asset heard through a real UI screen shown over
// the world: a named control button's press and release, or any touch of the screen.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "game2d/ZQPObjectButton.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentUIButton.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelObjectButtonControl.h"
#include "tests/engine/TempFolder.h"
#include "tests/scene3d/ZQPhysicsFixture.h"
#include "tests/scene3d/ZQTouchEvents.h"
#include "tests/scene3d/ZQUiOverWorld.h"

namespace {

using Signals = std::vector<std::string>;

struct UiButtonCase {
    const char* what;
    const char* uiButtons;  // the component's "UI Buttons"
    bool enabled;
    bool control;  // the pressed button is a control button, else a plain one
    const char* buttonName;
    Signals pressed;  // what "Pressed" and "Released" send for one press and release
    Signals released;
};

void PrintTo(const UiButtonCase& c, std::ostream* out) { *out << c.what; }

class ZQUiButtonComponentTest : public zqtest::PhysicsFixture, public ::testing::WithParamInterface<UiButtonCase> {
protected:
    zqtest::TempFolder settings;
};

// The player puts a finger on the screen's button and lifts it: the screen's menu selects
// the button as the touch begins and lets it go as it ends.
TEST_P(ZQUiButtonComponentTest, ANamedControlButtonOrAnyTouchPressesAndReleases) {
    const UiButtonCase& c = GetParam();
    zqtest::UiOverWorld ui(settings.path());
    auto hud = ui.screenModel("Hud");
    std::shared_ptr<ZQModelObjectButton> buttonModel =
        c.control ? std::static_pointer_cast<ZQModelObjectButton>(ZQModelObjectButtonControl::create(c.buttonName))
                  : ZQModelObjectButton::create(c.buttonName);
    zqtest::setText(*buttonModel, "Action", "kInputControllerActionButton");
    ui.add(*hud, buttonModel);
    auto component = ZQModelComponentUIButton::create("Fire Input");
    zqtest::setText(*component, "UI Buttons", c.uiButtons);
    zqtest::setFlag(*component, "Enabled", c.enabled);
    auto holder = place(nullptr, "Cannon", cocos2d::Vec3());
    holder->asset()->addChild(component, true);
    open();
    steps(1);
    ZQPScreenUi* screen = ui.show(*world, hud);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->buttons().size(), 1u);
    ZQPObjectButton* button = screen->buttons().front();
    zqtest::SignalRecorder* pressed = listen(*component, "Pressed", entityOf(holder));
    zqtest::SignalRecorder* released = listen(*component, "Released", entityOf(holder));

    zqtest::sendTouch(cocos2d::EventTouch::EventCode::BEGAN, 20, 20);
    button->selected();
    zqtest::sendTouch(cocos2d::EventTouch::EventCode::ENDED, 20, 20);
    button->unselected();
    EXPECT_EQ(pressed->signals, c.pressed);
    EXPECT_EQ(released->signals, c.released);
}

const Signals kPressAndRelease{"Pressed=true", "Pressed=false"};
const Signals kReleased{"Released=true"};

INSTANTIATE_TEST_SUITE_P(
    Buttons, ZQUiButtonComponentTest,
    ::testing::Values(UiButtonCase{"NamedControl", "Hud-Fire", true, true, "Fire", kPressAndRelease, kReleased},
                      UiButtonCase{"NameAfterTheFirstDash", "Hud-Fire-Left\nmore", true, true, "Fire-Left",
                                   kPressAndRelease, kReleased},
                      UiButtonCase{"WholeTextIsNoName", "Hud-Fire", true, true, "Hud-Fire", {}, {}},
                      UiButtonCase{"PlainButton", "Hud-Fire", true, false, "Fire", {}, {}},
                      UiButtonCase{"Disabled", "Hud-Fire", false, true, "Fire", {}, {}},
                      UiButtonCase{"AnyTouch", "kScreen", true, true, "Elsewhere", kPressAndRelease, kReleased},
                      UiButtonCase{"AnyTouchDisabled", "kScreen", false, true, "Elsewhere", {}, {}},
                      UiButtonCase{"NoButtons", "kNone", true, true, "Fire", {}, {}}),
    [](const ::testing::TestParamInfo<UiButtonCase>& info) { return info.param.what; });

}  // namespace
