// Writes the sample game into a folder (made when missing): zq_sample_game <folder>.
#include <cstdio>
#include <exception>

#include "schema/ZQSchemaClasses.h"
#include "tools/sample_game/ZQSampleGame.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    try {
        zqInstallSchemaClasses();
        zqWriteSampleGame(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zq_sample_game: %s\n", error.what());
        return 1;
    }
    return 0;
}
