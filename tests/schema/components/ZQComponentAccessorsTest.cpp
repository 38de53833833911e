/*
 * Sets component attributes by name as raw values, then reads them back through the typed
 * accessors to check the conversion, truncation, spread or limit in between. The attribute names
 * are plain strings matched against those the components declare, so a renamed attribute breaks
 * the lookup here. Where the number of notifications matters, a recording consumer is attached to
 * the model and detached before the test goes on or ends.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeUInt.h"
#include "platform/ZQRandom.h"
#include "schema/ZQModelComponentAnimationCurve.h"
#include "schema/ZQModelComponentDamage.h"
#include "schema/ZQModelComponentFollow.h"
#include "schema/ZQModelComponentGaussianBlurEffect.h"
#include "schema/ZQModelComponentMotor.h"
#include "schema/ZQModelComponentMouseButton.h"
#include "schema/ZQModelComponentPostEffects.h"
#include "schema/ZQModelComponentSound.h"
#include "schema/ZQModelComponentSpawner.h"
#include "schema/ZQModelComponentTimer.h"
#include "schema/ZQReadInteger.h"
#include "schema/components/ZQSchemaComponentTest.h"
#include "support/ZQTestModel.h"

namespace {

class ZQComponentAccessorsTest : public ZQSchemaComponentTest {};

TEST_F(ZQComponentAccessorsTest, NumbersInOptionTextsAreReadLikeAStreamExtraction) {
    // Leading blanks are skipped and reading stops at the first character that is not part of the
    // number, so "  7x" gives 7 while "x7" gives 0. A number too large for int saturates:
    // 99999999999 reads as 2147483647.
    const std::vector<std::pair<std::string, int>> cases = {
        {"12", 12}, {"", 0}, {"word", 0}, {"  7x", 7}, {"-3", -3}, {"99999999999", 2147483647}, {"x7", 0}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(zqReadInteger(text), expected) << "'" << text << "'";

    auto motor = ZQModelComponentMotor::create();
    motor->exactAttribute<ZQAttributeStringList>("Affected asset")->setValue("12");
    EXPECT_EQ(motor->affectedAsset(), 12);
    auto mouse = ZQModelComponentMouseButton::create();
    // The option text carries a label after its number; the leading 2 is read and " (right)" is
    // ignored.
    mouse->exactAttribute<ZQAttributeStringList>("Mouse Buttons")->setValue("2 (right)");
    EXPECT_EQ(mouse->mouseButton(), 2);
}

TEST_F(ZQComponentAccessorsTest, DamageSettersReportOnlyAChange) {
    auto damage = ZQModelComponentDamage::create();
    ZQRecordingConsumer consumer;
    // The consumer is a local registered by address, so it has to be removed before it goes out of
    // scope.
    damage->addConsumer(&consumer);
    damage->setDamage(3);
    damage->setDamage(3);
    damage->setDamageDelay(0.5f);
    damage->setDamageDelay(0.5f);
    // Four setter calls leave two events, because the second call of each pair stores the value
    // already held.
    EXPECT_EQ(consumer.names(), (std::vector<std::string>{"attribute", "attribute"}));
    EXPECT_EQ(damage->damage(), 3);
    EXPECT_FLOAT_EQ(damage->damageDelay(), 0.5f);
    damage->removeConsumer(&consumer);

    // The attribute holds a float while the accessor returns an int, so 2.9 reads as 2. The -0.5
    // below reads as 0, where rounding down would give -1.
    damage->exactAttribute<ZQAttributeFloat>("Damage")->setValue(2.9f);
    EXPECT_EQ(damage->damage(), 2) << "truncated toward zero";
    damage->exactAttribute<ZQAttributeFloat>("Damage")->setValue(-0.5f);
    EXPECT_EQ(damage->damage(), 0);
}

TEST_F(ZQComponentAccessorsTest, RandomPeriodsAndRatesSpreadAroundTheValue) {
    // The fixed seed makes the draws repeatable, so the tight checks on the extremes below give
    // the same result on each run.
    zqSrand(7);
    auto spawner = ZQModelComponentSpawner::create();
    EXPECT_EQ(spawner->randomizedSpawnRate(), 1.0f) << "no spread, no change";
    auto timer = ZQModelComponentTimer::create();
    auto* period = timer->exactAttribute<ZQAttributeFloat>("Timer");
    period->setValue(2.0f);
    EXPECT_EQ(timer->randomizedTimer(), 2.0f);

    spawner->exactAttribute<ZQAttributeFloat>("Spawn Rate")->setVariableValue(0.5f);
    period->setVariableValue(0.5f);
    // Both start outside the reachable range, so the first draw replaces them.
    float low = 10, high = -10;
    for (int i = 0; i < 2000; ++i) {
        // The timer draws from 2 plus or minus 0.5, that is 1.5 to 2.5. Taking 1 off brings it to
        // 0.5 to 1.5, the range of the spawn rate, so one pair of extremes serves both.
        for (float drawn : {spawner->randomizedSpawnRate(), timer->randomizedTimer() - 1.0f}) {
            low = std::min(low, drawn);
            high = std::max(high, drawn);
        }
    }
    EXPECT_GE(low, 0.5f);
    EXPECT_LE(high, 1.5f);
    // With 4000 draws over a range of width 1, some must land within 0.02 of either end. This
    // would fail if the variance were halved or applied to one side.
    EXPECT_LT(low, 0.52f) << "the whole spread is used";
    EXPECT_GT(high, 1.48f);

    ZQRecordingConsumer consumer;
    spawner->addConsumer(&consumer);
    spawner->setSpawnRate(1.0f);
    spawner->setSpawnAction("");
    EXPECT_TRUE(consumer.events.empty()) << "setting the current values reports nothing";
    spawner->setSpawnAction("kShootingSpawning");
    EXPECT_EQ(consumer.events.size(), 1u);
    EXPECT_EQ(spawner->spawnAction(), "kShootingSpawning");
    spawner->removeConsumer(&consumer);
}

TEST_F(ZQComponentAccessorsTest, ACurvePlayLastsItsFramesOfAThirtiethOfASecond) {
    auto curve = ZQModelComponentAnimationCurve::create();
    // A new curve lasts 100 frames, which at 30 frames a second is about 3.33 seconds.
    EXPECT_FLOAT_EQ(curve->durationSeconds(), 100.0f / 30.0f);
    curve->exactAttribute<ZQAttributeInt>("Duration")->setValue(0);
    EXPECT_EQ(curve->durationSeconds(), 0.0f);
}

TEST_F(ZQComponentAccessorsTest, LimitsHoldOnTheBoundedValues) {
    auto sound = ZQModelComponentSound::create();
    auto* volume = sound->exactAttribute<ZQAttributeFloat>("Volume");
    // The volume is limited to 0..1, so 2 is read as 1 and -1 as 0.
    volume->setValue(2.0f);
    EXPECT_EQ(sound->volume(), 1.0f);
    volume->setValue(-1.0f);
    EXPECT_EQ(sound->volume(), 0.0f);
    EXPECT_TRUE(sound->isOverlapping());
    EXPECT_FALSE(sound->isLooped());
}

TEST_F(ZQComponentAccessorsTest, BlurWorkIsBoundedWhereItIsRead) {
    auto blur = ZQModelComponentGaussianBlurEffect::create();
    EXPECT_EQ(blur->passesCount(), 5u);
    EXPECT_EQ(blur->blurSize(), 5u);
    blur->exactAttribute<ZQAttributeUInt>("Passets Count")->setValue(4294967295u);
    blur->exactAttribute<ZQAttributeUInt>("Blur Size")->setValue(100000u);
    // The limit is applied by the accessor and not by the attribute, so the stored number stays as
    // it was while passesCount() returns the maximum.
    EXPECT_EQ(blur->exactAttribute<ZQAttributeUInt>("Passets Count")->value(), 4294967295u) << "data kept as stored";
    EXPECT_EQ(blur->passesCount(), ZQModelComponentGaussianBlurEffect::kMaxPassesCount);
    EXPECT_EQ(blur->blurSize(), ZQModelComponentGaussianBlurEffect::kMaxBlurSize);
    blur->exactAttribute<ZQAttributeUInt>("Passets Count")->setValue(0u);
    EXPECT_EQ(blur->passesCount(), 0u) << "no blur";
}

TEST_F(ZQComponentAccessorsTest, TheNumberOfFollowingCopiesIsWholeAndBounded) {
    auto follow = ZQModelComponentFollow::create();
    auto* copies = follow->exactAttribute<ZQAttributeFloat>("Copies");
    // NaN and numbers beyond the int range need handling before the conversion, since casting them
    // to int is undefined in C++. NaN and negative counts give 0, and 1e9 gives the maximum.
    const std::vector<std::pair<float, int>> cases = {{2.9f, 2},
                                                      {0.0f, 0},
                                                      {-3.0f, 0},
                                                      {1e9f, ZQModelComponentFollow::kMaxCopies},
                                                      {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [stored, count] : cases) {
        copies->setValue(stored, true);
        EXPECT_EQ(follow->copies(), count) << stored;
        // The static function must agree with the accessor for the same raw number.
        EXPECT_EQ(ZQModelComponentFollow::copyCount(stored), count) << stored;
    }
}

TEST_F(ZQComponentAccessorsTest, AStoredTrueStartsOnlyAnUnwiredPort) {
    auto effects = ZQModelComponentPostEffects::create();
    EXPECT_TRUE(effects->startsEnabled());
    auto driver = ZQModelComponentTimer::create();
    driver->attribute("Timeout")->connect(effects->attribute("Enabled"), true);
    // The stored value is still true, but once another model drives the port the start is left to
    // that driver.
    EXPECT_FALSE(effects->startsEnabled());
}

}  // namespace
