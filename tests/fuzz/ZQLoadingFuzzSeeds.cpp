/*
 * Writes chosen files of the sample game into a folder, one seed per file, picking them by a
 * marker in the name.
 */
#include "tests/fuzz/ZQLoadingFuzzSeeds.h"

#include <fstream>
#include <string>

#include "tests/fuzz/ZQFuzzGame.h"

namespace {

void writePassFiles(const std::filesystem::path& folder, const std::string& marker) {
    for (const ZQGameWriter::File& file : zqFuzzGame()) {
        if (file.name.find(marker) == std::string::npos) continue;
        // An older seed of the same name is replaced, and binary mode keeps the bytes unchanged.
        std::ofstream out(folder / file.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    }
}

}  // namespace

void attributesSeeds(const std::filesystem::path& folder) { writePassFiles(folder, ".attributes."); }

void connectionsSeeds(const std::filesystem::path& folder) { writePassFiles(folder, ".connections."); }
