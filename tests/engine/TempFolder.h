#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace zqtest {

// A fresh folder under /tmp, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/zq-engine-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        _path = made ? made : "";
    }
    ~TempFolder() {
        if (!_path.empty()) std::system(("rm -rf '" + _path + "'").c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
        return file(name);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string _path;
};

}  // namespace zqtest
