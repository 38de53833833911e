#include "engine/platform/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/ZQLog.h"

namespace cocos2d {

namespace {

// A descriptor closed at the end of its scope.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        // Non-blocking, so that opening a pipe returns at once; the check below refuses it.
        : _fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {}
    ~OpenFile() {
        if (_fd >= 0) ::close(_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return _fd; }

private:
    int _fd;
};

// Whether a path may be read, by its letters (see checkGameFileName), and what to open: a
// relative name in its normal form, an absolute path as it is.
bool nameToOpen(const std::string& path, std::string& opened) {
    if (path.empty() || path.front() == '/') {
        opened = path;
        return true;
    }
    opened = nameWithinFolder(path);
    return !opened.empty();
}

// The first folder on the way to `opened` that is none (a file, a pipe, a link to one), as
// the system found when it answered "not a directory"; empty when there is none any more.
std::string notAFolderOnTheWay(const std::string& opened) {
    for (std::size_t slash = opened.find('/', 1); slash != std::string::npos; slash = opened.find('/', slash + 1)) {
        const std::string folder = opened.substr(0, slash);
        struct stat st;
        if (::stat(folder.c_str(), &st) != 0) return {};
        if (!S_ISDIR(st.st_mode)) return folder;
    }
    return {};
}

// Why the system would not give the file at `path`, from the error it answered: its own
// words, except that a folder on the way that is none is named, since the system's "Not a
// directory" reads as if the file itself were meant to be a folder.
std::string causeOfFailure(int error, const std::string& path) {
    std::string opened;
    if (error == ENOTDIR && nameToOpen(path, opened)) {
        const std::string notAFolder = notAFolderOnTheWay(opened);
        if (!notAFolder.empty()) return notAFolder + " is not a folder";
    }
    return std::strerror(error);
}

FileReadStatus report(FileReadStatus status, const std::string& path, std::size_t limit, bool headRead = false) {
    switch (status) {
        case FileReadStatus::kNotRegular:
            zqLog("[FileUtils] not a regular file, not read: %s", path.c_str());
            break;
        case FileReadStatus::kTooLarge:
            if (headRead)
                zqLog("[FileUtils] larger than %zu bytes, only that much read: %s", limit, path.c_str());
            else
                zqLog("[FileUtils] larger than %zu bytes, not read: %s", limit, path.c_str());
            break;
        case FileReadStatus::kFailed:
            zqLog("[FileUtils] cannot read (%s): %s", causeOfFailure(errno, path).c_str(), path.c_str());
            break;
        case FileReadStatus::kOutsideGameFolder:
            zqLog("[FileUtils] leads outside the game folder, not read: %s", path.c_str());
            break;
        default:
            break;
    }
    return status;
}

ZQWorkCount& bytesReadCount() {
    static ZQWorkCount bytes;
    return bytes;
}

// As nameToOpen, a refusal logged.
bool judgedName(const std::string& path, std::string& opened) {
    if (nameToOpen(path, opened)) return true;
    report(FileReadStatus::kOutsideGameFolder, path, 0);
    return false;
}

// The type is looked at by name before the file is opened: opening a device may act on it,
// and a pipe is never opened at all. The opened file is checked again (it may have been
// replaced in between). Only "no such entry" is missing: every other error of the look (a
// link loop, a folder on the way that may not be searched or that is no folder) says that
// something is there that cannot be had, and errno keeps its reason.
FileReadStatus typeBeforeOpening(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? FileReadStatus::kMissing : FileReadStatus::kFailed;
    return S_ISREG(st.st_mode) ? FileReadStatus::kRead : FileReadStatus::kNotRegular;
}

FileReadStatus openChecked(const OpenFile& file, std::size_t limit, struct stat& st) {
    if (file.fd() < 0) return errno == ENOENT ? FileReadStatus::kMissing : FileReadStatus::kFailed;
    if (::fstat(file.fd(), &st) != 0) return FileReadStatus::kFailed;
    if (!S_ISREG(st.st_mode)) return FileReadStatus::kNotRegular;
    if (static_cast<std::uint64_t>(st.st_size) > limit) return FileReadStatus::kTooLarge;
    return FileReadStatus::kRead;
}

// Reads the whole file, or with keepHead the first `limit` bytes of a larger one (answered
// kTooLarge all the same).
FileReadStatus readWithin(const std::string& path, std::vector<uint8_t>& bytes, std::size_t limit, bool keepHead) {
    bytes.clear();
    if (path.empty()) return FileReadStatus::kMissing;
    std::string name;
    if (!judgedName(path, name)) return FileReadStatus::kOutsideGameFolder;
    const FileReadStatus type = typeBeforeOpening(name);
    if (type != FileReadStatus::kRead) return report(type, path, limit);
    OpenFile file(name);
    struct stat st;
    const FileReadStatus opened = openChecked(file, limit, st);
    if (opened != FileReadStatus::kRead && !(keepHead && opened == FileReadStatus::kTooLarge))
        return report(opened, path, limit);
    // The size may change while the file is read: read to its end, never past the limit.
    // One byte beyond the size leaves room to see the end without growing the buffer: a
    // file read whole is copied once, into a buffer made once.
    bytes.resize(std::min(static_cast<std::size_t>(st.st_size), limit) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit) break;
            bytes.resize(std::min(bytes.size() + 65536, limit + 1));
        }
        const ssize_t n = ::read(file.fd(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytes.clear();
            return report(FileReadStatus::kFailed, path, limit);
        }
        if (n == 0) break;
        bytesReadCount().add(static_cast<std::uint64_t>(n));
        filled += static_cast<std::size_t>(n);
    }
    if (filled > limit) {
        if (keepHead) {
            bytes.resize(limit);
        } else {
            bytes.clear();
        }
        return report(FileReadStatus::kTooLarge, path, limit, keepHead);
    }
    bytes.resize(filled);
    return FileReadStatus::kRead;
}

}  // namespace

