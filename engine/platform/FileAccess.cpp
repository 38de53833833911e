#include "engine/platform/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

FileReadStatus report(FileReadStatus status, const std::string& path, std::size_t limit) {
    switch (status) {
        case FileReadStatus::kNotRegular:
            zqLog("[FileUtils] not a regular file, not read: %s", path.c_str());
            break;
        case FileReadStatus::kTooLarge:
            zqLog("[FileUtils] larger than %zu bytes, not read: %s", limit, path.c_str());
            break;
        case FileReadStatus::kFailed:
            zqLog("[FileUtils] cannot read (%s): %s", std::strerror(errno), path.c_str());
            break;
        default:
            break;
    }
    return status;
}

FileReadStatus openChecked(const OpenFile& file, std::size_t limit, struct stat& st) {
    if (file.fd() < 0) return errno == ENOENT || errno == ENOTDIR ? FileReadStatus::kMissing : FileReadStatus::kFailed;
    if (::fstat(file.fd(), &st) != 0) return FileReadStatus::kFailed;
    if (!S_ISREG(st.st_mode)) return FileReadStatus::kNotRegular;
    if (static_cast<std::uint64_t>(st.st_size) > limit) return FileReadStatus::kTooLarge;
    return FileReadStatus::kRead;
}

}  // namespace

FileReadStatus checkRegularFile(const std::string& path, std::size_t limit) {
    if (path.empty()) return FileReadStatus::kMissing;
    OpenFile file(path);
    struct stat st;
    return report(openChecked(file, limit, st), path, limit);
}

FileReadStatus readRegularFile(const std::string& path, std::vector<uint8_t>& bytes, std::size_t limit) {
    bytes.clear();
    if (path.empty()) return FileReadStatus::kMissing;
    OpenFile file(path);
    struct stat st;
    const FileReadStatus opened = openChecked(file, limit, st);
    if (opened != FileReadStatus::kRead) return report(opened, path, limit);
    // The size may change while the file is read: read to its end, never past the limit.
    bytes.resize(static_cast<std::size_t>(st.st_size));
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
        filled += static_cast<std::size_t>(n);
    }
    if (filled > limit) {
        bytes.clear();
        return report(FileReadStatus::kTooLarge, path, limit);
    }
    bytes.resize(filled);
    return FileReadStatus::kRead;
}

const char* describeFileReadStatus(FileReadStatus status) {
    switch (status) {
        case FileReadStatus::kRead: return "read";
        case FileReadStatus::kMissing: return "missing";
        case FileReadStatus::kNotRegular: return "not a regular file";
        case FileReadStatus::kTooLarge: return "too large";
        case FileReadStatus::kFailed: return "unreadable";
    }
    return "unreadable";
}

}  // namespace cocos2d
