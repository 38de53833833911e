// The log's output with runs of one line counted: the first line of a run at once, distinct
// lines in their order, the count when the run ends and at every power of ten.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "common/ZQLogRepeats.h"
#include "tests/support/ZQStandardErrorCapture.h"

namespace {

std::vector<std::string> s_written;

void capture(const char* line) { s_written.emplace_back(line); }

// A line given n times in a row; a null line is a call of finish().
struct Repeated {
    const char* line;
    int times;
};
constexpr Repeated kFinish{nullptr, 1};

TEST(ZQLogRepeatsTest, ARunOfOneLineIsWrittenOnceAndCounted) {
    const std::string again1 = "the same line again 1 time";
    const std::string again10 = "the same line again 10 times";
    const std::string again100 = "the same line again 100 times";
    struct Case {
        const char* name;
        std::vector<Repeated> steps;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"distinct lines", {{"a", 1}, {"b", 1}, {"a", 1}}, {"a", "b", "a"}},
        {"a run ended by another line", {{"a", 3}, {"b", 1}}, {"a", "the same line again 2 times", "b"}},
        {"a run ended by the end", {{"a", 2}, kFinish}, {"a", again1}},
        {"a run not yet ended", {{"a", 5}}, {"a"}},
        {"a long run", {{"a", 25}, {"b", 1}}, {"a", again10, "the same line again 24 times", "b"}},
        {"a run ending at a power of ten", {{"a", 101}, kFinish}, {"a", again10, again100}},
        // Take, finish, take: the end forgets the run, so the same line after it is a new
        // run, written at once and counted from nothing.
        {"after the end, a new run of the same line",
         {{"a", 2}, kFinish, {"a", 2}, kFinish},
         {"a", again1, "a", again1}},
        {"an empty line is a line", {{"", 2}, {"a", 1}}, {"", again1, "a"}},
    };
    for (const Case& c : cases) {
        s_written.clear();
        ZQLogRepeats repeats(capture);
        for (const Repeated& step : c.steps)
            for (int i = 0; i < step.times; ++i) step.line ? repeats.take(step.line) : repeats.finish();
        EXPECT_EQ(s_written, c.written) << c.name;
    }
}

TEST(ZQLogRepeatsTest, AFloodOfOneLineWritesAFewLinesToStandardError) {
    ZQStandardErrorCapture captured;
    const std::string first = "a flood of one line follows";
    zqLog("%s", first.c_str());
    for (int i = 0; i < 100000; ++i) zqLog("fault at %d", 7);
    zqLog("after");
    zqLog("after");
    zqLog("last");
    // From the first line on: the count of a run an earlier test left comes before it.
    const std::string text = captured.text();
    const size_t start = text.find(first + "\n");
    ASSERT_NE(start, std::string::npos) << text;
    EXPECT_EQ(text.substr(start),
              first + "\nfault at 7\nthe same line again 10 times\nthe same line again 100 times\n"
              "the same line again 1000 times\nthe same line again 10000 times\n"
              "the same line again 99999 times\nafter\nthe same line again 1 time\nlast\n");
}

}  // namespace
