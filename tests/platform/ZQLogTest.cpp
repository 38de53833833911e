// The log's lines: a text longer than a line is cut between two UTF-8 characters, never
// inside one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ZQLog.h"

namespace {

TEST(ZQLogTest, ALongTextIsCutBetweenCharactersNeverInsideOne) {
    ASSERT_EQ(kZQLogLineBytes, 254u) << "the rows put their characters across this bound";
    const std::string a(250, 'a');
    const std::string e = "\xC3\xA9";                // two bytes
    const std::string euro = "\xE2\x82\xAC";         // three
    const std::string face = "\xF0\x9F\x98\x80";     // four
    struct Case {
        const char* name;
        std::string text;
        std::string kept;
    };
    const Case cases[] = {
        {"a short line", "short " + e + euro + face, "short " + e + euro + face},
        {"one-byte characters", std::string(300, 'a'), std::string(254, 'a')},
        {"a last character that ends at the bound", a + "aa" + e, a + "aa" + e},
        {"two bytes, one in", a + "aaa" + e + "b", a + "aaa"},
        {"three bytes, one in", a + "aaa" + euro, a + "aaa"},
        {"three bytes, two in", a + "aa" + euro, a + "aa"},
        {"three bytes that fit", a + "a" + euro + "b", a + "a" + euro},
        {"four bytes, one in", a + "aaa" + face, a + "aaa"},
        {"four bytes, three in", a + "a" + face, a + "a"},
        {"four bytes that fit", a + face + "b", a + face},
        // A byte that goes on no character is no character the cut could break.
        {"bytes that are not UTF-8", std::string(253, 'a') + "\x80\x80\x80", std::string(253, 'a') + "\x80"},
    };
    std::vector<std::string> lines;
    zqSetLogSink([&lines](const std::string& line) { lines.push_back(line); });
    for (const Case& c : cases) {
        lines.clear();
        zqLog("%s", c.text.c_str());
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0], c.kept) << c.name;
    }
    zqSetLogSink(nullptr);
}

}  // namespace
