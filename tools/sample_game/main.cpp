// Writes the sample game into a folder (made when missing):
//     zq_sample_game [--endless-runner] <folder>
// --endless-runner leaves out the gap of the runner world's ground (see ZQSampleGame.h).
#include <cstdio>
#include <cstring>
#include <exception>

#include "schema/ZQSchemaClasses.h"
#include "tools/sample_game/ZQSampleGame.h"

int main(int argc, char** argv) {
    ZQSampleGameOptions options;
    const char* folder = nullptr;
    bool understood = true;
    for (int at = 1; at < argc; ++at) {
        if (std::strcmp(argv[at], "--endless-runner") == 0) options.endlessRunner = true;
        else if (!folder && argv[at][0] != '-') folder = argv[at];
        else understood = false;
    }
    if (!folder || !understood) {
        std::fprintf(stderr, "usage: %s [--endless-runner] <folder>\n", argv[0]);
        return 2;
    }
    try {
        zqInstallSchemaClasses();
        zqWriteSampleGame(folder, options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zq_sample_game: %s\n", error.what());
        return 1;
    }
    return 0;
}
