// Makes a game package for this player from a data folder:
//     zq_make_package <data folder> <package file>
// Every file under the folder becomes an entry (named relative to the folder), protected
// with WinZip AES-256 and the package password derived from the package key in force
// (the build's key setting, or ZQ_PACKAGE_KEY in the environment). The key and the
// password are never printed.
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "model/ZQPackagePassword.h"

namespace fs = std::filesystem;

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "zq_make_package: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data folder> <package file>\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code error;
    if (!fs::is_directory(folder, error)) return fail("not a folder: " + folder.string());
    // The package itself may be written into the folder it packs (its usual place is
    // data/data.pkg): an earlier package there is not packed again.
    const fs::path package = fs::weakly_canonical(argv[2], error);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file() && fs::weakly_canonical(entry.path(), error) != package) files.push_back(entry.path());
    if (error) return fail("cannot read " + folder.string() + ": " + error.message());
    if (files.empty()) return fail("no files in " + folder.string());

    const std::string password = packagePassword(packageKey());
    if (password.empty()) return fail("the package key in force is not a valid key");

    int zipError = 0;
    zip_t* archive = zip_open(argv[2], ZIP_CREATE | ZIP_TRUNCATE, &zipError);
    if (!archive) return fail(std::string("cannot create ") + argv[2]);
    for (const fs::path& file : files) {
        const std::string name = fs::relative(file, folder).generic_string();
        zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
        const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            zip_discard(archive);
            return fail("cannot add " + file.string());
        }
        if (zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, password.c_str()) < 0) {
            zip_discard(archive);
            return fail("cannot protect " + name);
        }
    }
    if (zip_close(archive) < 0) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        return fail(std::string("cannot write ") + argv[2] + ": " + reason);
    }
    std::printf("zq_make_package: %zu files packed into %s\n", files.size(), argv[2]);
    return 0;
}
