/*
 * Checks that an archive reader gives back the bytes that were packed, and that damaged, lying or
 * wrongly opened packages end in the right error. Each test has its own temporary folder, where it
 * builds a package with the ZIP writer, Info-ZIP or 7-Zip, sometimes patches its bytes or headers,
 * and opens it by walking the entries or by name. The reader keeps one entry open between calls,
 * so many tests depend on the order of calls. A replaced array allocator records the largest
 * request, which shows whether a false size was believed.
 */
#include "model/ZQArchiveReader.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "model/ZQPackagePassword.h"
#include "tests/engine/TempFolder.h"
#include "tests/support/ZQKeyListWriter.h"
#include "tests/support/ZQZipWriter.h"

namespace fs = std::filesystem;

// The largest array allocation, so that a test can tell that a lying size was refused before
// a buffer of that size was made, not after.
static std::atomic<std::size_t> largestArrayAllocation{0};

// Replaces array new for the whole test program. Vectors and strings with the standard allocator
// use plain operator new and are not counted, so the record follows buffers made with new[].
void* operator new[](std::size_t size) {
    std::size_t seen = largestArrayAllocation.load();
    // A failed exchange reloads the current maximum into seen, so the loop ends once this size is
    // stored or another thread has stored one at least as large.
    while (size > seen && !largestArrayAllocation.compare_exchange_weak(seen, size)) {
    }
    // A request for zero bytes must still give a non-null pointer, which malloc(0) does not
    // promise.
    if (void* memory = std::malloc(size > 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

// Must be replaced together with operator new[], because memory from malloc has to go back through
// free.
void operator delete[](void* memory) noexcept {
    std::free(memory);
}

// The compiler may call this sized form instead of the one above, so both need the same body.
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

using Bytes = std::vector<unsigned char>;
using Files = std::map<std::string, Bytes>;

// Derived once and then shared by the writers and the readers, so both sides use the same
// password.
const std::string& password() {
    static const std::string derived = packagePassword(packageKey());
    return derived;
}

// The standard fixes the output of mt19937, so one seed gives the same bytes in each run. Such
// bytes hardly compress.
Bytes noise(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(generator());
    }
    return bytes;
}

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

Bytes repeatedText(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The phrase is 18 characters long and repeats, which compresses well. Each index
        // divisible by 97 is raised by one, so the data is not purely periodic: index 97 falls on
        // the 'm' of "model" (97 % 18 = 7) and becomes 'n'.
        bytes[i] = static_cast<unsigned char>("packed model data "[i % 18] + (i % 97 == 0));
    }
    return bytes;
}

// The fixture game: the key table and data files of several sizes (empty, under and over the
// old 16 KB read chunk, compressible and not), one in a subfolder.
const Files& gameFiles() {
    // As a sorted map, it can be compared directly with what readAllEntries collects, whatever
    // order the package holds its entries in.
    static const Files files = {
        {"Keys.pack", ZQKeyListWriter("12345").keysPack({"value", "id", "Class Name", "User ID"})},
        {"ZQModelGeneralSettings.0.attributes.pack", noise(300, 1)},
        {"ZQModelFont.0.attributes.pack", repeatedText(100000)},
        {"ZQModelFont.0.connections.pack", {}},
        {"data/ZQModelSound.0.attributes.pack", noise(40000, 2)},
    };
    return files;
}

Bytes readWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeWholeFile(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives each parent folder of the files, with its trailing slash: "a/b/second.pack" yields "a/"
// and "a/b/". The set drops duplicates and sorts a parent before its children, the order in which
// writePackage adds them.
std::set<std::string> folderNames(const Files& files) {
    std::set<std::string> folders;
    for (const auto& entry : files) {
        const std::string& name = entry.first;
        for (auto slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
            folders.insert(name.substr(0, slash + 1));
        }
    }
    return folders;
}

// A fresh folder per test (tests run in parallel), where packages and game folders are made.
class TempGame {
public:
    TempGame() : root(temp.path()) {
        // With an empty root, path() would give relative names and the tests would write into the
        // working directory.
        if (temp.path().empty()) {
            throw std::runtime_error("cannot make a temporary folder");
        }
    }
    // A copy would share the same folder with the original, so copying is ruled out.
    TempGame(const TempGame&) = delete;
    TempGame& operator=(const TempGame&) = delete;

    std::string path(const std::string& name) const { return (root / name).string(); }

    // A package from our writer: folders first, then the files in name order.
    std::string writePackage(const Files& files, ZQZipEncryption encryption,
                             ZQZipCompression compression = ZQZipCompression::Deflate) const {
        // The password is handed over for plain packages too, so callers need not treat them
        // apart.
        ZQZipWriter writer(encryption, password());
        for (const std::string& folder : folderNames(files)) {
            writer.addFolder(folder);
        }
        for (const auto& [entry, bytes] : files) {
            writer.addFile(entry, bytes, compression);
        }
        // The name is fixed, so a test has one package from this writer at a time, and a second
        // call writes to the same path.
        writer.write(path("data.pkg"));
        return path("data.pkg");
    }

    // Lays the files out on disk for the external archivers, which pack a folder instead of bytes
    // in memory.
    std::string writeFolder(const Files& files) const {
        const fs::path folder = root / "game";
        for (const auto& [name, bytes] : files) {
            writeWholeFile(folder / name, bytes);
        }
        return folder.string();
    }

private:
    // Must stay declared before root, which is initialised from its path.
    zqtest::TempFolder temp;
    fs::path root;
};

// GoogleTest builds a new fixture for each test, so no package is carried over from one test to
// another.
class ArchiveTest : public ::testing::Test {
protected:
    TempGame game;
};

// Reads every entry the way the loader walks a package: each entry that the walk opens is
// then read whole under its name.
Files readAllEntries(ZQArchiveReader& reader, const std::string& pw) {
    // Reading an entry in the middle of the walk must not disturb the walk: nextEntry has to go on
    // from the entry just read. An empty name ends the loop.
    Files read;
    for (std::string name = reader.firstEntry(pw); !name.empty(); name = reader.nextEntry(pw)) {
        std::unique_ptr<unsigned char[]> data;
        std::int32_t length = -1;
        EXPECT_TRUE(reader.readFile(name, data, length, pw)) << name;
        // An empty entry comes back with a null pointer and length 0, so no range is built from
        // it.
        read[name] = length > 0 ? Bytes(data.get(), data.get() + length) : Bytes();
    }
    return read;
}

Bytes readOrThrow(ZQArchiveReader& reader, const std::string& name, const std::string& pw) {
    std::unique_ptr<unsigned char[]> data;
    std::int32_t length = 0;
    if (!reader.readFile(name, data, length, pw)) {
        // The text differs from the reader's own messages, so a missing entry cannot pass for an
        // expected read error.
        throw std::logic_error("no entry " + name);
    }
    return length > 0 ? Bytes(data.get(), data.get() + length) : Bytes();
}

std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    // A marker in place of an empty string makes a missing exception show up plainly when the
    // comparison fails.
    return "(no error)";
}

// Who made the package: our writer, Info-ZIP, 7-Zip.
struct Maker {
    const char* name;
    // A function, not a finished package: the parameters are set up before a test has a temporary
    // folder to write in.
    std::function<std::string(const TempGame&)> make;
};

// GoogleTest finds this by argument lookup and prints the name in its messages, where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const Maker& maker, std::ostream* out) {
    *out << maker.name;
}

