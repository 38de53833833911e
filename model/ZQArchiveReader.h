#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/ZQLimits.h"
#include "model/ZQZipAdapter.h"

// The runtime errors of the package reader, carrying the zip result code behind their
// message, so that the loader can tell the likely cause (a wrong key, a damaged package).
class ZQArchiveError : public std::runtime_error {
public:
    ZQArchiveError(std::int32_t code, const std::string& message, bool encryptedContent = false)
        : std::runtime_error(message), m_code(code), m_encryptedContent(encryptedContent) {}
    std::int32_t code() const { return m_code; }
    // The fault was found in the content of a protected entry, after its password check: a
    // wrong password passes that one-byte check now and then (traditional PKWARE) and then
    // turns the content to noise, so such a fault is damage or another key alike.
    bool encryptedContent() const { return m_encryptedContent; }

private:
    std::int32_t m_code;
    bool m_encryptedContent;
};

// Read-only access to the game package "data/data.pkg": locate an entry by name, walk the
// entries in archive order (folders skipped), and read one entry whole, with or without the
// password of protected entries. An empty password opens an entry without one. Names are
// compared byte for byte, case included.
//
// Every failure is raised as an exception and nothing is logged: ZQArchiveError (a
// std::runtime_error) with a prefix naming the operation and a suffix naming the zip result,
// or std::system_error when the system failed.
class ZQArchiveReader {
public:
    // Opens the archive; throws std::system_error "Unable to open the archive" when it cannot
    // (with the reason when the zip libraries do not load).
    explicit ZQArchiveReader(const std::string& path);
    // The same, with the zip libraries from this loader.
    ZQArchiveReader(const std::string& path, ZQZipLibraryLoader loader);
    virtual ~ZQArchiveReader();
    ZQArchiveReader(const ZQArchiveReader&) = delete;
    ZQArchiveReader& operator=(const ZQArchiveReader&) = delete;

    // Name of the entry at the current position, open or not.
    std::string currentEntryName();
    // Opens the entry at the current position; does not change openEntryName.
    void openCurrent(const std::string& password);
    // Positions on the named entry and opens it; false (and nothing open) when it is missing.
    bool locate(const std::string& name, const std::string& password);
    // First / next entry that is not a folder, opened; next gives "" after the last one.
    std::string firstEntry(const std::string& password);
    std::string nextEntry(const std::string& password);
    // Reads the named entry whole into one buffer; false when there is no such entry. An
    // empty entry gives true with data empty and length 0. The entry is closed afterwards,
    // also when reading fails. An entry larger than `limit` bytes is refused before
    // anything is allocated: "Unable to read the file: Entry too large".
    bool readFile(const std::string& name, std::unique_ptr<unsigned char[]>& data,
                  std::int32_t& length, const std::string& password,
                  std::size_t limit = zq::limits::kMaxDataFileBytes);

    // The result code of an entry beyond the caller's size limit.
    static constexpr std::int32_t kEntryTooLarge = -1000;

    // Raises the error of a zip result code; never returns.
    [[noreturn]] static void throwError(std::int32_t code, const std::string& prefix, bool encryptedContent = false);

private:
    void openArchive(const std::string& path);
    void closeOpenEntry();

    ZQZipAdapter zip;
    std::string openEntryName;
};
