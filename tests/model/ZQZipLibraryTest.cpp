// The zip and crypto libraries are found by soname when a package is opened; a library or a
// function that is missing fails the open like an unreadable package, with the reason.
#include "model/ZQZipLibrary.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "model/ZQArchiveReader.h"
#include "model/ZQPackagePassword.h"
#include "tests/engine/TempFolder.h"
#include "tests/support/ZQZipWriter.h"

namespace {

const char* const kMissingSoname = "libzq-no-such-library.so.0";

// Every pointer of the table, in its order, with its function's name.
template <typename Visit>
void eachFunction(const ZQZipLibrary& library, Visit visit) {
#define ZQ_VISIT(name) visit(#name, reinterpret_cast<const void*>(library.name));
    ZQ_ZIP_FUNCTIONS(ZQ_VISIT)
    ZQ_CRYPTO_FUNCTIONS(ZQ_VISIT)
#undef ZQ_VISIT
}

TEST(ZQZipLibrary, LoadsEveryFunctionOrNoneWithTheReason) {
    struct Case {
        const char* name;
        const char* zipSoname;
        const char* cryptoSoname;
        std::string reason;  // empty: every function is found
    };
    const Case cases[] = {
        {"the build's libraries", ZQ_LIBZIP_SONAME, ZQ_LIBCRYPTO_SONAME, ""},
        {"no zip library", kMissingSoname, ZQ_LIBCRYPTO_SONAME, std::string("cannot load ") + kMissingSoname + ": "},
        {"no crypto library", ZQ_LIBZIP_SONAME, kMissingSoname, std::string("cannot load ") + kMissingSoname + ": "},
        {"a library without the zip functions", ZQ_LIBCRYPTO_SONAME, ZQ_LIBCRYPTO_SONAME,
         std::string(ZQ_LIBCRYPTO_SONAME) + " has no zip_open"},
        // Not libzip: a lookup in a library also searches those it needs, libcrypto among them.
        {"a library without the crypto functions", ZQ_LIBZIP_SONAME, "libz.so.1",
         "libz.so.1 has no PKCS5_PBKDF2_HMAC_SHA1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQZipLibrary library;
        std::string why;
        const bool loaded = loadZipLibraryFrom(c.zipSoname, c.cryptoSoname, library, why);
        EXPECT_EQ(loaded, c.reason.empty());
        if (c.reason.empty()) {
            EXPECT_EQ(why, "");
        } else {
            EXPECT_EQ(why.rfind(c.reason, 0), 0u) << why;
        }
        // A table is whole or empty: never some functions found and others left null.
        eachFunction(library, [&](const char* name, const void* function) {
            EXPECT_EQ(function != nullptr, loaded) << name;
        });
    }
}

const ZQZipLibrary* missingZipLibrary(std::string& why) {
    static ZQZipLibrary library;
    return loadZipLibraryFrom(kMissingSoname, ZQ_LIBCRYPTO_SONAME, library, why) ? &library : nullptr;
}

// A good package that cannot be read for want of the library: the open fails as a system
// error with the loader's reason, the reader is left closed, and nothing crashes.
TEST(ZQZipLibrary, AMissingLibraryFailsTheOpenLikeAnUnreadablePackage) {
    zqtest::TempFolder folder;
    const std::string package = folder.path() + "/data.pkg";
    ZQZipWriter writer(ZQZipEncryption::Aes256, packagePassword(packageKey()));
    writer.addFile("Keys.pack", {1, 2, 3});
    writer.write(package);

    try {
        ZQArchiveReader reader(package, missingZipLibrary);
        ADD_FAILURE() << "the package opened without its library";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::error_code(ELIBACC, std::generic_category()));
        const std::string expected = std::string("Unable to open the archive: cannot load ") + kMissingSoname + ": ";
        EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    }

    ZQZipAdapter zip(missingZipLibrary);
    errno = 0;
    EXPECT_EQ(zip.open(package), ZQZipAdapter::kSystemError);
    EXPECT_EQ(errno, ELIBACC);
    EXPECT_NE(zip.libraryError().find(kMissingSoname), std::string::npos);
    EXPECT_EQ(zip.goToFirstFile(), ZQZipAdapter::kParamError);
    EXPECT_EQ(zip.openCurrentFilePassword("x"), ZQZipAdapter::kParamError);
    EXPECT_EQ(zip.close(), ZQZipAdapter::kOk);

    // The same package opens through the build's libraries.
    ZQArchiveReader reader(package);
    EXPECT_EQ(reader.firstEntry(packagePassword(packageKey())), "Keys.pack");
}

}  // namespace
