#include "app/ZQCommandLine.h"

#include <filesystem>
#include <system_error>

#ifndef ZQ_PLAYER_VERSION
#error "ZQ_PLAYER_VERSION is set by the build"
#endif

namespace {

const char* const kProgramName = "zq_player";

ZQCommandLine usageError(const std::string& error) {
    ZQCommandLine line;
    line.request = ZQCommandLine::Request::kUsageError;
    line.error = error;
    return line;
}

}  // namespace

ZQCommandLine zqParseCommandLine(const std::vector<std::string>& arguments) {
    // The whole line is read before anything is answered: a wrong argument anywhere is a
    // usage error, even after a help or version request, so that a mistyped line never
    // passes for a successful one.
    ZQCommandLine line;
    std::optional<ZQCommandLine::Request> asked;
    bool optionsEnded = false;
    bool folderGiven = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is a name, as it is for most desktop programs that take files.
        const bool option = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (option) {
            ZQCommandLine::Request request;
            if (argument == "--help" || argument == "-h") request = ZQCommandLine::Request::kHelp;
            else if (argument == "--version") request = ZQCommandLine::Request::kVersion;
            else return usageError("unknown option '" + argument + "'");
            if (!asked) asked = request;
            continue;
        }
        if (folderGiven) return usageError("one game folder at most, given '" + line.gameFolder + "' and '" + argument + "'");
        if (argument.empty()) return usageError("the game folder's name is empty");
        line.gameFolder = argument;
        folderGiven = true;
    }
    // Help and version print and end: the folder beside them is not entered.
    if (asked) return ZQCommandLine{*asked, "", ""};
    return line;
}

ZQCommandLine zqParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int index = 1; index < argc; ++index) arguments.emplace_back(argv[index]);
    return zqParseCommandLine(arguments);
}

std::string zqUsageText() {
    return std::string("Usage: ") + kProgramName +
           " [GAME_FOLDER]\n"
           "Runs the game in GAME_FOLDER, the folder that holds the game's data/ (or data/data.pkg),\n"
           "Default.png and icon.ico; in the current folder when none is given.\n"
           "\n"
           "Options:\n"
           "  -h, --help     print this help and end\n"
           "      --version  print the player's version and end\n"
           "  --             end of options (for a folder whose name starts with '-')\n";
}

std::string zqVersionText() { return std::string(kProgramName) + " " + ZQ_PLAYER_VERSION + "\n"; }

std::optional<int> zqAnswerCommandLine(const ZQCommandLine& line, std::ostream& out, std::ostream& err) {
    switch (line.request) {
        case ZQCommandLine::Request::kHelp:
            out << zqUsageText();
            return 0;
        case ZQCommandLine::Request::kVersion:
            out << zqVersionText();
            return 0;
        case ZQCommandLine::Request::kUsageError:
            err << kProgramName << ": " << line.error << "\n" << zqUsageText();
            return 2;
        case ZQCommandLine::Request::kRun:
            break;
    }
    if (line.gameFolder.empty()) return std::nullopt;
    // The player reads the game's files relative to its working folder.
    std::error_code error;
    std::filesystem::current_path(line.gameFolder, error);
    if (error) {
        err << kProgramName << ": cannot run the game in '" << line.gameFolder << "': " << error.message() << "\n";
        return 1;
    }
    return std::nullopt;
}
