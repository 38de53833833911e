// Acceleration samples as the controlled characters receive them, for each way the
// accelerometer object can be set up; samples go through the engine's event dispatcher.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/EventAcceleration.h"
#include "engine/base/EventDispatcher.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelObjectAccelerometer.h"
#include "services/ZQPObjectAccelerometer.h"
#include "tests/engine/EngineTestSupport.h"

using cocos2d::Vec2;
using Orientation = ZQBaseModelGeneralSettings::Orientation;

namespace {

// What the controlled characters were told by one sample.
struct Received {
    // An empty optional means the callback was not called, which keeps a zero direction apart from
    // no call at all.
    std::optional<Vec2> moveDirection;
    std::optional<Vec2> targetPosition;
    std::optional<float> tilt;
    // Filled together with tilt, so the two flags mean something only while tilt holds a value.
    int setFlag = 0;
    int clearedFlag = 0;
};

// The callbacks installed here write into `received`; sample() clears it, sends one event and
// returns a copy, so a test sees what that one sample caused.
class ZQPObjectAccelerometerTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        auto settings = ZQModelGeneralSettings::getInstance();
        // Half of this size is the centre (568, 320) from which the absolute targets in the move
        // test are worked out; another size changes those numbers.
        settings->exactAttribute<ZQAttributeSize>("Design Size")->mutableValue() = cocos2d::Size(1136, 640);
        ZQPObjectAccelerometer::Characters characters;
        // The callbacks capture the fixture but go to the accelerometer class, not to one
        // instance, so TearDown has to replace them before the fixture dies.
        characters.setMoveDirection = [this](const Vec2& direction) { received.moveDirection = direction; };
        characters.setTargetPosition = [this](const Vec2& target) { received.targetPosition = target; };
        characters.setTilt = [this](float tilt, int setFlag, int clearedFlag) {
            received.tilt = tilt;
            received.setFlag = setFlag;
            received.clearedFlag = clearedFlag;
        };
        ZQPObjectAccelerometer::setCharacters(characters);
    }
    void TearDown() override {
        // The instance goes first, while callbacks and settings still exist. The empty set then
        // drops the lambdas that point at this fixture, and the settings go so that orientation
        // and design size do not carry into the next test.
        ZQPObjectAccelerometer::destroyInstance();
        ZQPObjectAccelerometer::setCharacters({});
        ZQModelGeneralSettings::destroyInstance();
        HeadlessEngineTest::TearDown();
    }

    static void setOrientation(Orientation orientation) {
        ZQModelGeneralSettings::getInstance()
            ->exactAttribute<ZQBaseModelGeneralSettings::ZQAttributeOrientation>("Orientation")
            ->setValue(orientation);
    }
    static std::shared_ptr<ZQModelObjectAccelerometer> model(const std::string& type, const std::string& style,
                                                             const std::string& axes, float sensitivity) {
        auto model = ZQModelObjectAccelerometer::create();
        model->exactAttribute<ZQAttributeStringList>("Control Type")->setValue(type);
        model->exactAttribute<ZQAttributeStringList>("Control Style")->setValue(style);
        model->exactAttribute<ZQAttributeStringList>("Active Axes")->setValue(axes);
        model->exactAttribute<ZQAttributeFloat>("Sensitivity")->setValue(sensitivity);
        return model;
    }
    Received sample(double x, double y) {
        // Without the reset, a value left by an earlier sample would pass for one caused by this
        // event.
        received = Received();
        cocos2d::EventAcceleration event(cocos2d::Acceleration{x, y, 0.0, 0.0});
        director->getEventDispatcher()->dispatchEvent(&event);
        return received;
    }

    Received received;
};

