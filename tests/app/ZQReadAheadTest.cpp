// Start-up work done ahead on a worker thread: its log lines come when its result is taken,
// after the lines of the main thread meanwhile, or never when it is dropped.
#include "app/ZQReadAhead.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ZQLog.h"

namespace {

class ZQReadAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        zqSetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        });
    }
    void TearDown() override { zqSetLogSink(nullptr); }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}  // namespace

// The work has logged (and finished) before the main thread logs; its lines still come after.
TEST_F(ZQReadAheadTest, TheWorksLinesComeWhenItsResultIsTaken) {
    std::promise<void> logged;
    ZQReadAhead ahead([&logged] {
        zqLog("work %d", 1);
        zqLog("work %d", 2);
        logged.set_value();
        return true;
    });
    logged.get_future().wait();
    zqLog("main");
    EXPECT_EQ(lines(), std::vector<std::string>{"main"});
    EXPECT_TRUE(ahead.take());
    EXPECT_EQ(lines(), (std::vector<std::string>{"main", "work 1", "work 2"}));
    // The worker's hold ended with the work: the thread that took the result logs as before.
    zqLog("after");
    EXPECT_EQ(lines().back(), "after");
}

TEST_F(ZQReadAheadTest, AFailureIsAnsweredAndAnExceptionThrownAfterTheLines) {
    ZQReadAhead failing([] {
        zqLog("cannot read");
        return false;
    });
    EXPECT_FALSE(failing.take());
    ZQReadAhead throwing([]() -> bool {
        zqLog("reading");
        throw std::runtime_error("damaged");
    });
    EXPECT_THROW(throwing.take(), std::runtime_error);
    EXPECT_EQ(lines(), (std::vector<std::string>{"cannot read", "reading"}));
}

TEST_F(ZQReadAheadTest, DroppedWorkLeavesNoLine) {
    std::promise<void> done;
    {
        ZQReadAhead dropped([&done] {
            zqLog("never written");
            done.set_value();
            return true;
        });
        done.get_future().wait();
    }
    zqLog("main");
    EXPECT_EQ(lines(), std::vector<std::string>{"main"});
}
