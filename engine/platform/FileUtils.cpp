#include "engine/platform/FileUtils.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <memory>

namespace cocos2d {

namespace {

std::string workingFolder() {
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    return cwd ? std::string(cwd.get()) : std::string(".");
}

// Whether `path` is `folder` or lies below it; both lexically normal and absolute.
bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end()) break;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

std::string FileUtils::resolvePath(const std::string& filename) const {
    if (filename.empty() || isAbsolutePath(filename)) return filename;
    const std::string inFolder = nameWithinFolder(filename);
    return inFolder.empty() ? inFolder : workingFolder() + "/" + inFolder;
}

std::string FileUtils::fullPathForFilename(const std::string& filename, FileReadStatus* why) const {
    // The name is judged (and a refusal logged) before it becomes a full path.
    FileReadStatus status = filename.empty() ? FileReadStatus::kMissing : checkGameFileName(filename);
    std::string path;
    if (status == FileReadStatus::kRead) status = lookAtFile(path = resolvePath(filename));
    if (why) *why = status;
    return status == FileReadStatus::kRead ? path : std::string();
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

std::string FileUtils::resolveResourceName(const std::string& referencingFile, const std::string& name) const {
    namespace fs = std::filesystem;
    if (name.empty() || isAbsolutePath(name)) return {};
    const std::string file = resolvePath(referencingFile);
    if (file.empty()) return {};
    const fs::path folder = fs::path(file).lexically_normal().parent_path();
    const fs::path gameFolder = fs::path(workingFolder()).lexically_normal();
    const fs::path root = isWithin(folder, gameFolder) ? gameFolder : folder;
    // The one check, on the name as a path from the root: whole folder names are compared,
    // so "../Game2/x" from "Game" climbs out however alike the names are.
    const std::string inRoot = nameWithinFolder((folder.lexically_relative(root) / name).string());
    return inRoot.empty() ? inRoot : (root / inRoot).string();
}

FileReadStatus FileUtils::readFile(const std::string& filename, std::vector<uint8_t>& bytes, std::size_t limit) const {
    // A relative name is opened as it is, from the working folder: the reader judges it as
    // a name in the game folder.
    return readRegularFile(filename, bytes, limit);
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<uint8_t> bytes;
    readFile(filename, bytes);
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
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

}  // namespace cocos2d
