/*
 * Builds zip packages through libzip or an outside tool, and alters finished ones byte by byte.
 * Queued entries stay in memory until write hands them all to libzip in one pass, while the two
 * tool methods start a child process inside the folder to pack. Both patch methods take the same
 * path: read the whole package, find the entry through its central directory, overwrite bytes
 * without moving an offset, and write everything back. They therefore need a package that is
 * already complete on disk.
 */
#include "tests/support/ZQZipWriter.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include <zip.h>

namespace {

// Runs a tool in a folder, its output discarded (the command line holds a password).
void runTool(const std::string& folder, std::vector<std::string> arguments) {
    // The pointers borrow the storage of the strings in arguments, so that vector must not change
    // before execvp has run. The null pointer added at the end is how execvp finds the end of the
    // list.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("cannot start " + arguments[0]);
    }
    // The child leaves only through execvp or _exit. A throw or return here would run the caller's
    // code a second time, and exit would flush stdio buffers copied from the parent.
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull < 0 || dup2(devNull, STDOUT_FILENO) < 0 || dup2(devNull, STDERR_FILENO) < 0 ||
            chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // A child killed by a signal has no exit code, so WIFEXITED is tested before WEXITSTATUS. The
    // codes 126 and 127 from the child end up here like any failure of the tool itself.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(arguments[0] + " failed (is it installed? tools/setup.sh)");
    }
}

std::vector<unsigned char> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads from the highest byte down, shifting as it goes: 50 4b 01 02 becomes 0x02014b50. A width
// above 4 would push bytes out of the 32-bit result.
std::uint32_t little(const std::vector<unsigned char>& bytes, std::size_t at, int width) {
    if (at + static_cast<std::size_t>(width) > bytes.size()) {
        throw std::runtime_error("truncated zip structure");
    }
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// The reverse of little. Bits that do not fit the width are dropped: 0x12345 with width 2 is
// stored as 45 23.
void putLittle(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<unsigned char>(value >> (8 * i));
    }
}

void writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot rewrite " + path);
    }
}

// An entry's headers and stored bytes, found through the central directory (no zip64
// records: the writer's packages are small).
struct EntryLayout {
    // The first three are offsets from the start of the package, and storedSize is the length
    // after compression and encryption.
    std::size_t centralHeader;
    std::size_t localHeader;
    std::size_t data;
    std::size_t storedSize;
};

EntryLayout findEntry(const std::vector<unsigned char>& zip, const std::string& entry) {
    constexpr std::uint32_t kEndSignature = 0x06054b50;
    constexpr std::uint32_t kCentralSignature = 0x02014b50;
    constexpr std::size_t kEndRecordLength = 22;
    if (zip.size() < kEndRecordLength) {
        throw std::runtime_error("not a zip archive");
    }
    // A comment of unknown length may follow the end record, so the search runs backward from the
    // last place where its 22 fixed bytes fit. Zero is tested before the decrement because the
    // offset is unsigned and would wrap.
    std::size_t end = zip.size() - kEndRecordLength;
    while (little(zip, end, 4) != kEndSignature) {
        if (end == 0) {
            throw std::runtime_error("no end of central directory");
        }
        --end;
    }
    const std::uint32_t count = little(zip, end + 10, 2);
    std::size_t at = little(zip, end + 16, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (little(zip, at, 4) != kCentralSignature) {
            throw std::runtime_error("bad central directory");
        }
        const std::size_t nameLength = little(zip, at + 28, 2);
        const std::size_t extraLength = little(zip, at + 30, 2);
        const std::size_t commentLength = little(zip, at + 32, 2);
        const auto name = zip.begin() + static_cast<std::ptrdiff_t>(at + 46);
        if (std::string(name, name + static_cast<std::ptrdiff_t>(nameLength)) == entry) {
            const std::size_t local = little(zip, at + 42, 4);
            // The local header has its own name and extra lengths, and its extra field may differ
            // from the central one, so the data offset is worked out from the local values. With a
            // local header at 0, a 5-byte name and no extra field, the data starts at 35.
            const std::size_t data =
                local + 30 + little(zip, local + 26, 2) + little(zip, local + 28, 2);
            return {at, local, data, little(zip, at + 20, 4)};
        }
        // Each central header is 46 fixed bytes followed by name, extra field and comment; leaving
        // one of them out would land the next signature check in the wrong place.
        at += 46 + nameLength + extraLength + commentLength;
    }
    throw std::runtime_error("no entry " + entry);
}

}  // namespace

ZQZipWriter::ZQZipWriter(ZQZipEncryption encryption, std::string password)
    : encryption(encryption), password(std::move(password)) {}

void ZQZipWriter::addFile(const std::string& name, std::vector<unsigned char> bytes,
                          ZQZipCompression compression) {
    entries.push_back({name, std::move(bytes), compression, false});
}