Maker ourWriter(const char* name, ZQZipEncryption encryption) {
    // The encryption is captured by value, since the closure runs long after this call has
    // returned.
    return {name, [encryption](const TempGame& game) { return game.writePackage(gameFiles(), encryption); }};
}

Maker infoZip(const char* name, bool zip64) {
    return {name, [zip64](const TempGame& game) {
                const std::string package = game.path("zip.pkg");
                ZQZipWriter::zipFolderWithInfoZip(game.writeFolder(gameFiles()), package, password(), zip64);
                return package;
            }};
}

Maker sevenZip(const char* name) {
    return {name, [](const TempGame& game) {
                const std::string package = game.path("7z.pkg");
                ZQZipWriter::zipFolderWith7Zip(game.writeFolder(gameFiles()), package, password());
                return package;
            }};
}

}  // namespace

class ArchiveMakerTest : public ArchiveTest, public ::testing::WithParamInterface<Maker> {};
// A suite of its own, so that the password tests are not run on the plain package, which has no
// password to refuse.
class EncryptedMakerTest : public ArchiveMakerTest {};

// The walk covers the order of entries in the package, and the reverse pass by name then makes the
// reader jump back to entries it has already passed.
TEST_P(ArchiveMakerTest, ReadsEveryEntryAsWritten) {
    ZQArchiveReader reader(GetParam().make(game));
    EXPECT_EQ(readAllEntries(reader, password()), gameFiles());
    // Again by name, in another order, after the walk has ended.
    for (auto it = gameFiles().rbegin(); it != gameFiles().rend(); ++it) {
        EXPECT_EQ(readOrThrow(reader, it->first, password()), it->second) << it->first;
    }
}

