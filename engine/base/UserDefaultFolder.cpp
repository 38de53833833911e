/*
 * Puts whole files in place by way of a locked temporary sibling. openTemporaryFile makes and
 * locks it, writeAll fills it, and replaceFile or copyFile sync it, rename it over the target and
 * then sync the folder. The lock ties saving to sweeping: removeAbandonedTemporaryFiles unlinks a
 * file only if it gets the lock without waiting, so one still being written stays. Failures come
 * back as false or -1 with the cause in errno, which whyNotWritten turns into words.
 */
#include "engine/base/UserDefaultFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace cocos2d::userdefault {

namespace {

constexpr const char* kTemporaryInfix = ".tmp-";
constexpr const char* kTemporarySuffix = ".tmp-XXXXXX";

}  // namespace

std::string whyNotWritten(const std::string& path, int error) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kFolderInItsPlace;
    return std::strerror(error);
}

// Without a slash, npos + 1 wraps to 0 and the whole string comes back.
std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

bool makeFolders(const std::string& path) {
    // Starting at 1 keeps a leading slash from yielding an empty name: "/a/b" makes "/a" at 2 and
    // "/a/b" at 4, parents first.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than asked, so the next round goes on from here.
        done += static_cast<size_t>(n);
    }
    return true;
}

// Only regular files of the temporary name are looked at, and only the one still under that
// name is removed.
void removeAbandonedTemporaryFiles(const std::string& storePath) {
    // The length of what mkstemp puts in place of the X's: 11 - 5 = 6. Names with a longer or
    // shorter tail are left alone.
    const size_t randomPart = std::strlen(kTemporarySuffix) - std::strlen(kTemporaryInfix);
    forEachNameBeside(storePath, kTemporaryInfix, [randomPart](const std::string& rest, const std::string& file) {
        if (rest.size() != randomPart) return;
        struct stat named;
        if (::lstat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return;
        struct stat opened;
        // A save in progress holds the lock, so LOCK_NB fails and its file is spared. The name is
        // looked up again under the lock because it may by now be gone or lead to another file,
        // which must not be unlinked.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(file.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            ::unlink(file.c_str());
        ::close(fd);
    });
}

// One that a starting player took for abandoned between its making and its locking is gone by
// then: another is made.
int openTemporaryFile(const std::string& storePath, std::string& temporary) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Built anew each round, since mkstemp has overwritten the X's.
        temporary = storePath + kTemporarySuffix;
        const int fd = ::mkstemp(temporary.data());
        if (fd < 0) return -1;
        // A file system without locks: the file is used unlocked.
        if (::flock(fd, LOCK_EX) != 0) return fd;
        struct stat st;
        // A sweep may have locked and unlinked the file before our lock was granted; a link count
        // of 0 shows that.
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// The temporary file lies beside storePath, not path, so both must be on one file system for the
// rename to work.
bool replaceFile(const std::string& storePath, const std::string& path, const std::string& bytes) {
    std::string temporary;
    const int fd = openTemporaryFile(storePath, temporary);
    if (fd < 0) return false;
    // The sync comes before the rename, so that the final name never leads to bytes not yet on
    // disk.
    const bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0 &&
                    ::rename(temporary.c_str(), path.c_str()) == 0;
    // The clean-up calls below can change errno, and the caller needs the first cause.
    const int savedErrno = errno;
    if (!ok) ::unlink(temporary.c_str());
    ::close(fd);
    if (ok) syncFolder(folderOf(path));
    errno = savedErrno;
    return ok;
}

bool copyFile(const std::string& storePath, const std::string& from, const std::string& to) {
    const int source = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (source < 0) return false;
    std::string temporary;
    const int fd = openTemporaryFile(storePath, temporary);
    bool ok = fd >= 0;
    char buffer[64 * 1024];
    while (ok) {
        const ssize_t n = ::read(source, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero is the end of the source; a negative count is a read error and drops the copy.
            ok = n == 0;
            break;
        }
        ok = writeAll(fd, buffer, static_cast<size_t>(n));
    }
    ok = ok && ::fsync(fd) == 0 && ::rename(temporary.c_str(), to.c_str()) == 0;
    const int savedErrno = errno;
    if (fd >= 0) {
        if (!ok) ::unlink(temporary.c_str());
        ::close(fd);
    }
    ::close(source);
    if (ok) syncFolder(folderOf(to));
    errno = savedErrno;
    return ok;
}

}  // namespace cocos2d::userdefault
