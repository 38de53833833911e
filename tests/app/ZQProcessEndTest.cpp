// The player's end of the process runs no exit handler: what the log still holds back (the
// count of a run of one line) is written before the process goes.
#include <gtest/gtest.h>

#include "app/ZQProcessEnd.h"
#include "common/ZQLog.h"

namespace {

TEST(ZQProcessEndTest, TheLogsCountOfARunStillGoingIsWritten) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            zqSetLogSink(nullptr);
            zqLog("the last save failed");
            zqLog("the last save failed");
            zqLog("the last save failed");
            zqEndProcessNow(3);
        },
        ::testing::ExitedWithCode(3), "the last save failed\nthe same line again 2 times\n$");
}

}  // namespace
