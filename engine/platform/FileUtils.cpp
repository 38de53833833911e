#include "engine/platform/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace cocos2d {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string workingFolder() {
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    return cwd ? std::string(cwd.get()) : std::string(".");
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    std::string path = isAbsolutePath(filename) ? filename : workingFolder() + "/" + filename;
    return isRegularFile(path) ? path : std::string();
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<uint8_t> bytes;
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return bytes;
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    if (std::ferror(file.get())) bytes.clear();
    return bytes;
}

unsigned char* FileUtils::getFileData(const std::string& filename, const char* /*mode*/, ssize_t* size) const {
    if (size) *size = 0;
    std::vector<uint8_t> bytes = getDataFromFile(filename);
    if (bytes.empty()) return nullptr;
    auto* buffer = static_cast<unsigned char*>(std::malloc(bytes.size()));
    if (!buffer) return nullptr;
    std::memcpy(buffer, bytes.data(), bytes.size());
    if (size) *size = static_cast<ssize_t>(bytes.size());
    return buffer;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<uint8_t> bytes = getDataFromFile(filename);
    return std::string(bytes.begin(), bytes.end());
}

bool FileUtils::removeFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    return !path.empty() && std::remove(path.c_str()) == 0;
}

}  // namespace cocos2d