TEST_P(EncryptedMakerTest, WrongPasswordIsRefusedNotRead) {
    const std::string package = GetParam().make(game);
    // PKWARE checks one byte of the password when the entry opens, AES two; a wrong password
    // that slips through fails the CRC or authentication check, or the decompressor.
    const std::set<std::string> refusals = {"Unable to open a file: Error P17",
                                            "Unable to read the file: Unknown error",
                                            "Unable to read the file: Bad archive"};
    int refusedAtOpen = 0;
    for (char last = 'a'; last < 'i'; ++last) {
        // A new reader for each try, because an entry that is already open is not checked against
        // a new password.
        ZQArchiveReader reader(package);
        // Keeps the first 63 characters of the real password and changes only what follows, so the
        // refusal depends on the very end of it.
        const std::string wrong = password().substr(0, 63) + last;
        const std::string error =
            errorOf([&] { readOrThrow(reader, "ZQModelFont.0.attributes.pack", wrong); });
        EXPECT_EQ(refusals.count(error), 1u) << error;
        refusedAtOpen += error == "Unable to open a file: Error P17";
    }
    // A one-byte check lets about one wrong password in 256 through, so a single try may slip past
    // it. That all eight do so is practically impossible.
    EXPECT_GT(refusedAtOpen, 0);

    ZQArchiveReader reader(package);
    EXPECT_EQ(errorOf([&] { readOrThrow(reader, "Keys.pack", ""); }), "Unable to open a file: Error P17");
}

// GoogleTest accepts only letters, digits and underscores in these suffixes, which is why the
// makers' names have no hyphens or spaces.
const auto makerName = [](const ::testing::TestParamInfo<Maker>& info) {
    return std::string(info.param.name);
};
// Shared by two suites, so a maker added here is tested both for reading and for refusing wrong
// passwords.
const auto encryptedMakers =
    ::testing::Values(ourWriter("OurWriterPkware", ZQZipEncryption::Pkware),
                      ourWriter("OurWriterAes", ZQZipEncryption::Aes256), infoZip("InfoZip", false),
                      infoZip("InfoZip64", true), sevenZip("SevenZipAes"));
INSTANTIATE_TEST_SUITE_P(Encrypted, ArchiveMakerTest, encryptedMakers, makerName);
INSTANTIATE_TEST_SUITE_P(Plain, ArchiveMakerTest,
                         ::testing::Values(ourWriter("OurWriterPlain", ZQZipEncryption::None)), makerName);
INSTANTIATE_TEST_SUITE_P(Encrypted, EncryptedMakerTest, encryptedMakers, makerName);