std::string nameWithinFolder(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return {};
    // Normal form keeps a ".." only where it climbs above the start, and then first.
    const std::filesystem::path normal = std::filesystem::path(name).lexically_normal();
    if (normal.empty() || *normal.begin() == "..") return {};
    return normal.string();
}

FileReadStatus checkGameFileName(const std::string& path) {
    std::string name;
    return judgedName(path, name) ? FileReadStatus::kRead : FileReadStatus::kOutsideGameFolder;
}

FileReadStatus checkRegularFile(const std::string& path, std::size_t limit) {
    if (path.empty()) return FileReadStatus::kMissing;
    std::string name;
    if (!judgedName(path, name)) return FileReadStatus::kOutsideGameFolder;
    const FileReadStatus type = typeBeforeOpening(name);
    if (type != FileReadStatus::kRead) return report(type, path, limit);
    OpenFile file(name);
    struct stat st;
    return report(openChecked(file, limit, st), path, limit);
}

FileReadStatus lookAtFile(const std::string& path) {
    if (path.empty()) return FileReadStatus::kMissing;
    std::string name;
    if (!nameToOpen(path, name)) return FileReadStatus::kOutsideGameFolder;
    return typeBeforeOpening(name);
}

const ZQWorkCount& bytesReadFromFiles() { return bytesReadCount(); }

FileReadStatus readRegularFile(const std::string& path, std::vector<uint8_t>& bytes, std::size_t limit) {
    return readWithin(path, bytes, limit, false);
}

FileReadStatus readRegularFileHead(const std::string& path, std::vector<uint8_t>& bytes, std::size_t limit) {
    return readWithin(path, bytes, limit, true);
}

const char* describeFileReadStatus(FileReadStatus status) {
    switch (status) {
        case FileReadStatus::kRead: return "read";
        case FileReadStatus::kMissing: return "missing";
        case FileReadStatus::kNotRegular: return "not a regular file";
        case FileReadStatus::kTooLarge: return "too large";
        case FileReadStatus::kFailed: return "unreadable";
        case FileReadStatus::kOutsideGameFolder: return "outside the game folder";
    }
    return "unreadable";
}

std::string explainFileReadStatus(FileReadStatus status, const std::string& path) {
    switch (status) {
        case FileReadStatus::kRead: return "was read";
        case FileReadStatus::kMissing: return "is missing";
        case FileReadStatus::kNotRegular:
            return "is not a regular file (a folder, a pipe or a device stands in its place)";
        case FileReadStatus::kTooLarge: return "is larger than the player reads";
        case FileReadStatus::kOutsideGameFolder:
            return "is refused: its name leads outside the game folder";
        case FileReadStatus::kFailed: break;
    }
    // The reason is asked of the system again rather than kept from the failed read, which
    // may have been on another thread.
    const std::string opened = path.empty() || path.front() == '/' ? path : nameWithinFolder(path);
    errno = 0;
    const OpenFile file(opened);
    if (file.fd() < 0 && errno != 0) return "cannot be read: " + causeOfFailure(errno, path);
    return "cannot be read: the system failed to read it";
}

}  // namespace cocos2d
