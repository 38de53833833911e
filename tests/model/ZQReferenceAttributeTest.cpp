/*
 * Tests an attribute that refers to a sound model and travels in packed data as that model's id.
 * Reading connections looks the id up among the controller's models and sets or clears the
 * reference, while writing stores the id of the current target. The target keeps a list of the
 * attributes that refer to it, and the tests check both sides after reads, copies and destruction.
 */
#include <gtest/gtest.h>

#include "model/ZQModelTestBase.h"
#include "model/ZQPackTypeError.h"
#include "schema/ZQAttributeSound.h"

namespace {

class ZQReferenceAttributeTest : public ZQModelTestBase {
protected:
    std::set<std::string> extraKeys() const override { return {"Click"}; }
    void SetUp() override {
        // The base must be set up first, as the next lines use the controller. Only the sound is
        // added to it, so the fixture holds the button alone.
        ZQModelTestBase::SetUp();
        sound = ZQModelSound::create();
        controller()->addModel(sound);
        button = ZQTestModel::create("Button", {zqattr::of<ZQAttributeSound>("Click")});
        click = button->exactAttribute<ZQAttributeSound>("Click");
    }
    // Reads a connections entry for "Click" holding `id` (none when negative).
    void readClick(long long id) {
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                ZQPackContext entry(c.zone());
                entry.putBool("overridden", false);
                if (id >= 0) entry.putUInt("value", static_cast<unsigned>(id));
                c.putMap("Click", entry);
            },
            [&](ZQPackContext& c) { button->unpackConnections(c); });
    }

    std::shared_ptr<ZQModelSound> sound;
    std::shared_ptr<ZQTestModel> button;
    // Points to the attribute inside button, so it must not be used once button is reset.
    ZQAttributeSound* click = nullptr;
};

TEST_F(ZQReferenceAttributeTest, ResolvesIdsOfTheTargetClassInTheConnectionsPass) {
    readClick(sound->id());
    EXPECT_EQ(click->value(), sound);
    EXPECT_EQ(sound->referencingAttributes().size(), 1u);

    // This model is known to the controller too, so its id does lead to a model and only the class
    // is wrong.
    auto notASound = ZQTestModel::create("Font");
    controller()->addModel(notASound);
    readClick(notASound->id());
    EXPECT_EQ(click->value(), nullptr) << "a model of another class clears the reference";
    EXPECT_TRUE(sound->referencingAttributes().empty());

    // Sets the reference again first, so that the null below comes from the absent id and not from
    // the earlier clearing.
    readClick(sound->id());
    readClick(-1);
    EXPECT_EQ(click->value(), nullptr) << "an absent id clears it too";
}

TEST_F(ZQReferenceAttributeTest, WritesTheTargetIdOnlyWhenThereIsOne) {
    zqtest::throughBytes([&](ZQPackContext& c) { button->packConnections(c); },
                         [&](ZQPackContext& c) { EXPECT_EQ(c.find("Click"), nullptr); });
    click->setValue(sound);
    zqtest::throughBytes([&](ZQPackContext& c) { button->packConnections(c); },
                         [&](ZQPackContext& c) {
                             ZQPackContext entry;
                             ASSERT_TRUE(c.getMap("Click", entry));
                             unsigned id = 0;
                             EXPECT_TRUE(entry.getUInt("value", id));
                             EXPECT_EQ(static_cast<int>(id), sound->id());
                         });
}

TEST_F(ZQReferenceAttributeTest, CopiesShareTheTargetAndDestructionUnregisters) {
    ZQRecordingConsumer consumer;
    button->addConsumer(&consumer);
    click->setValue(sound);
    click->setValue(sound);
    EXPECT_EQ(consumer.events.size(), 1u) << "the same target again is not a change";
    button->removeConsumer(&consumer);
    {
        // The copy's attribute registers with the sound by itself, making two, and leaves the list
        // when the copy dies at the end of this block.
        auto copy = ZQTestModel::create(*button);
        EXPECT_EQ(copy->exactAttribute<ZQAttributeSound>("Click")->value(), sound);
        EXPECT_EQ(sound->referencingAttributes().size(), 2u);
    }
    EXPECT_EQ(sound->referencingAttributes().size(), 1u);
    // Drops the last owner of the button, which destroys its attribute; the sound lives on and
    // must no longer list it.
    button.reset();
    EXPECT_TRUE(sound->referencingAttributes().empty());
}

TEST_F(ZQReferenceAttributeTest, AnIdOfTheWrongTypeIsATypeError) {
    // The string "7" is not converted to a number, and the exception has to pass out of
    // unpackConnections.
    EXPECT_THROW(zqtest::throughBytes(
                     [&](ZQPackContext& c) {
                         ZQPackContext entry(c.zone());
                         entry.putString("value", "7");
                         c.putMap("Click", entry);
                     },
                     [&](ZQPackContext& c) { button->unpackConnections(c); }),
                 msgpack::type_error);
}

}  // namespace
