/*
 * Runs actions on a sprite in a headless scene, one frame at a time, and checks what the sprite
 * shows after each frame. The fixture builds a four-picture animation, and its helpers turn the
 * sprite's current picture into an index, so that playback can be compared as a list of numbers.
 * The tests cover ending, looping, restarting, sequencing, pausing and stopping from inside a
 * callback. Their expected values count in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

using namespace cocos2d;

namespace {

class ActionTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        // The pixels are all zero, so the four frames look alike; they differ only in their
        // one-pixel rectangles at x = 0 to 3.
        const uint8_t pixels[4 * 4 * 4] = {};
        Image image;
        image.initWithRawData(pixels, 4, 4);
        Texture2D* texture = director->getTextureCache()->addImage(&image, "frames");
        animation = Animation::create();
        for (int i = 0; i < 4; ++i) {
            frames.push_back(SpriteFrame::createWithTexture(texture, Rect(static_cast<float>(i), 0, 1, 1)));
            animation->addSpriteFrame(frames.back());
        }
        animation->setDelayPerUnit(1.0f / 30.0f);  // two 1/60 s frames per picture
        sprite = Sprite::createWithSpriteFrame(frames[0]);
        scene->addChild(sprite);
    }
    // Compares frame pointers, not pixels, and gives -1 when the sprite shows none of the
    // fixture's frames.
    int shownFrame() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->getSpriteFrame() == frames[i]) return static_cast<int>(i);
        return -1;
    }
    std::vector<int> shownFrames(int count) {
        std::vector<int> shown;
        for (int i = 0; i < count; ++i) {
            runFrames(1);
            shown.push_back(shownFrame());
        }
        return shown;
    }

    // Raw pointers that the fixture does not retain: the scene holds the sprite, and the tests
    // build their Animate from the animation before running a frame.
    Animation* animation = nullptr;
    std::vector<SpriteFrame*> frames;
    Sprite* sprite = nullptr;
};

}  // namespace

TEST_F(ActionTest, AnimateOnceStopsOnTheLastFrame) {
    auto* once = Repeat::create(Animate::create(animation), 1);
    // The tag goes on the outer action, the one handed to runAction, since the lookup by tag
    // searches the sprite's running actions.
    once->setTag(76);
    sprite->runAction(once);
    EXPECT_EQ(sprite->getActionByTag(76), once);
    // The first step applies progress 0; each picture then shows for two frames.
    EXPECT_EQ(shownFrames(10), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 3, 3}));
    EXPECT_EQ(sprite->getActionByTag(76), nullptr);
}

TEST_F(ActionTest, RepeatForeverLoopsAndStopsByTag) {
    auto* loop = RepeatForever::create(Animate::create(animation));
    loop->setTag(76);
    sprite->runAction(loop);
    // One round lasts 4 pictures x 2 frames = 8 frames, so the ninth shows picture 0 again.
    EXPECT_EQ(shownFrames(12), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1}));
    sprite->stopActionByTag(76);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    // Stopping does not restore the first picture; the sprite keeps the last one shown.
    EXPECT_EQ(shownFrames(2), (std::vector<int>{1, 1}));
}

// Restarting an action (stop, then run the same object) starts it from its beginning.
TEST_F(ActionTest, RestartBeginsAgain) {
    auto* loop = RepeatForever::create(Animate::create(animation));
    // Keeps the loop alive between stopAction, which drops the sprite's hold on it, and the next
    // runAction. The release at the end of the test balances it.
    loop->retain();
    sprite->runAction(loop);
    shownFrames(5);
    EXPECT_EQ(shownFrame(), 2);
    sprite->stopAction(loop);
    sprite->runAction(loop);
    EXPECT_EQ(shownFrames(3), (std::vector<int>{0, 0, 1}));
    // Running it again while it runs restarts it too.
    sprite->runAction(loop);
    // Without a restart the fourth frame would show picture 1 for the second time.
    EXPECT_EQ(shownFrames(1), (std::vector<int>{0}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    loop->release();
}

TEST_F(ActionTest, SequenceDelaysFadesAndCallsBack) {
    std::vector<int> opacityAtCall;
    sprite->runAction(Sequence::create(DelayTime::create(0.1f), FadeTo::create(0.1f, 55),
                                       CallFunc::create([&] { opacityAtCall.push_back(sprite->getOpacity()); }),
                                       FadeOut::create(0.0f), nullptr));
    std::vector<int> opacity;
    for (int i = 0; i < 14; ++i) {
        // The fade covers 200 steps of opacity in 6 frames, about 33.3 each: 221.7 reads as 222,
        // then 188.3 as 188. In frame 13 it reaches 55, and the callback and the zero-length
        // fade-out run in that same frame, so only the callback sees 55 and the list goes from 88
        // to 0.
        runFrames(1);
        opacity.push_back(sprite->getOpacity());
    }
    // Frame 1 applies progress 0; the delay ends after 6 more frames, the fade after 6 more.
    EXPECT_EQ(opacity, (std::vector<int>{255, 255, 255, 255, 255, 255, 255, 222, 188, 155, 122, 88, 0, 0}));
    EXPECT_EQ(opacityAtCall, (std::vector<int>{55}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, PausedNodeHoldsItsActions) {
    sprite->runAction(FadeTo::create(1.0f / 6.0f, 0));
    runFrames(1);
    sprite->pause();
    // Twice the length of the 10-frame fade, so a fade that ignored the pause would have finished.
    runFrames(20);
    EXPECT_EQ(sprite->getOpacity(), 255);
    sprite->resume();
    runFrames(10);
    EXPECT_EQ(sprite->getOpacity(), 0);
}

TEST_F(ActionTest, CallbackMayStopItsOwnSequenceAndRemoveTheNode) {
    int calls = 0;
    // Both calls are instant, so the second would follow at once if the stop did not take hold.
    // The sprite is not touched after removeFromParent, which may free it.
    sprite->runAction(Sequence::create(CallFunc::create([&] {
        ++calls;
        sprite->stopAllActions();
        sprite->removeFromParent();
    }), CallFunc::create([&] { ++calls; }), nullptr));
    runFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // the default camera
}
