#include "app/ZQLoaderThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "tests/engine/support/WaitUntil.h"

namespace {

using Outcome = ZQLoaderThread::Outcome;

// Runs the thread to its end and answers how it ended.
Outcome runToEnd(ZQLoaderThread& loader, ZQLoaderThread::Step step, std::atomic<int>* doneCalls) {
    loader.start(std::move(step), [doneCalls] { ++*doneCalls; });
    loader.join();
    return loader.outcome();
}

TEST(ZQLoaderThreadTest, EndsWithTheLastStepsAnswer) {
    std::atomic<int> done{0};
    ZQLoaderThread loader;
    int steps = 0;
    EXPECT_EQ(runToEnd(loader, [&] { return ++steps < 5 ? ZQLoadStepResult::kContinue : ZQLoadStepResult::kFinished; },
                       &done),
              Outcome::kFinished);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(runToEnd(loader, [] { return ZQLoadStepResult::kFailed; }, &done), Outcome::kFailed);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(loader.isRunning());
}

TEST(ZQLoaderThreadTest, AnExceptionInAStepBecomesAFailureWithItsText) {
    std::atomic<int> done{0};
    ZQLoaderThread loader;
    EXPECT_EQ(runToEnd(loader, []() -> ZQLoadStepResult { throw std::runtime_error("Unable to open the archive"); },
                       &done),
              Outcome::kFailed);
    EXPECT_EQ(loader.errorText(), "Unable to open the archive");
    EXPECT_EQ(done, 1);  // the done flag is still raised
}

TEST(ZQLoaderThreadTest, StopWaitsForTheStepInProgressAndRunsNoMore) {
    std::atomic<int> steps{0};
    std::atomic<int> done{0};
    ZQLoaderThread loader;
    loader.start(
        [&] {
            ++steps;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return ZQLoadStepResult::kContinue;
        },
        [&] { ++done; });
    while (steps < 3) std::this_thread::yield();
    loader.stop();
    const int stepsAtStop = steps;
    EXPECT_FALSE(loader.isRunning());
    EXPECT_EQ(loader.outcome(), Outcome::kStopped);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(steps, stepsAtStop);
    EXPECT_EQ(done, 1);
}

// The thread runs until its done callback has returned: whoever sees it no longer running
// knows that the loaded data waits for the hand-over.
TEST(ZQLoaderThreadTest, RunsUntilTheDoneCallbackHasReturned) {
    std::promise<void> gate;
    const std::shared_future<void> open = gate.get_future().share();
    std::atomic<bool> inDone{false};
    ZQLoaderThread loader;
    loader.start([] { return ZQLoadStepResult::kFinished; },
                 [&] {
                     inDone = true;
                     open.wait();
                 });
    zqtest::waitUntil([&] { return inDone.load(); });
    EXPECT_TRUE(loader.isRunning());
    gate.set_value();
    zqtest::waitUntil([&] { return !loader.isRunning(); });
    EXPECT_EQ(loader.outcome(), Outcome::kFinished);
    loader.join();
}

// A stop asked for without waiting (a process about to end) leaves the step in progress to
// end alone; any number of threads may wait for that end at once, none of them joining. Both
// wait before the step ends, so an end that wakes only one of them leaves the other waiting
// every time (a stuck test, which CTest's timeout ends and reports).
TEST(ZQLoaderThreadTest, AStopAskedForLeavesTheStepToEndAndSeveralMayWaitForIt) {
    std::promise<void> gate;
    const std::shared_future<void> open = gate.get_future().share();
    std::atomic<bool> inStep{false};
    ZQLoaderThread loader;
    loader.start(
        [&] {
            inStep = true;
            open.wait();
            return ZQLoadStepResult::kContinue;
        },
        nullptr);
    zqtest::waitUntil([&] { return inStep.load(); });
    loader.requestStop();
    EXPECT_TRUE(loader.isRunning()) << "the step held by the gate goes on";
    std::atomic<int> waited{0};
    std::thread first([&] {
        loader.waitUntilEnded();
        ++waited;
    });
    std::thread second([&] {
        loader.waitUntilEnded();
        ++waited;
    });
    zqtest::waitUntil([&] { return loader.waitingUntilEnded() == 2; });
    EXPECT_EQ(waited, 0);
    gate.set_value();
    first.join();
    second.join();
    EXPECT_EQ(waited, 2);
    EXPECT_EQ(loader.waitingUntilEnded(), 0);
    EXPECT_FALSE(loader.isRunning());
    EXPECT_EQ(loader.outcome(), Outcome::kStopped);
    loader.join();
}

}  // namespace