TEST_F(ArchiveTest, WalkSkipsFoldersAndEndsEmpty) {
    // Longer than the 255 bytes that a lookup by name accepts, so only the walk can reach this
    // entry.
    const std::string longName(300, 'n');
    ZQZipWriter writer(ZQZipEncryption::Pkware, password());
    writer.addFolder("a/");
    writer.addFolder("a/b/");
    writer.addFile("first.pack", text("1"));
    writer.addFolder("c/");
    writer.addFile("a/b/second.pack", text("2"));
    writer.addFile(longName, text("3"));
    writer.addFolder("z/");
    writer.write(game.path("walk.pkg"));

    ZQArchiveReader reader(game.path("walk.pkg"));
    // A newly opened reader stands on the first raw entry, folder or not. Skipping folders is the
    // work of firstEntry and nextEntry.
    EXPECT_EQ(reader.currentEntryName(), "a/");
    EXPECT_EQ(reader.firstEntry(password()), "first.pack");
    EXPECT_EQ(reader.nextEntry(password()), "a/b/second.pack");
    EXPECT_EQ(reader.nextEntry(password()), longName);
    // An entry the walk has opened reads under its name, even one too long to locate.
    EXPECT_EQ(readOrThrow(reader, longName, password()), text("3"));
    EXPECT_EQ(reader.nextEntry(password()), "");
    // Asking again after the end still gives an empty name, and firstEntry then starts the walk
    // over.
    EXPECT_EQ(reader.nextEntry(password()), "");
    EXPECT_EQ(reader.firstEntry(password()), "first.pack");
}

TEST_F(ArchiveTest, ArchiveOfFoldersOnlyHasNoFirstEntry) {
    ZQZipWriter writer(ZQZipEncryption::None, "");
    writer.addFolder("a/");
    writer.addFolder("b/");
    writer.write(game.path("folders.pkg"));
    ZQArchiveReader reader(game.path("folders.pkg"));
    // The search for a first file must stop at the end of the archive and not stay on the last
    // folder.
    EXPECT_EQ(reader.firstEntry(password()), "");
}

TEST_F(ArchiveTest, LocateKeepsTheOpenEntryAndClosesOnAMiss) {
    ZQArchiveReader reader(game.writePackage(gameFiles(), ZQZipEncryption::Aes256));
    const std::string name = "ZQModelFont.0.attributes.pack";
    ASSERT_TRUE(reader.locate(name, password()));
    // Already open: no reopening, so the wrong password is not even tried.
    EXPECT_TRUE(reader.locate(name, "wrong"));
    // A miss closes the open entry; locating it again opens it anew, with the password given.
    EXPECT_FALSE(reader.locate("Missing.pack", password()));
    EXPECT_EQ(errorOf([&] { reader.locate(name, "wrong"); }), "Unable to open a file: Error P17");
    // The refused attempt leaves the reader usable: the right password still opens and reads the
    // entry.
    EXPECT_EQ(readOrThrow(reader, name, password()), gameFiles().at(name));
}

TEST_F(ArchiveTest, ReadFileOfMissingAndEmptyEntries) {
    ZQArchiveReader reader(game.writePackage(gameFiles(), ZQZipEncryption::Pkware));
    struct Case {
        std::string name;
        bool found;
    };
    // The three cases are a missing entry, an empty one that counts as found, and a name that
    // differs only in letter case and is not found.
    for (const Case& c : {Case{"Missing.pack", false}, Case{"ZQModelFont.0.connections.pack", true},
                          Case{"zqmodelfont.0.attributes.pack", false}}) {
        // Starts with a buffer and a length of 4, so the checks show that readFile clears both
        // outputs, even when it finds nothing.
        std::unique_ptr<unsigned char[]> data(new unsigned char[4]);
        std::int32_t length = 4;
        EXPECT_EQ(reader.readFile(c.name, data, length, password()), c.found) << c.name;
        EXPECT_EQ(data, nullptr) << c.name;
        EXPECT_EQ(length, 0) << c.name;
    }
}

TEST_F(ArchiveTest, FailedReadLeavesNothingHalfRead) {
    const std::string name = "ZQModelFont.0.attributes.pack";
    const std::string package =
        game.writePackage(gameFiles(), ZQZipEncryption::Pkware, ZQZipCompression::Store);
    // The entry is stored, not deflated, so the damage gets as far as the CRC check at the end and
    // does not stop the decompressor first.
    ZQZipWriter::patchStoredData(package, name, [](Bytes& stored) { stored[stored.size() / 2] ^= 0x55; });
    ZQArchiveReader reader(package);
    std::unique_ptr<unsigned char[]> data;
    std::int32_t length = 0;
    // The second attempt must fail in the same way. If the first had left the entry half read, the
    // next read would start from the middle.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(errorOf([&] { reader.readFile(name, data, length, password()); }),
                  "Unable to read the file: Unknown error");
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(length, 0);
    }
    // Another entry of the same package still reads correctly after the failures.
    EXPECT_EQ(readOrThrow(reader, "Keys.pack", password()), gameFiles().at("Keys.pack"));
}

