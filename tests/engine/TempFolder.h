/*
 * Gives a test a private directory whose lifetime is that of one object. The constructor creates
 * it, the helpers turn bare names into paths under it, and the destructor deletes it.
 */
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace zqtest {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zq-engine-XXXXXX";
        // mkdtemp fills in the X's inside pattern's own buffer and returns that buffer, so the
        // name is copied before pattern goes.
        const char* made = ::mkdtemp(pattern.data());
        _path = made ? made : "";
    }
    ~TempFolder() {
        // With an error_code, a failed removal is not thrown out of the destructor.
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    // A copy's destructor would remove the folder the other object still uses.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }
    std::string write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is returned.
        std::ofstream(file(name), std::ios::binary) << bytes;
        return file(name);
    }
    std::string read(const std::string& name) const {
        // A missing file reads as "", just like an empty one.
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names of the entries in the folder that start with `prefix`.
    std::vector<std::string> namesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_path))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) names.push_back(entry.path().filename());
        return names;
    }

private:
    std::string _path;
};

}  // namespace zqtest
