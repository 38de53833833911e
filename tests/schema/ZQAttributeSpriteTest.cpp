/*
 * Checks how an attribute that points at a sprite container keeps that link and its
 * excluded-from-atlas flag in step with the target. The fixture registers a container with the
 * controller and builds an image model with one "Picture" attribute; the tests then set the target
 * directly or read it from packed connections by id. Setting, copying and destroying attributes
 * also changes the container's list of referencing attributes, which the tests inspect from the
 * other side.
 */
#include <gtest/gtest.h>

#include "ZQResourceTestBase.h"
#include "model/ZQPackTypeError.h"
#include "schema/ZQAttributeSprite.h"

namespace {

class ZQAttributeSpriteTest : public ZQResourceTestBase {
protected:
    // The base SetUp has to run first, since controller() is used right after it. The container is
    // registered so that an id read from data can be resolved to it.
    void SetUp() override {
        ZQResourceTestBase::SetUp();
        container = ZQModelSpriteContainer::create();
        controller()->addModel(container);
        image = ZQTestModel::create("Image", {zqattr::of<ZQAttributeSprite>("Picture")});
        picture = image->exactAttribute<ZQAttributeSprite>("Picture");
    }
    // Reads a connections entry for "Picture" with `value` (none when negative).
    void readPicture(long long value) {
        // The first callback packs and the second unpacks. The entry is built in the outer
        // context's zone, so what it holds stays valid after the local `entry` is gone.
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                ZQPackContext entry(c.zone());
                entry.putBool("overridden", false);
                // Ids are written as unsigned, so a negative one stands for an entry without the
                // "value" key.
                if (value >= 0) entry.putUInt("value", static_cast<unsigned>(value));
                c.putMap("Picture", entry);
            },
            [&](ZQPackContext& c) { image->unpackConnections(c); });
    }

    std::shared_ptr<ZQModelSpriteContainer> container;
    std::shared_ptr<ZQTestModel> image;
    // Borrowed from `image`, which owns the attribute, so it must not be used after the image is
    // gone.
    ZQAttributeSprite* picture = nullptr;
};

TEST_F(ZQAttributeSpriteTest, OnlyAContainerOfExactlyThatClassIsTakenFromData) {
    ASSERT_NE(picture, nullptr);
    readPicture(container->id());
    EXPECT_EQ(picture->value(), container);
    EXPECT_EQ(container->referencingAttributes(), std::vector<ZQBaseAttribute*>{picture});

    auto notAContainer = ZQModelSprite::create();
    controller()->addModel(notAContainer);
    // Three ways to find no container: a registered model of another class, an id no model here is
    // expected to have, and an entry without an id. The first reading set the target, so each of
    // these must leave it alone.
    const long long keepingIds[] = {notAContainer->id(), 9999, -1};
    for (long long id : keepingIds) {
        readPicture(id);
        EXPECT_EQ(picture->value(), container) << "id " << id << " keeps the target";
    }
}

TEST_F(ZQAttributeSpriteTest, ReadingTakesTheContainersExcludedFlag) {
    // The packed entry carries no such flag, so the true seen on the attribute can only come from
    // the container.
    container->setExcludedFromAtlas(true);
    readPicture(container->id());
    EXPECT_TRUE(picture->isExcludedFromAtlas());
}

TEST_F(ZQAttributeSpriteTest, TheExcludedFlagIsMirroredIntoTheTarget) {
    picture->setExcludedFromAtlas(true);
    EXPECT_TRUE(picture->isExcludedFromAtlas());
    EXPECT_FALSE(container->isExcludedFromAtlas()) << "no target yet";

    ZQRecordingConsumer onContainer;
    container->addConsumer(&onContainer);
    // The silent argument quiets the attribute's own report, not the container's: its flag goes
    // from false to true here and back to false below, which gives the two events.
    picture->setValue(container, true);
    EXPECT_TRUE(container->isExcludedFromAtlas()) << "applied on setting the target";
    picture->setExcludedFromAtlas(false);
    EXPECT_FALSE(container->isExcludedFromAtlas());
    EXPECT_EQ(onContainer.names(), (std::vector<std::string>{"attribute", "attribute"}));
    // The consumer lives on the stack while the container belongs to the fixture, so it is taken
    // off before it goes out of scope.
    container->removeConsumer(&onContainer);
}

TEST_F(ZQAttributeSpriteTest, SettingTheSameTargetIsReportedAgainUnlessSilent) {
    ZQRecordingConsumer onImage;
    image->addConsumer(&onImage);
    picture->setValue(container);
    picture->setValue(container);
    // Three calls give two events: the first sets the target, the second repeats it and is still
    // reported, the third is silent. The container lists the attribute once however often it is
    // set.
    picture->setValue(container, true);
    EXPECT_EQ(onImage.names(), (std::vector<std::string>{"attribute", "attribute"}));
    EXPECT_EQ(container->referencingAttributes().size(), 1u);
    image->removeConsumer(&onImage);
}

TEST_F(ZQAttributeSpriteTest, CopiesShareTheTargetWithTheExcludedFlag) {
    picture->setValue(container);
    picture->setExcludedFromAtlas(true);
    picture->setSecondaryFlag(true);
    {
        // The copy lives in its own block so that its end can be observed: two references inside,
        // one after. The secondary flag is set on the source to show that copying leaves it
        // behind.
        auto copy = ZQTestModel::create(*image);
        ZQAttributeSprite* copied = copy->exactAttribute<ZQAttributeSprite>("Picture");
        EXPECT_EQ(copied->value(), container);
        EXPECT_TRUE(copied->isExcludedFromAtlas());
        EXPECT_FALSE(copied->secondaryFlag());
        EXPECT_EQ(container->referencingAttributes().size(), 2u);
    }
    EXPECT_EQ(container->referencingAttributes().size(), 1u) << "a destroyed attribute leaves its target";
}

TEST_F(ZQAttributeSpriteTest, WritesTheTargetIdAndRejectsAnIdOfTheWrongType) {
    picture->setValue(container);
    zqtest::throughBytes([&](ZQPackContext& c) { image->packConnections(c); },
                         [&](ZQPackContext& c) {
                             ZQPackContext entry;
                             ASSERT_TRUE(c.getMap("Picture", entry));
                             unsigned id = 0;
                             EXPECT_TRUE(entry.getUInt("value", id));
                             EXPECT_EQ(static_cast<int>(id), container->id());
                         });
    // A value of the wrong type throws, unlike an unknown id, which is passed over and keeps the
    // target.
    EXPECT_THROW(zqtest::throughBytes(
                     [&](ZQPackContext& c) {
                         ZQPackContext entry(c.zone());
                         entry.putString("value", "7");
                         c.putMap("Picture", entry);
                     },
                     [&](ZQPackContext& c) { image->unpackConnections(c); }),
                 msgpack::type_error);
}

TEST_F(ZQAttributeSpriteTest, TheTypedLookupWantsExactlyTheSpriteReference) {
    // The name matches but the attribute is a text one, so the lookup gives null just as it does
    // for a missing name.
    auto other = ZQTestModel::create("Other", {zqattr::text("Picture")});
    EXPECT_EQ(other->exactAttribute<ZQAttributeSprite>("Picture"), nullptr);
    EXPECT_EQ(image->exactAttribute<ZQAttributeSprite>("Missing"), nullptr);
}

}  // namespace
