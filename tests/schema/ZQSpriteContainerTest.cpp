/*
 * Checks the sprite lists that atlases and sprite containers keep beside their children, the
 * choice of an animation frame by time, and the reporting of the excluded flag. Each sprite made
 * here carries its number in its sizes, so a frame can be recognised by the size the container
 * returns for it. The lists follow additions and removals of children, and frame lookup picks from
 * the container's list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZQResourceTestBase.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeSize.h"
#include "schema/ZQModelAtlas.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelSpriteContainer.h"

namespace {

class ZQSpriteContainerTest : public ZQResourceTestBase {
protected:
    // A sprite whose "Size" is (n, 1) and "SourceSize" (n, 2), so frames tell apart.
    std::shared_ptr<ZQModelSprite> sprite(float n) {
        auto model = ZQModelSprite::create();
        model->exactAttribute<ZQAttributeSize>("Size")->mutableValue() = cocos2d::Size(n, 1);
        model->exactAttribute<ZQAttributeSize>("SourceSize")->mutableValue() = cocos2d::Size(n, 2);
        return model;
    }
    // Frame i is the sprite numbered i, so the width returned by a size lookup is the index of the
    // chosen frame.
    std::shared_ptr<ZQModelSpriteContainer> containerOf(int frames) {
        auto container = ZQModelSpriteContainer::create();
        for (int i = 0; i < frames; ++i) container->addChild(sprite(static_cast<float>(i)));
        return container;
    }
};

// Atlases and containers list their sprite children in the order of addition; other
// children, and sprite subclasses, are left out.
TEST_F(ZQSpriteContainerTest, AtlasesAndContainersTrackTheirSpriteChildren) {
    auto atlas = ZQModelAtlas::create();
    auto container = ZQModelSpriteContainer::create();
    auto first = sprite(1), second = sprite(2);
    auto other = ZQModelMesh::create();
    for (const std::shared_ptr<ZQModel>& parent : std::vector<std::shared_ptr<ZQModel>>{atlas, container}) {
        parent->addChild(first);
        parent->addChild(other);
        // Inserting at the front makes the child order second, first, other, while the order of
        // addition stays first, second. Only a list kept in order of addition can match below.
        parent->insertChild(second, 0, false);
    }
    const std::vector<std::shared_ptr<ZQModelSprite>> inAdditionOrder = {first, second};
    EXPECT_EQ(atlas->sprites(), inAdditionOrder);
    EXPECT_EQ(container->frames(), inAdditionOrder);
    EXPECT_EQ(atlas->children().front(), second) << "the child order differs";

    atlas->removeChild(first);
    container->removeChild(first);
    EXPECT_EQ(atlas->sprites(), std::vector<std::shared_ptr<ZQModelSprite>>{second});
    EXPECT_EQ(container->frames(), std::vector<std::shared_ptr<ZQModelSprite>>{second});

    auto atlasCopy = std::static_pointer_cast<ZQModelAtlas>(atlas->clone(false, false));
    EXPECT_EQ(atlasCopy->sprites(), std::vector<std::shared_ptr<ZQModelSprite>>{second})
        << "filled by its own children";

    // No child is removed in this step, yet both lists have to be empty after the notification
    // alone.
    atlas->notifyChildChanged(0);
    container->notifyChildChanged(0);
    EXPECT_TRUE(atlas->sprites().empty());
    EXPECT_TRUE(container->frames().empty());
}

TEST_F(ZQSpriteContainerTest, TheFrameAtATimeFollowsTheAnimationSpeed) {
    auto container = containerOf(4);
    auto* speed = container->exactAttribute<ZQAttributeFloat>("Animation Speed");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The rows fit 30 frames a second at speed 1, wrapped by the number of frames: 2 * 0.1 * 30 is
    // 6 frames in, and 6 modulo 4 is frame 2. At a time of 1e9 the count is 30,000,000,000, a
    // multiple of 4, hence frame 0. Times before the start, NaN and a negative speed also give
    // frame 0.
    const struct {
        float speed;
        float time;
        float frame;
    } rows[] = {
        {1, 0, 0},       {1, 0.5f, 3},     // 15 frames in: 15 modulo 4
        {1, 0.1f, 3},    {2, 0.1f, 2},     // 3 and 6 frames in
        {1, 1e9f, 0},    {1, -0.5f, 0},    // far beyond 2^32 frames; before the start
        {1, nan, 0},     {-1, 0.5f, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "speed " << row.speed << ", time " << row.time);
        speed->setValue(row.speed, true);
        EXPECT_EQ(container->frameSizeAt(row.time), cocos2d::Size(row.frame, 1));
        EXPECT_EQ(container->frameSourceSizeAt(row.time), cocos2d::Size(row.frame, 2));
    }
    // Without frames there is nothing to take a modulo by; the answer is a zero size.
    EXPECT_EQ(ZQModelSpriteContainer::create()->frameSizeAt(0.5f), cocos2d::Size());
    EXPECT_EQ(ZQModelSpriteContainer::create()->frameSourceSizeAt(0.5f), cocos2d::Size());
}

TEST_F(ZQSpriteContainerTest, TheExcludedFlagIsReportedOnlyWhenItChanges) {
    auto container = ZQModelSpriteContainer::create();
    ZQRecordingConsumer consumer;
    container->addConsumer(&consumer);
    // A new container is not excluded, so this call changes nothing. Of the three calls only the
    // second one changes the flag, which is why a single "attribute" notification is expected.
    container->setExcludedFromAtlas(false);
    container->setExcludedFromAtlas(true);
    container->setExcludedFromAtlas(true);
    EXPECT_TRUE(container->isExcludedFromAtlas());
    EXPECT_EQ(consumer.names(), std::vector<std::string>{"attribute"});
    // The consumer is declared after the container and so is destroyed first; it is taken off the
    // list before that, while its address is still valid.
    container->removeConsumer(&consumer);
}

}  // namespace
