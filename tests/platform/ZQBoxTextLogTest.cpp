// The whole text of a box that shows only its first lines, written to the log: every byte of
// it, in lines of the text's own cut into pieces between characters; once in a run; bounded
// for a text as large as a game's data can make.
#include "platform/ZQBoxTextLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ZQLog.h"

namespace {

class ZQBoxTextLogTest : public ::testing::Test {
protected:
    // Each case starts as a run does, whatever the cases before it, or a repeat, wrote.
    void SetUp() override {
        zqForgetLoggedBoxTextsForTests();
        zqSetLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override { zqSetLogSink(nullptr); }

    // The text again from the lines the log took of it ("[ZQMessageBox] | " starts a line of
    // the text, "[ZQMessageBox] + " goes on with it).
    std::string textFromLog() const {
        std::string text;
        bool first = true;
        for (const std::string& line : log) {
            const std::string lead = "[ZQMessageBox] ";
            if (line.compare(0, lead.size(), lead) != 0 || line.size() < lead.size() + 2) continue;
            const char kind = line[lead.size()];
            if (kind != '|' && kind != '+') continue;
            if (kind == '|' && !first) text += '\n';
            first = false;
            text += line.substr(lead.size() + 2);
        }
        return text;
    }

    std::vector<std::string> log;
};

bool isWholeUtf8(const std::string& piece) {
    if (piece.empty()) return true;
    const auto first = static_cast<unsigned char>(piece.front());
    if ((first & 0xC0) == 0x80) return false;
    // The last character is whole: count back to its lead byte.
    size_t lead = piece.size() - 1;
    while (lead > 0 && (static_cast<unsigned char>(piece[lead]) & 0xC0) == 0x80) --lead;
    const auto byte = static_cast<unsigned char>(piece[lead]);
    const size_t length = byte < 0x80 ? 1 : (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : 4;
    return piece.size() - lead == length;
}

}  // namespace

TEST_F(ZQBoxTextLogTest, TheWholeTextReachesTheLogInPiecesBetweenCharacters) {
    std::string manyLines;
    for (int i = 1; i <= 5000; ++i) manyLines += "line " + std::to_string(i) + "\n";
    std::string longLine;
    while (longLine.size() < 100000) longLine += "日本語のファイル名 é ";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"5,000 lines and an empty last one", manyLines},
        {"one line of 100,000 bytes, of three-byte and two-byte characters", longLine},
        {"empty lines between", "first\n\n\nlast"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        zqLogBoxText(c.name, c.text);
        EXPECT_EQ(textFromLog(), c.text);
        for (const std::string& line : log) {
            EXPECT_LT(line.size(), 254u) << "the log would cut it";
            EXPECT_TRUE(isWholeUtf8(line.substr(std::min<size_t>(line.size(), 17)))) << line;
        }
    }
}

TEST_F(ZQBoxTextLogTest, ATextIsLoggedOnceAndAHugeOneOnlyInPart) {
    zqLogBoxText("Shop", "Not enough coins\nfor this character");
    const size_t linesOfTheFirst = log.size();
    zqLogBoxText("Shop", "Not enough coins\nfor this character");
    ASSERT_EQ(log.size(), linesOfTheFirst + 1);
    EXPECT_NE(log.back().find("in the log above"), std::string::npos) << log.back();

    log.clear();
    const std::string huge(8u << 20, 'x');
    zqLogBoxText("Shop", huge);
    size_t bytes = 0;
    for (const std::string& line : log) bytes += line.size() + 1;
    EXPECT_LE(bytes, (1u << 20) + 1024);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("more bytes of the text not logged"), std::string::npos) << log.back();
    EXPECT_EQ(huge.compare(0, textFromLog().size(), textFromLog()), 0);
}
