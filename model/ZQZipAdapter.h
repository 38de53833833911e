#pragma once

#include <cstdint>
#include <string>

struct zip;
struct zip_file;
struct ZQZipLibrary;

// Gives the zip and crypto libraries, or null with the reason (see model/ZQZipLibrary.h).
using ZQZipLibraryLoader = const ZQZipLibrary* (*)(std::string& why);

// The zip calls the package reader drives, over libzip, in the shape of minizip's unzip
// interface: a current position in the entry list, at most one open entry, and integer
// result codes instead of exceptions. Codes that stand for a failed system call leave the
// system's error number in errno.
//
// Integrity: an entry read to its end is checked when it is closed: the CRC-32 for plain
// and traditional PKWARE entries, the authentication code for WinZip AES entries. A wrong
// password is refused when the entry is opened (PKWARE's check byte, AES's verifier).
//
// The libraries are loaded by the first open, not before: when they cannot be, the open
// fails as a system error with errno ELIBACC, and libraryError() tells why.
class ZQZipAdapter {
public:
    static constexpr int kOk = 0;
    static constexpr int kSystemError = -1;     // errno holds the cause
    static constexpr int kStreamError = -2;     // the decompressor's result codes
    static constexpr int kDataError = -3;
    static constexpr int kMemoryError = -4;
    static constexpr int kBufferError = -5;
    static constexpr int kEndOfList = -100;     // no such entry, or past the last one
    static constexpr int kParamError = -102;
    static constexpr int kBadArchive = -103;
    static constexpr int kInternalError = -104;
    static constexpr int kCrcError = -105;      // also a failed AES authentication
    static constexpr int kBadPassword = -106;

    // Longest entry name that locateFile accepts, in bytes.
    static constexpr std::size_t kMaxNameLength = 255;

    ZQZipAdapter();
    // Takes the libraries from this loader instead of the build's.
    explicit ZQZipAdapter(ZQZipLibraryLoader loader);
    ~ZQZipAdapter();
    ZQZipAdapter(const ZQZipAdapter&) = delete;
    ZQZipAdapter& operator=(const ZQZipAdapter&) = delete;

    // Opens the archive read-only and positions on its first entry. On failure errno tells
    // why (EINVAL when the file is not a zip archive, EISDIR or ENODEV when the path names a
    // folder or something else that is not a regular file, which is never opened).
    int open(const std::string& path);
    // Closes the open entry, if any, and the archive.
    int close();
    // Why the libraries could not be loaded; empty while they load (or have not been tried).
    const std::string& libraryError() const { return libraryErrorText; }

    int goToFirstFile();
    int goToNextFile();
    // Positions on the entry of exactly this name (bytes, case included). On kEndOfList the
    // position is unchanged; names longer than kMaxNameLength give kParamError.
    int locateFile(const std::string& name);

    // Name and uncompressed size of the entry at the current position.
    int getCurrentFileName(std::string& name) const;
    int getCurrentFileSize(std::uint64_t& size) const;

    // Whether the open entry is protected by a password (false when none is open).
    bool isCurrentFileEncrypted() const { return file != nullptr && fileEncryption != 0; }

    // Opening an entry closes the one that was open. An empty password opens without one.
    int openCurrentFile();
    int openCurrentFilePassword(const std::string& password);
    // Bytes read (at most length), 0 at the end of the entry, or a negative result code.
    int readCurrentFile(void* buffer, unsigned length);
    // Closes the open entry. When it has been read to its recorded size, first confirms its
    // end and its integrity; the result is then kCrcError on a mismatch.
    int closeCurrentFile();

private:
    int openCurrentWith(const char* password);
    int finishEntry();
    int verifyAesAuthentication() const;
    void discardOpenFile();

    ZQZipLibraryLoader loader;
    const ZQZipLibrary* library = nullptr;
    std::string libraryErrorText;
    zip* archive = nullptr;
    std::uint64_t entryCount = 0;
    std::uint64_t archiveSize = 0;  // bytes of the archive file, the bound of any entry
    std::uint64_t current = 0;

    zip_file* file = nullptr;
    std::uint64_t fileIndex = 0;
    std::string filePassword;
    std::uint64_t fileSize = 0;
    std::uint32_t fileCrc = 0;
    std::uint16_t fileEncryption = 0;
    std::uint64_t delivered = 0;
    bool atEnd = false;
    int endResult = kOk;
};
