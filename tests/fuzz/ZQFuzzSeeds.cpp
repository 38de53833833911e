// Writes the seed corpus of each fuzz target: zq_fuzz_seeds <folder> fills <folder>/<target>.
// The seeds are made by the same writers as the tests' fixtures, so no binary is committed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/ZQPackagePassword.h"
#include "tests/fuzz/ZQLoadingFuzzSeeds.h"
#include "tests/support/ZQKeyListWriter.h"
#include "tests/support/ZQZipWriter.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

const std::vector<std::string> kNames = {"value", "id", "Class Name", "User ID", "Position", "Size"};

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// fuzz_key_list input: one byte giving the "User ID" length, the "User ID", then the file.
void keyListSeeds(const fs::path& folder) {
    const std::string userIds[] = {"12345", "  7abc", "", "abc"};
    int n = 0;
    for (const std::string& userId : userIds) {
        Bytes seed = {static_cast<unsigned char>(userId.size())};
        seed.insert(seed.end(), userId.begin(), userId.end());
        const Bytes keys = ZQKeyListWriter(userId).keysPack(kNames);
        seed.insert(seed.end(), keys.begin(), keys.end());
        writeFile(folder / ("keys" + std::to_string(n++)), seed);
    }
}

void packageSeeds(const fs::path& folder) {
    const std::string password = packagePassword(packageKey());
    const Bytes keys = ZQKeyListWriter("12345").keysPack(kNames);
    const Bytes data(300, 0x81);
    struct Package {
        const char* name;
        ZQZipEncryption encryption;
        ZQZipCompression compression;
    };
    const Package packages[] = {
        {"plain", ZQZipEncryption::None, ZQZipCompression::Deflate},
        {"pkware", ZQZipEncryption::Pkware, ZQZipCompression::Deflate},
        {"pkware-stored", ZQZipEncryption::Pkware, ZQZipCompression::Store},
        {"aes", ZQZipEncryption::Aes256, ZQZipCompression::Deflate},
    };
    for (const Package& p : packages) {
        ZQZipWriter writer(p.encryption, password);
        writer.addFolder("data/");
        writer.addFile("Keys.pack", keys, p.compression);
        writer.addFile("ZQModelFont.0.attributes.pack", data, p.compression);
        writer.addFile("data/ZQModelFont.0.connections.pack", {}, p.compression);
        writer.write((folder / p.name).string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zq_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    // One row per fuzz target that has seeds.
    const std::pair<const char*, std::function<void(const fs::path&)>> targets[] = {
        {"fuzz_key_list", keyListSeeds},
        {"fuzz_package", packageSeeds},
        {"fuzz_attributes", attributesSeeds},
        {"fuzz_connections", connectionsSeeds},
    };
    try {
        for (const auto& [target, write] : targets) {
            const fs::path folder = fs::path(argv[1]) / target;
            fs::create_directories(folder);
            write(folder);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zq_fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
