/*
 * Checks when scheduled callbacks run, by stepping the engine frame by frame and comparing what
 * the callbacks recorded. In the first three tests a target is just the address of a local int,
 * used as a key for scheduling, pausing and removal. The callbacks write to locals by reference,
 * so those tests unschedule their targets before the locals go out of scope. The last two tests
 * work through a node and the scene instead, covering attachment, pausing, removal and stopped
 * animation.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/base/Scheduler.h"

using namespace cocos2d;
using zqtest::kFrame;

namespace {

using SchedulerTest = zqtest::HeadlessEngineTest;

// Frames (1-based, counted from scheduling) in which a callback ran.
struct FrameLog {
    int frame = 0;
    std::vector<int> runs;
};

class Ticker : public Node {
public:
    static Ticker* create() {
        auto* t = new Ticker();
        t->autorelease();
        return t;
    }
    void tick(float) { ++ticks; }
    void update(float dt) override { updates.push_back(dt); }
    int ticks = 0;
    std::vector<float> updates;
};

}  // namespace

// Timers over fixed 1/60 s frames: first run after the delay (or one interval), then every
// interval, repeat + 1 runs in all.
TEST_F(SchedulerTest, TimersRunOnTheExpectedFrames) {
    struct Case {
        const char* name;
        float interval;
        unsigned int repeat;
        float delay;
        // Reaches past the last expected run, so a surplus one would show: 120 frames leave room
        // for a fourth run at frame 75 after {30, 45, 60}.
        int frames;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"every frame", 0.0f, CC_REPEAT_FOREVER, 0.0f, 3, {1, 2, 3}},
        {"tenth of a second", 0.1f, CC_REPEAT_FOREVER, 0.0f, 25, {6, 12, 18, 24}},
        {"once after a delay", 0.0f, 0, 0.5f, 60, {30}},
        {"delay then three runs", 0.25f, 2, 0.5f, 120, {30, 45, 60}},
        {"one second, repeating", 1.0f, CC_REPEAT_FOREVER, 0.0f, 125, {60, 120}},
    };
    Scheduler* scheduler = director->getScheduler();
    for (const Case& c : cases) {
        FrameLog log;
        int target = 0;
        scheduler->schedule([&log](float) { log.runs.push_back(log.frame); }, &target, c.interval, c.repeat, c.delay,
                            false, "t");
        // The callback reads log.frame during mainLoop, so the counter must be set before each
        // step. With delay 0.5 and interval 0.25, the runs fall at 0.5 * 60 = 30, then every 0.25
        // * 60 = 15 frames.
        for (log.frame = 1; log.frame <= c.frames; ++log.frame) director->mainLoop(kFrame);
        EXPECT_EQ(log.runs, c.expected) << c.name;
        scheduler->unscheduleAllForTarget(&target);
    }
}

TEST_F(SchedulerTest, PerFrameUpdatesRunInPriorityOrder) {
    std::vector<std::string> order;
    Scheduler* scheduler = director->getScheduler();
    int a = 0, b = 0, c = 0, d = 0;
    scheduler->schedulePerFrame([&](float) { order.push_back("p0-first"); }, &a, 0, false);
    scheduler->schedulePerFrame([&](float) { order.push_back("p5"); }, &b, 5, false);
    scheduler->schedulePerFrame([&](float) { order.push_back("p-3"); }, &c, -3, false);
    scheduler->schedulePerFrame([&](float) { order.push_back("p0-second"); }, &d, 0, false);
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"p-3", "p0-first", "p0-second", "p5"}));
    for (int* t : {&a, &b, &c, &d}) scheduler->unscheduleAllForTarget(t);
}

TEST_F(SchedulerTest, PausedTargetsHoldAndUnschedulingInsideACallbackIsSafe) {
    Scheduler* scheduler = director->getScheduler();
    int target = 0, runs = 0, selfRemovingRuns = 0, other = 0;
    scheduler->schedule([&](float) { ++runs; }, &target, 0.0f, false, "count");
    scheduler->schedule([&](float) {
        ++selfRemovingRuns;
        // The callback goes on using its captures after removing itself, so its closure has to
        // outlive the unschedule call until it returns.
        scheduler->unschedule("self", &other);
        scheduler->schedule([&](float) { ++runs; }, &other, 0.0f, false, "added");
    }, &other, 0.0f, false, "self");

    scheduler->pauseTarget(&target);
    runFrames(3);
    EXPECT_EQ(runs, 2);  // only "added", from the second frame on
    EXPECT_TRUE(scheduler->isTargetPaused(&target));
    scheduler->resumeTarget(&target);
    runFrames(1);
    // The earlier 2, plus one run each from the resumed "count" and from "added".
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(selfRemovingRuns, 1);
    EXPECT_FALSE(scheduler->isScheduled("self", &other));
    scheduler->unscheduleAllForTarget(&target);
    scheduler->unscheduleAllForTarget(&other);
}

// A node's callbacks wait while it is outside the running scene, and stop with cleanup.
TEST_F(SchedulerTest, NodeCallbacksFollowTheNodeLifecycle) {
    auto* node = Ticker::create();
    // create() leaves the node to the autorelease pool; this reference keeps it valid before it
    // has a parent and after removeFromParent, until the release at the end.
    node->retain();
    node->scheduleUpdate();
    node->schedule(CC_SCHEDULE_SELECTOR(Ticker::tick), 0.0f);
    runFrames(2);
    EXPECT_TRUE(node->updates.empty());
    EXPECT_EQ(node->ticks, 0);

    scene->addChild(node);
    runFrames(2);
    EXPECT_EQ(node->updates, (std::vector<float>{kFrame, kFrame}));
    EXPECT_EQ(node->ticks, 2);

    node->pause();
    runFrames(1);
    node->resume();
    runFrames(1);
    EXPECT_EQ(node->ticks, 3);

    EXPECT_TRUE(node->isScheduled(CC_SCHEDULE_SELECTOR(Ticker::tick)));
    // With tick unscheduled by hand, the update count alone shows that removal stops callbacks: 2
    // frames in the scene, 0 paused, 1 resumed and 0 removed make 3.
    node->unschedule(CC_SCHEDULE_SELECTOR(Ticker::tick));
    node->removeFromParent();
    runFrames(1);
    EXPECT_EQ(node->ticks, 3);
    EXPECT_EQ(node->updates.size(), 3u);
    node->release();
}

TEST_F(SchedulerTest, StoppedAnimationHoldsTheFrame) {
    int runs = 0;
    scene->schedule([&](float) { ++runs; }, "count");
    director->stopAnimation();
    runFrames(3);
    EXPECT_EQ(runs, 0);
    director->startAnimation();
    runFrames(1);
    // One run, not four: the three held frames are not made up for after the restart.
    EXPECT_EQ(runs, 1);
}