void ZQZipWriter::addFolder(const std::string& name) {
    entries.push_back({name, {}, ZQZipCompression::Store, true});
}

void ZQZipWriter::write(const std::string& path) const {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("cannot create " + path);
    }
    // The message is copied before zip_discard because the text from zip_strerror belongs to the
    // archive. The lambda always throws, so code after a call to it does not run.
    const auto fail = [&](const std::string& what) {
        const std::string message = what + ": " + zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error(message);
    };
    const zip_uint16_t method = encryption == ZQZipEncryption::Pkware   ? ZIP_EM_TRAD_PKWARE
                                : encryption == ZQZipEncryption::Aes256 ? ZIP_EM_AES_256
                                                                        : ZIP_EM_NONE;
    for (const Entry& entry : entries) {
        if (entry.folder) {
            // zip_dir_add appends the final slash itself, so "maps/" is passed as "maps".
            const std::string bare = entry.name.substr(0, entry.name.size() - 1);
            if (zip_dir_add(archive, bare.c_str(), ZIP_FL_ENC_RAW) < 0) {
                fail("cannot add folder " + entry.name);
            }
            continue;
        }
        // The last argument, 0, leaves ownership of the bytes with the entry. libzip reads them
        // only in zip_close, so entries must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW) : -1;
        // The archive takes over the source only when the add succeeds; after a failure it still
        // has to be freed here.
        if (index < 0) {
            zip_source_free(source);
            fail("cannot add " + entry.name);
        }
        const auto i = static_cast<zip_uint64_t>(index);
        const zip_int32_t compression =
            entry.compression == ZQZipCompression::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (zip_set_file_compression(archive, i, compression, 0) != 0 ||
            (method != ZIP_EM_NONE &&
             zip_file_set_encryption(archive, i, method, password.c_str()) != 0)) {
            fail("cannot set up " + entry.name);
        }
    }
    // A failed zip_close leaves the archive open, which is why fail can still read its error and
    // discard it.
    if (zip_close(archive) != 0) {
        fail("cannot write " + path);
    }
}

void ZQZipWriter::zipFolderWithInfoZip(const std::string& folder, const std::string& package,
                                       const std::string& password, bool zip64) {
    std::vector<std::string> arguments = {"zip", "-q", "-r", "-X", "-P", password};
    if (zip64) {
        arguments.push_back("-fz");
    }
    arguments.push_back(package);
    arguments.push_back(".");
    runTool(folder, arguments);
}

void ZQZipWriter::zipFolderWith7Zip(const std::string& folder, const std::string& package,
                                    const std::string& password) {
    // The password is joined to -p as one argument. No shell is involved, so spaces or quotes in
    // it need no escaping.
    runTool(folder, {"7z", "a", "-tzip", "-mem=AES256", "-p" + password, "-bso0", "-bsp0",
                     package, "."});
}

void ZQZipWriter::patchStoredData(const std::string& package, const std::string& entry,
                                  const std::function<void(std::vector<unsigned char>&)>& change) {
    std::vector<unsigned char> zip = readWholeFile(package);
    const EntryLayout layout = findEntry(zip, entry);
    if (layout.data + layout.storedSize > zip.size()) {
        throw std::runtime_error("entry " + entry + " runs past the end");
    }
    const auto first = zip.begin() + static_cast<std::ptrdiff_t>(layout.data);
    std::vector<unsigned char> stored(first, first + static_cast<std::ptrdiff_t>(layout.storedSize));
    change(stored);
    // Another length would shift every later header away from its recorded offset. As zip is never
    // resized, first is still valid for the copy back.
    if (stored.size() != layout.storedSize) {
        throw std::runtime_error("a patch must keep the entry's length");
    }
    std::copy(stored.begin(), stored.end(), first);
    writeWholeFile(package, zip);
}

void ZQZipWriter::patchHeader(const std::string& package, const std::string& entry,
                              HeaderField field, std::uint32_t value) {
    std::vector<unsigned char> zip = readWholeFile(package);
    const EntryLayout layout = findEntry(zip, entry);
    // Offsets in the central and the local header, and the field's width.
    struct Place {
        std::size_t central, local;
        int width;
    };
    // The central header has one more 2-byte field near its start, so each of these fields lies
    // two bytes later there than in the local header.
    const Place place = field == HeaderField::Flags              ? Place{8, 6, 2}
                        : field == HeaderField::CompressedSize   ? Place{20, 18, 4}
                                                                 : Place{24, 22, 4};
    const std::size_t central = place.central, local = place.local;
    const int width = place.width;
    // After CompressedSize is changed, findEntry reports the new value as storedSize, so a later
    // patchStoredData on that entry works with the altered length.
    putLittle(zip, layout.centralHeader + central, value, width);
    putLittle(zip, layout.localHeader + local, value, width);
    writeWholeFile(package, zip);
}
