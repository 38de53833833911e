// The player's command line: what each form of it asks for, and what the player prints,
// where, and with which status before any game starts.
#include "app/ZQCommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/TempFolder.h"

namespace {

using Request = ZQCommandLine::Request;

struct ParseCase {
    const char* name;
    std::vector<std::string> arguments;
    Request request;
    std::string gameFolder;
    // A few words the error names (usage errors only).
    std::string errorMentions;
};

// The case's name, not its bytes, in the test list and in failures.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ZQCommandLineParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ZQCommandLineParseTest, ReadsWhatTheArgumentsAsk) {
    const ParseCase& c = GetParam();
    const ZQCommandLine line = zqParseCommandLine(c.arguments);
    EXPECT_EQ(line.request, c.request);
    EXPECT_EQ(line.gameFolder, c.gameFolder);
    if (c.request == Request::kUsageError) EXPECT_NE(line.error.find(c.errorMentions), std::string::npos) << line.error;
    else EXPECT_EQ(line.error, "");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ZQCommandLineParseTest,
    ::testing::Values(
        ParseCase{"NothingRunsInTheCurrentFolder", {}, Request::kRun, "", ""},
        ParseCase{"AFolderRunsThere", {"games/runner"}, Request::kRun, "games/runner", ""},
        ParseCase{"LongHelp", {"--help"}, Request::kHelp, "", ""},
        ParseCase{"ShortHelp", {"-h"}, Request::kHelp, "", ""},
        ParseCase{"Version", {"--version"}, Request::kVersion, "", ""},
        ParseCase{"HelpAfterAFolder", {"game", "--help"}, Request::kHelp, "", ""},
        ParseCase{"UnknownLongOption", {"--fullscreen"}, Request::kUsageError, "", "'--fullscreen'"},
        ParseCase{"UnknownShortOption", {"-x"}, Request::kUsageError, "", "'-x'"},
        // A wrong argument anywhere on the line is an error, whatever comes before it.
        ParseCase{"UnknownOptionBeforeHelp", {"--bogus", "--help"}, Request::kUsageError, "", "'--bogus'"},
        ParseCase{"VersionBeforeAWrongOption", {"--version", "--bogus"}, Request::kUsageError, "", "'--bogus'"},
        ParseCase{"HelpBeforeAWrongShortOption", {"-h", "-x"}, Request::kUsageError, "", "'-x'"},
        ParseCase{"WrongOptionAfterVersionAndAFolder", {"--version", "game", "--bogus"}, Request::kUsageError, "", "'--bogus'"},
        ParseCase{"HelpBeforeTwoFolders", {"--help", "one", "two"}, Request::kUsageError, "", "'two'"},
        // Of two good requests, the first decides.
        ParseCase{"VersionBeforeHelp", {"--version", "--help"}, Request::kVersion, "", ""},
        ParseCase{"OptionAfterAFolderIsStillAnOption", {"game", "--bogus"}, Request::kUsageError, "", "'--bogus'"},
        ParseCase{"TwoFolders", {"one", "two"}, Request::kUsageError, "", "'two'"},
        ParseCase{"EmptyFolderName", {""}, Request::kUsageError, "", "empty"},
        ParseCase{"DoubleDashEndsOptions", {"--", "-odd name"}, Request::kRun, "-odd name", ""},
        ParseCase{"HelpAfterDoubleDashIsAFolder", {"--", "--help"}, Request::kRun, "--help", ""},
        ParseCase{"LoneDashIsAFolder", {"-"}, Request::kRun, "-", ""}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(ZQCommandLineArgvTest, SkipsTheProgramName) {
    const char* const argv[] = {"zq_player", "the game"};
    const ZQCommandLine line = zqParseCommandLine(2, argv);
    EXPECT_EQ(line.request, Request::kRun);
    EXPECT_EQ(line.gameFolder, "the game");
}

// What the player prints before starting, on which stream, and the status it ends with.
struct AnswerCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    // The text that starts standard output, and one that standard error holds (empty: the
    // stream stays empty).
    std::string outStarts;
    std::string errHolds;
};

// The case's name, not its bytes, in the test list and in failures.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class ZQCommandLineAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ZQCommandLineAnswerTest, PrintsAndEndsAsDesktopProgramsDo) {
    const AnswerCase& c = GetParam();
    std::ostringstream out, err;
    const std::optional<int> status = zqAnswerCommandLine(zqParseCommandLine(c.arguments), out, err);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, c.status);
    if (c.outStarts.empty()) EXPECT_EQ(out.str(), "");
    else EXPECT_EQ(out.str().rfind(c.outStarts, 0), 0u) << out.str();
    if (c.errHolds.empty()) EXPECT_EQ(err.str(), "");
    else EXPECT_NE(err.str().find(c.errHolds), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ZQCommandLineAnswerTest,
    ::testing::Values(AnswerCase{"Help", {"--help"}, 0, "Usage: zq_player [GAME_FOLDER]\n", ""},
                      AnswerCase{"Version", {"--version"}, 0, "zq_player " ZQ_PLAYER_VERSION "\n", ""},
                      // The usage goes with the error, on standard error only.
                      AnswerCase{"UnknownOption", {"--bogus"}, 2, "", "zq_player: unknown option '--bogus'\nUsage: zq_player"},
                      AnswerCase{"VersionThenUnknownOption", {"--version", "--bogus"}, 2, "", "zq_player: unknown option '--bogus'\nUsage: zq_player"},
                      AnswerCase{"TwoFolders", {"a", "b"}, 2, "", "Usage: zq_player [GAME_FOLDER]"},
                      AnswerCase{"MissingFolder", {"/nonexistent/zq-game"}, 1, "", "cannot run the game in '/nonexistent/zq-game'"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(ZQCommandLineFolderTest, TheGameRunsInTheFolderGiven) {
    const std::filesystem::path before = std::filesystem::current_path();
    zqtest::TempFolder game;
    ZQCommandLine line;
    line.gameFolder = game.path();
    std::ostringstream out, err;
    const std::optional<int> status = zqAnswerCommandLine(line, out, err);
    const std::filesystem::path now = std::filesystem::current_path();
    std::filesystem::current_path(before);
    EXPECT_FALSE(status.has_value()) << err.str();
    EXPECT_EQ(now, std::filesystem::canonical(game.path()));
    EXPECT_EQ(out.str() + err.str(), "");
}

TEST(ZQCommandLineFolderTest, NoFolderStaysInTheCurrentOne) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::ostringstream out, err;
    EXPECT_FALSE(zqAnswerCommandLine(ZQCommandLine{}, out, err).has_value());
    EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