TEST_F(ArchiveTest, ErrorsCarryTheirOperationAndCause) {
    const std::string font = "ZQModelFont.0.attributes.pack";
    using Change = std::function<void(Bytes&)>;
    const Change flipMiddle = [](Bytes& stored) { stored[stored.size() / 2] ^= 0x01; };
    // In an AES entry the authentication code comes last, so changing the final byte leaves the
    // encrypted data itself intact.
    const Change forgeMac = [](Bytes& stored) { stored[stored.size() - 1] ^= 0x01; };
    // The low three bits of 0xFF mark a final block of type 3, which deflate reserves, so
    // decompression fails at the first block.
    const Change badBlockType = [](Bytes& stored) { stored[0] = 0xFF; };
    using Field = ZQZipWriter::HeaderField;
    // Makes packages whose data is intact but whose header states a false value. The inner lambda
    // copies its settings because it outlives this call.
    const auto lying = [](ZQZipCompression compression, Field field, std::uint32_t value) {
        return [=](const TempGame& g) {
            const std::string package = g.writePackage(gameFiles(), ZQZipEncryption::Pkware, compression);
            ZQZipWriter::patchHeader(package, "ZQModelFont.0.attributes.pack", field, value);
            return package;
        };
    };
    // In the ZIP format bit 0 marks an entry as encrypted and bit 6 as strongly encrypted: 1 + 64
    // = 0x41.
    constexpr std::uint32_t kEncryptedStrongly = 0x0041;  // flag bits 0 and 6
    const auto ours = [](ZQZipEncryption encryption, ZQZipCompression compression) {
        return [=](const TempGame& g) { return g.writePackage(gameFiles(), encryption, compression); };
    };
    struct Case {
        const char* what;
        std::function<std::string(const TempGame&)> make;
        Change change;
        std::string entry;
        std::string password;
        std::string expected;
    };
    // A null change leaves the package as it was made. The font entry really holds 100000 bytes,
    // so the claims of 100001 and 99999 are wrong by a single byte in either direction.
    const Case cases[] = {
        {"corrupt stored entry: CRC", ours(ZQZipEncryption::None, ZQZipCompression::Store),
         flipMiddle, font, password(), "Unable to read the file: Unknown error"},
        {"corrupt PKWARE entry: CRC", ours(ZQZipEncryption::Pkware, ZQZipCompression::Store),
         flipMiddle, font, password(), "Unable to read the file: Unknown error"},
        {"corrupt AES entry: authentication", ours(ZQZipEncryption::Aes256, ZQZipCompression::Store),
         flipMiddle, font, password(), "Unable to read the file: Unknown error"},
        {"AES deflated entry, forged authentication code",
         ours(ZQZipEncryption::Aes256, ZQZipCompression::Deflate), forgeMac, font, password(),
         "Unable to read the file: Unknown error"},
        {"7-Zip AES entry, forged authentication code", sevenZip("").make, forgeMac, font,
         password(), "Unable to read the file: Unknown error"},
        {"corrupt deflate stream", ours(ZQZipEncryption::None, ZQZipCompression::Deflate),
         badBlockType, font, password(), "Unable to read the file: Bad archive"},
        {"deflated entry claiming more than deflate can give",
         lying(ZQZipCompression::Deflate, Field::UncompressedSize, 0x7FFFFFFF), nullptr, font,
         password(), "Unable to read the file: Bad archive"},
        {"entry claiming more compressed bytes than the archive holds",
         [&](const TempGame& g) {
             // Both sizes are raised so that they agree with each other: deflate reaches about
             // 1032 to 1, and 475000 * 1032 = 490200000 covers the claimed 490000000. Only a
             // comparison with the archive's real size exposes the claim.
             const std::string package = lying(ZQZipCompression::Deflate, Field::UncompressedSize, 490000000)(g);
             ZQZipWriter::patchHeader(package, font, Field::CompressedSize, 475000);
             return package;
         },
         nullptr, font, password(), "Unable to read the file: Bad archive"},
        {"stored entry claiming more than it holds",
         lying(ZQZipCompression::Store, Field::UncompressedSize, 100001), nullptr, font, password(),
         "Unable to read the file: Bad archive"},
        {"entry claiming less than it holds",
         lying(ZQZipCompression::Deflate, Field::UncompressedSize, 99999), nullptr, font,
         password(), "Unable to read the file: Bad archive"},
        {"entry under an encryption the reader lacks",
         lying(ZQZipCompression::Deflate, Field::Flags, kEncryptedStrongly), nullptr, font,
         password(), "Unable to open a file: Bad archive"},
        {"wrong AES password", ours(ZQZipEncryption::Aes256, ZQZipCompression::Deflate), nullptr,
         font, "wrong", "Unable to open a file: Error P17"},
        {"name longer than 255 bytes", ours(ZQZipEncryption::Pkware, ZQZipCompression::Deflate),
         nullptr, std::string(256, 'n'), password(), "Unable to locate the file: Invalid parameter"},
    };
    for (const Case& c : cases) {
        const std::string package = c.make(game);
        if (c.change) {
            ZQZipWriter::patchStoredData(package, font, c.change);
        }
        ZQArchiveReader reader(package);
        // Reset after the package is built and opened, so only the read itself is measured.
        largestArrayAllocation = 0;
        EXPECT_EQ(errorOf([&] { readOrThrow(reader, c.entry, c.password); }), c.expected) << c.what;
        // The limit of 1048576 bytes leaves ample room for the real 100000 bytes but not for a
        // buffer of 490000000 or 2147483647.
        EXPECT_LE(largestArrayAllocation.load(), 1u << 20) << c.what << ": allocated for a lie";
    }
}

