/*
 * Checks how the event model reads its pause flag under two spellings and when it contributes a
 * navigation key. The reading tests write small maps by hand, since packing a current model would
 * not let them choose which spellings are present.
 */
#include <gtest/gtest.h>

#include "model/ZQAttributeBool.h"
#include "model/ZQPackTypeError.h"
#include "schema/ZQModelComponentEvent.h"
#include "schema/ZQModelComponentTimer.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

class ZQModelComponentEventTest : public ZQSchemaComponentTest {
protected:
    std::set<std::string> extraKeys() const override {
        // Extends the base set instead of replacing it, so the keys registered there stay in
        // force.
        auto keys = ZQSchemaComponentTest::extraKeys();
        keys.insert("Puase Current World");
        return keys;
    }

    // An event model read from a map holding the given "Pause Current World" entries.
    std::shared_ptr<ZQModelComponentEvent> readEvent(const bool* current, const bool* older) {
        auto event =
            std::static_pointer_cast<ZQModelComponentEvent>(controller()->createModel("ZQModelComponentEvent"));
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                // A null pointer leaves the entry out altogether, which keeps "absent" apart from
                // "stored as false".
                const std::pair<const char*, const bool*> entries[] = {{"Pause Current World", current},
                                                                       {"Puase Current World", older}};
                for (const auto& [name, value] : entries) {
                    if (!value) continue;
                    // The inner map is built in the zone of the outer one, so its memory lasts
                    // until the whole has been packed.
                    ZQPackContext entry(c.zone());
                    entry.putBool("value", *value);
                    c.putMap(name, entry);
                }
            },
            [&](ZQPackContext& c) { event->unpackAttributes(c); });
        return event;
    }
};

TEST_F(ZQModelComponentEventTest, TheOlderSpellingOfThePauseFlagIsReadAndWins) {
    const bool yes = true, no = false;
    // With neither entry present the flag keeps its default of true.
    EXPECT_TRUE(readEvent(nullptr, nullptr)->pausesCurrentWorld());
    EXPECT_FALSE(readEvent(nullptr, &no)->pausesCurrentWorld());
    EXPECT_FALSE(readEvent(&no, nullptr)->pausesCurrentWorld());
    // Both directions are tried, so the older entry is shown to win whether it holds true or
    // false.
    EXPECT_TRUE(readEvent(&no, &yes)->pausesCurrentWorld());
    EXPECT_FALSE(readEvent(&yes, &no)->pausesCurrentWorld());
}

TEST_F(ZQModelComponentEventTest, AnOlderEntryThatIsNotAMapIsATypeError) {
    auto event = ZQModelComponentEvent::create();
    // A bare bool stands where a map with a "value" entry is expected, and the reader must throw
    // instead of keeping the default.
    EXPECT_THROW(zqtest::throughBytes([](ZQPackContext& c) { c.putBool("Puase Current World", false); },
                                      [&](ZQPackContext& c) { event->unpackAttributes(c); }),
                 msgpack::type_error);
}

TEST_F(ZQModelComponentEventTest, AWiredMenuJumpAddsItsNavigationKey) {
    auto event = ZQModelComponentEvent::create("Open Shop");
    // The collected keys are shared beyond this event, so leftovers from earlier work are cleared
    // before counting.
    zqCollectedKeys().clear();
    event->collectKeys();
    EXPECT_EQ(zqCollectedKeys().count("zq-nav_Open Shop"), 0u);

    auto timer = ZQModelComponentTimer::create();
    // The key depends on the link: the same event added nothing before "Menu Jump" was wired. Its
    // text is "zq-nav_" followed by the name of the model.
    timer->attribute("Timeout")->connect(event->attribute("Menu Jump"), true);
    event->collectKeys();
    EXPECT_EQ(zqCollectedKeys().count("zq-nav_Open Shop"), 1u);

    // The pause flag is no port: nothing links to it.
    timer->attribute("Timeout")->connect(event->attribute("Pause Current World"), true);
    EXPECT_TRUE(event->attribute("Pause Current World")->links().empty());
}

}  // namespace
