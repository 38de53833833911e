#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class ZQZipEncryption { None, Pkware, Aes256 };
enum class ZQZipCompression { Store, Deflate };

// Writes zip packages for tests: files and folders in the order they are added, every file
// protected with one password (traditional PKWARE or WinZip AES-256) or none. Also makes
// packages with the real tools (Info-ZIP, 7-Zip) and damages entries on purpose.
// Failures throw std::runtime_error; no message carries the password.
class ZQZipWriter {
public:
    ZQZipWriter(ZQZipEncryption encryption, std::string password);

    void addFile(const std::string& name, std::vector<unsigned char> bytes,
                 ZQZipCompression compression = ZQZipCompression::Deflate);
    // A folder entry; its name is given with the final "/".
    void addFolder(const std::string& name);
    void write(const std::string& path) const;

    // Packages made by the real tools from every file and folder under a folder, named
    // relative to it: `zip -r -P` (traditional PKWARE; zip64 forces zip64 records) and
    // `7z a -tzip -mem=AES256 -p` (WinZip AES-256). The package path must be absolute.
    static void zipFolderWithInfoZip(const std::string& folder, const std::string& package,
                                     const std::string& password, bool zip64);
    static void zipFolderWith7Zip(const std::string& folder, const std::string& package,
                                  const std::string& password);

    // Lets change rewrite the bytes an entry has in the package (compressed and encrypted as
    // they are), same length, in place: the way to make a corrupt entry.
    static void patchStoredData(const std::string& package, const std::string& entry,
                                const std::function<void(std::vector<unsigned char>&)>& change);
    // Rewrites a field of an entry's local and central headers: a package that lies.
    enum class HeaderField { Flags, CompressedSize, UncompressedSize };
    static void patchHeader(const std::string& package, const std::string& entry,
                            HeaderField field, std::uint32_t value);

private:
    struct Entry {
        std::string name;
        std::vector<unsigned char> bytes;
        ZQZipCompression compression;
        bool folder;
    };

    ZQZipEncryption encryption;
    std::string password;
    std::vector<Entry> entries;
};