TEST_F(ArchiveTest, UnopenableArchivesRaiseSystemErrors) {
    writeWholeFile(game.path("text.pkg"), text("this is not a zip archive at all"));
    Bytes truncated = readWholeFile(game.writePackage(gameFiles(), ZQZipEncryption::Pkware));
    // The central directory stands at the end of a ZIP archive, so half the file has lost it.
    truncated.resize(truncated.size() / 2);
    writeWholeFile(game.path("truncated.pkg"), truncated);
    struct Case {
        std::string file;
        int error;
    };
    // Content that is not a usable archive gives EINVAL, while a missing file keeps the system's
    // own ENOENT.
    for (const Case& c : {Case{"text.pkg", EINVAL}, Case{"truncated.pkg", EINVAL},
                          Case{"missing.pkg", ENOENT}}) {
        try {
            ZQArchiveReader reader(game.path(c.file));
            ADD_FAILURE() << c.file << " opened";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), std::error_code(c.error, std::generic_category())) << c.file;
            // rfind with position 0 tests for a prefix. The rest of the message comes from the
            // standard library and differs between platforms.
            EXPECT_EQ(std::string(e.what()).rfind("Unable to open the archive", 0), 0u) << e.what();
        }
    }
}

TEST(ZQArchiveReaderErrors, ResultCodesMapToMessages) {
    const std::pair<int, std::string> cases[] = {
        {-106, "p: Error P17"},         {-103, "p: Bad archive"},       {-2, "p: Bad archive"},
        {-3, "p: Bad archive"},         {-4, "p: Bad archive"},         {-5, "p: Bad archive"},
        {-102, "p: Invalid parameter"}, {-104, "p: Unknown error"},     {-105, "p: Unknown error"},
        {-100, "p: Unknown error"},     {-7, "p: Unknown error"},
    };
    for (const auto& [code, message] : cases) {
        try {
            ZQArchiveReader::throwError(code, "p:");
        } catch (const std::system_error&) {
            ADD_FAILURE() << code << " raised a system error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message) << code;
        }
    }
    // Code -1 takes its cause from errno, so errno is set just before the call, where no other
    // call can overwrite it.
    errno = EIO;
    try {
        ZQArchiveReader::throwError(-1, "p:");
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::error_code(EIO, std::generic_category()));
        // Only the prefix is compared, because the system's text for the error follows it.
        EXPECT_EQ(std::string(e.what()).rfind("p:", 0), 0u);
    }
}
