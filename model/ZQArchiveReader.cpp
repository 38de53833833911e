/*
 * Wraps a zip adapter that has one current position and keeps the name of the entry opened there
 * in openEntryName. locate, firstEntry and nextEntry move the position, open the entry and only
 * then record its name, so an empty name means that no entry is on record as open. readFile builds
 * on locate, reads the content and closes the entry again. Failing zip codes from these steps go
 * through throwError, which turns them into exceptions.
 */
#include "model/ZQArchiveReader.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace {

// Zip archives mark a directory entry by a trailing slash in its name.
bool isFolder(const std::string& name) {
    return !name.empty() && name.back() == '/';
}

}  // namespace

ZQArchiveReader::ZQArchiveReader(const std::string& path) {
    openArchive(path);
}

ZQArchiveReader::ZQArchiveReader(const std::string& path, ZQZipLibraryLoader loader) : zip(loader) {
    openArchive(path);
}

void ZQArchiveReader::openArchive(const std::string& path) {
    if (zip.open(path) != ZQZipAdapter::kOk) {
        // errno is saved at once, since later calls may overwrite it.
        const int error = errno;
        const std::string& why = zip.libraryError();
        throw std::system_error(error, std::generic_category(),
                                why.empty() ? "Unable to open the archive" : "Unable to open the archive: " + why);
    }
}

ZQArchiveReader::~ZQArchiveReader() {
    // The entry has to be closed while the archive it belongs to is still open.
    closeOpenEntry();
    zip.close();
}

void ZQArchiveReader::closeOpenEntry() {
    // An entry opened by calling openCurrent directly is not on record, so it is not closed here.
    // The result of the close is ignored; readFile closes for itself where that result matters.
    if (!openEntryName.empty()) {
        zip.closeCurrentFile();
        openEntryName.clear();
    }
}

std::string ZQArchiveReader::currentEntryName() {
    std::string name;
    if (zip.getCurrentFileName(name) != ZQZipAdapter::kOk) {
        return {};
    }
    return name;
}

void ZQArchiveReader::openCurrent(const std::string& password) {
    const int result = password.empty() ? zip.openCurrentFile()
                                        : zip.openCurrentFilePassword(password);
    if (result != ZQZipAdapter::kOk) {
        throwError(result, "Unable to open a file:");
    }
}

bool ZQArchiveReader::locate(const std::string& name, const std::string& password) {
    // An entry already open under this name is kept as it is, and the password is not looked at.
    if (!openEntryName.empty() && openEntryName == name) {
        return true;
    }
    closeOpenEntry();
    const int result = zip.locateFile(name);
    if (result == ZQZipAdapter::kEndOfList) {
        return false;
    }
    if (result != ZQZipAdapter::kOk) {
        throwError(result, "Unable to locate the file:");
    }
    openCurrent(password);
    // Recorded only after openCurrent has succeeded: if that throws, the name stays empty and
    // nothing tries to close an entry that never opened.
    openEntryName = name;
    return true;
}

std::string ZQArchiveReader::firstEntry(const std::string& password) {
    const int result = zip.goToFirstFile();
    if (result != ZQZipAdapter::kOk) {
        throwError(result, "Unable to locate the first file:");
    }
    const std::string name = currentEntryName();
    if (isFolder(name)) {
        // An archive that holds only folders therefore ends with "" and not with an error.
        return nextEntry(password);
    }
    openCurrent(password);
    openEntryName = name;
    return name;
}

std::string ZQArchiveReader::nextEntry(const std::string& password) {
    std::string name;
    // With "a/" followed by "a/b.txt", the loop passes over the first name and opens the second.
    do {
        const int result = zip.goToNextFile();
        if (result == ZQZipAdapter::kEndOfList) {
            return {};
        }
        if (result != ZQZipAdapter::kOk) {
            throwError(result, "Unable to locate the next file:");
        }
        name = currentEntryName();
    } while (isFolder(name));
    openCurrent(password);
    openEntryName = name;
    return name;
}

bool ZQArchiveReader::readFile(const std::string& name, std::unique_ptr<unsigned char[]>& data,
                               std::int32_t& length, const std::string& password, std::size_t limit) {
    // Cleared first, so a missing entry or an exception never leaves the caller with old data.
    data.reset();
    length = 0;
    if (!locate(name, password)) {
        return false;
    }

    // The recorded size is known before reading: one buffer of that size, filled in one pass.
    // A failure closes the entry, so that a later read starts again from its beginning.
    const bool encrypted = zip.isCurrentFileEncrypted();
    // Always leaves by an exception, so the code after a call to it does not run. inContent is
    // false for faults found before any content is read, which keeps them from being reported as a
    // possible wrong key.
    const auto fail = [&](int code, bool inContent) {
        data.reset();
        length = 0;
        closeOpenEntry();
        throwError(code, "Unable to read the file:", inContent && encrypted);
    };
    std::uint64_t size = 0;
    const int sizeResult = zip.getCurrentFileSize(size);
    if (sizeResult != ZQZipAdapter::kOk) {
        fail(sizeResult, false);
    }
    // The limit also has to stay within the range of std::int32_t, because length is cast to that
    // type at the end.
    if (size > limit) {
        fail(kEntryTooLarge, false);
    }
    // An empty entry gets no buffer and skips the loop, but is still closed and checked below.
    std::unique_ptr<unsigned char[]> buffer(size > 0 ? new unsigned char[size] : nullptr);
    std::uint64_t filled = 0;
    // A read may return less than was asked: 100 bytes can arrive as 60 and then 40. If 0 follows
    // the 60, the entry is reported as a bad archive.
    while (filled < size) {
        const int n = zip.readCurrentFile(buffer.get() + filled, static_cast<unsigned>(size - filled));
        if (n <= 0) {
            // An end before the recorded size means the entry is shorter than it claims.
            fail(n < 0 ? n : ZQZipAdapter::kBadArchive, true);
        }
        filled += static_cast<std::uint64_t>(n);
    }

    // Closing confirms the end of the entry and checks its CRC or authentication code.
    const int closeResult = zip.closeCurrentFile();
    // Cleared before the result is examined, so that fail does not close the same entry a second
    // time.
    openEntryName.clear();
    if (closeResult != ZQZipAdapter::kOk) {
        fail(closeResult, true);
    }
    // The buffer is handed over only after the closing check, so content that fails it never
    // reaches the caller.
    data = std::move(buffer);
    length = static_cast<std::int32_t>(size);
    return true;
}

void ZQArchiveReader::throwError(std::int32_t code, const std::string& prefix, bool encryptedContent) {
    switch (code) {
    case ZQZipAdapter::kBadPassword:
        throw ZQArchiveError(code, prefix + " Error P17", encryptedContent);
    case ZQZipAdapter::kBadArchive:
    case ZQZipAdapter::kStreamError:
    case ZQZipAdapter::kDataError:
    case ZQZipAdapter::kMemoryError:
    case ZQZipAdapter::kBufferError:
        throw ZQArchiveError(code, prefix + " Bad archive", encryptedContent);
    case ZQZipAdapter::kParamError:
        throw ZQArchiveError(code, prefix + " Invalid parameter", encryptedContent);
    case kEntryTooLarge:
        throw ZQArchiveError(code, prefix + " Entry too large", encryptedContent);
    // This case throws no ZQArchiveError, so a handler for that type alone misses it, and the
    // encryptedContent flag is not passed on.
    case ZQZipAdapter::kSystemError:
        throw std::system_error(errno, std::generic_category(), prefix);
    default:
        throw ZQArchiveError(code, prefix + " Unknown error", encryptedContent);
    }
}