TEST_F(ZQPObjectAccelerometerTest, MoveControlGivesADirectionOrATargetOnTheDesignArea) {
    struct Case {
        const char* style;
        const char* axes;
        double x, y;
        std::optional<Vec2> direction;
        std::optional<Vec2> target;
    };
    // Sensitivity 2 turns (0.5, -0.25) into (1, -0.5). The relative style hands that on as the
    // direction, with 0 for an inactive axis. The absolute style scales it by half the design size
    // and adds the centre: 568 + 1 * 568 = 1136 and 320 - 0.5 * 320 = 160; an inactive X stays at
    // 568.
    const Case cases[] = {
        {"kControlStyleRelative", "kActiveAxeXY", 0.5, -0.25, Vec2(1.0f, -0.5f), {}},
        {"kControlStyleRelative", "kActiveAxeX", 0.5, -0.25, Vec2(1.0f, 0.0f), {}},
        {"kControlStyleRelative", "kActiveAxeY", 0.5, -0.25, Vec2(0.0f, -0.5f), {}},
        // Absolute: the centre of the design area for a level device, scaled out from there.
        {"kControlStyleAbsolute", "kActiveAxeXY", 0.0, 0.0, {}, Vec2(568.0f, 320.0f)},
        {"kControlStyleAbsolute", "kActiveAxeXY", 0.5, -0.25, {}, Vec2(1136.0f, 160.0f)},
        {"kControlStyleAbsolute", "kActiveAxeY", 0.5, -0.25, {}, Vec2(568.0f, 160.0f)},
    };
    ZQPObjectAccelerometer* accelerometer = ZQPObjectAccelerometer::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.axes << " " << c.x << " " << c.y);
        accelerometer->setModel(model("kControlTypeMove", c.style, c.axes, 2.0f));
        EXPECT_FLOAT_EQ(accelerometer->sensitivity(), 2.0f);
        Received got = sample(c.x, c.y);
        EXPECT_EQ(got.moveDirection, c.direction);
        EXPECT_EQ(got.targetPosition, c.target);
        EXPECT_FALSE(got.tilt);
    }
}

TEST_F(ZQPObjectAccelerometerTest, OtherControlTypesTurnByTiltInLandscape) {
    using Accelerometer = ZQPObjectAccelerometer;
    struct Case {
        double x;
        float tilt;
        int setFlag, clearedFlag;
    };
    // The tilt is the size of x, doubled at sensitivity 1 and capped at 1: 0.6 gives 1.2, cut to
    // 1, and -0.3 gives 0.6. The sign shows in the flags alone, and an x of 0 counts as left.
    const Case cases[] = {
        {0.6, 1.0f, Accelerometer::kTurnFlagRight, Accelerometer::kTurnFlagLeft},   // clamped
        {0.2, 0.4f, Accelerometer::kTurnFlagRight, Accelerometer::kTurnFlagLeft},
        {0.0, 0.0f, Accelerometer::kTurnFlagLeft, Accelerometer::kTurnFlagRight},
        {-0.3, 0.6f, Accelerometer::kTurnFlagLeft, Accelerometer::kTurnFlagRight},
    };
    setOrientation(Orientation::kLandscape);
    Accelerometer::getInstance()->setModel(model("kControlTypeTilt", "kControlStyleRelative", "kActiveAxeX", 1.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // y is 0.9 in every row while the expected tilt follows x, so a tilt that took y into
        // account would fail here.
        Received got = sample(c.x, 0.9);
        ASSERT_TRUE(got.tilt);
        EXPECT_FLOAT_EQ(*got.tilt, c.tilt);
        EXPECT_EQ(got.setFlag, c.setFlag);
        EXPECT_EQ(got.clearedFlag, c.clearedFlag);
        EXPECT_FALSE(got.moveDirection);
        EXPECT_FALSE(got.targetPosition);
    }

    // Instance and model stay as they were: the change of orientation alone makes the x that gave
    // full tilt above give none.
    setOrientation(Orientation::kPortrait);
    EXPECT_FALSE(sample(0.6, 0.0).tilt);
}

TEST_F(ZQPObjectAccelerometerTest, WithoutAModelSamplesChangeNothing) {
    ZQPObjectAccelerometer* accelerometer = ZQPObjectAccelerometer::getInstance();
    // An absolute style and a nonzero sensitivity come first, so the false and 0 read after
    // setModel(nullptr) show a reset rather than starting values.
    accelerometer->setModel(model("kControlTypeMove", "kControlStyleAbsolute", "", 1.0f));
    EXPECT_TRUE(accelerometer->isAbsolute());
    accelerometer->setModel(nullptr);
    EXPECT_FALSE(accelerometer->isAbsolute());
    EXPECT_EQ(accelerometer->sensitivity(), 0.0f);
    Received got = sample(0.5, 0.5);
    EXPECT_FALSE(got.moveDirection || got.targetPosition || got.tilt);
}

TEST_F(ZQPObjectAccelerometerTest, DestroyingTheInstanceStopsTheSamples) {
    ZQPObjectAccelerometer::getInstance()->setModel(model("kControlTypeMove", "", "", 1.0f));
    // Proves that samples arrive before the destruction; otherwise the check below would also pass
    // if nothing had ever been delivered.
    ASSERT_TRUE(sample(0.5, 0.5).moveDirection);
    ZQPObjectAccelerometer::destroyInstance();
    // The callbacks have not been taken out, so silence here means that the destroyed instance no
    // longer listens.
    EXPECT_FALSE(sample(0.5, 0.5).moveDirection);
    // A new instance starts without a model.
    EXPECT_EQ(ZQPObjectAccelerometer::getInstance()->model(), nullptr);
}

}  // namespace
