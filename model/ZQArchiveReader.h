#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/ZQZipAdapter.h"

// Read-only access to the game package "data/data.pkg": locate an entry by name, walk the
// entries in archive order (folders skipped), and read one entry whole, with or without the
// password of protected entries. An empty password opens an entry without one. Names are
// compared byte for byte, case included.
//
// Every failure is raised as an exception and nothing is logged: std::runtime_error with a
// prefix naming the operation and a suffix naming the zip result, or std::system_error when
// the system failed.
class ZQArchiveReader {
public:
    // Opens the archive; throws std::system_error "Unable to open the archive" when it cannot.
    explicit ZQArchiveReader(const std::string& path);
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
    // also when reading fails.
    bool readFile(const std::string& name, std::unique_ptr<unsigned char[]>& data,
                  std::int32_t& length, const std::string& password);

    // Raises the error of a zip result code; never returns.
    [[noreturn]] static void throwError(std::int32_t code, const std::string& prefix);

private:
    void closeOpenEntry();

    ZQZipAdapter zip;
    std::string openEntryName;
};
