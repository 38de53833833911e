#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The player's command line, as desktop programs read theirs:
//
//     zq_player [GAME_FOLDER]
//
// runs the game in GAME_FOLDER (the current folder when none is given); "--help" (or "-h")
// prints the usage and "--version" the version, both on standard output; anything else that
// starts with "-" is an unknown option, and so is a second folder: the usage goes to
// standard error and the process ends with status 2. "--" ends the options, so that a folder
// whose name starts with "-" can be named.
struct ZQCommandLine {
    enum class Request { kRun, kHelp, kVersion, kUsageError };
    Request request = Request::kRun;
    // The folder to run in; empty for the current one.
    std::string gameFolder;
    // What was wrong with a usage error, in a few words.
    std::string error;
};

// Reads the arguments after the program's name: a wrong argument anywhere on the line is a
// usage error; otherwise the first help or version request decides.
ZQCommandLine zqParseCommandLine(const std::vector<std::string>& arguments);
ZQCommandLine zqParseCommandLine(int argc, const char* const* argv);

std::string zqUsageText();
std::string zqVersionText();

// Does what the command line asks before the game starts: prints the help, the version or
// the usage error, or enters the game folder. The exit status when the process ends here
// (0 after help or version, 2 after a usage error, 1 when the game folder cannot be
// entered); nothing when the game is to run.
std::optional<int> zqAnswerCommandLine(const ZQCommandLine& line, std::ostream& out, std::ostream& err);
