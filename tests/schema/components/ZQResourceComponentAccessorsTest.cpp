/*
 * Checks typed getters that do more than return a stored value: they look up a model by id, keep
 * numbers within limits or weigh a value against a connection. Each test sets the underlying
 * attribute by name and then asks the model's getter. Only the font test registers models with the
 * controller, since it is the one that looks ids up.
 */
#include <gtest/gtest.h>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelComponentKeyframeAnimation.h"
#include "schema/ZQModelComponentLabel.h"
#include "schema/ZQModelComponentTimer.h"
#include "schema/ZQModelEntityGround.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelSound.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

class ZQResourceComponentAccessorsTest : public ZQSchemaComponentTest {};

TEST_F(ZQResourceComponentAccessorsTest, ALabelFindsItsFontByTheIdItsTextHolds) {
    auto font = ZQModelFont::create();
    auto sound = ZQModelSound::create();
    controller()->addModel(font);
    controller()->addModel(sound);
    auto label = ZQModelComponentLabel::create();
    auto* text = label->exactAttribute<ZQAttributeStringList>("Font");
    // The leading digits decide: with id 7, both "7" and "7abc" find the font. Text without a
    // number finds nothing, and neither does the id of a registered model that is not a font.
    const std::vector<std::pair<std::string, std::shared_ptr<ZQModelFont>>> cases = {
        {std::to_string(font->id()), font},
        {std::to_string(font->id()) + "abc", font},
        {"", nullptr},
        {"font", nullptr},
        {std::to_string(sound->id()), nullptr},
    };
    for (const auto& [stored, expected] : cases) {
        text->setValue(stored);
        EXPECT_EQ(label->font(), expected) << "'" << stored << "'";
    }
}

TEST_F(ZQResourceComponentAccessorsTest, KeyframePlaybackValuesAndTheStartRule) {
    auto animation = ZQModelComponentKeyframeAnimation::create();
    EXPECT_EQ(animation->speed(), 1.0f);
    EXPECT_EQ(animation->transitionTime(), 0.5f);
    animation->exactAttribute<ZQAttributeFloat>("Transition Time")->setValue(-1.0f);
    EXPECT_EQ(animation->transitionTime(), 0.0f);

    static_cast<ZQAttributeBool*>(animation->attribute("Play"))->setValue(true);
    EXPECT_TRUE(animation->startsPlaying());
    auto timer = ZQModelComponentTimer::create();
    // Play was set to true just above, so the connection alone turns the answer to false.
    timer->attribute("Timeout")->connect(animation->attribute("Play"), true);
    EXPECT_FALSE(animation->startsPlaying()) << "a wired port waits for its signal";
}

TEST_F(ZQResourceComponentAccessorsTest, TheGroundSizeStaysWithinItsLimits) {
    auto ground = ZQModelEntityGround::create();
    // Both attributes are limited to 0..300, so 500 comes back as 300 and -5 as 0.
    ground->exactAttribute<ZQAttributeFloat>("Width")->setValue(500.0f);
    ground->exactAttribute<ZQAttributeFloat>("Length")->setValue(-5.0f);
    EXPECT_EQ(ground->width(), 300.0f);
    EXPECT_EQ(ground->length(), 0.0f);
}

}  // namespace
