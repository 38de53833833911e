#include "model/ZQZipAdapter.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <openssl/core_names.h>
#include <sys/stat.h>
#include <zlib.h>

#include "model/ZQZipLibrary.h"

namespace {

// Translates a libzip error into the reader's result code. A failed system call puts its
// error number back into errno, where the reader looks for it.
int resultOf(const ZQZipLibrary& lib, const zip_error_t* error) {
    const int code = lib.zip_error_code_zip(error);
    if (lib.zip_error_system_type(error) == ZIP_ET_SYS && code != ZIP_ER_OK) {
        errno = lib.zip_error_code_system(error) != 0 ? lib.zip_error_code_system(error) : EIO;
        return ZQZipAdapter::kSystemError;
    }
    switch (code) {
    case ZIP_ER_OK:
        return ZQZipAdapter::kOk;
    case ZIP_ER_NOENT:
        return ZQZipAdapter::kEndOfList;
    case ZIP_ER_INVAL:
        return ZQZipAdapter::kParamError;
    case ZIP_ER_CRC:
        return ZQZipAdapter::kCrcError;
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return ZQZipAdapter::kBadPassword;
    case ZIP_ER_COMPRESSED_DATA:
        return ZQZipAdapter::kDataError;
    case ZIP_ER_ZLIB: {
        const int zlibCode = lib.zip_error_code_system(error);
        return zlibCode <= Z_STREAM_ERROR && zlibCode >= Z_BUF_ERROR ? zlibCode
                                                                     : ZQZipAdapter::kBadArchive;
    }
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_MULTIDISK:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        return ZQZipAdapter::kBadArchive;
    default:
        return ZQZipAdapter::kInternalError;
    }
}

bool isWinZipAes(std::uint16_t method) {
    return method == ZIP_EM_AES_128 || method == ZIP_EM_AES_192 || method == ZIP_EM_AES_256;
}

// The most an entry can expand: none when stored, 1032 to 1 for deflate (its longest
// match per shortest code), and its compressed bytes cannot be more than the archive
// holds. A recorded size beyond that is a lie, and the reader must not allocate a buffer
// for it.
bool sizeIsPlausible(const zip_stat_t& st, std::uint64_t archiveSize) {
    if (st.size > static_cast<std::uint64_t>(INT32_MAX) || st.comp_size > archiveSize) {
        return false;
    }
    if (st.comp_method == ZIP_CM_STORE) {
        return st.size <= st.comp_size;
    }
    if (st.comp_method == ZIP_CM_DEFLATE) {
        return st.size / 1032 <= st.comp_size;
    }
    return true;
}

// Reads exactly length bytes of the raw (still encrypted) entry.
bool readExactly(const ZQZipLibrary& lib, zip_file_t* raw, unsigned char* buffer, std::uint64_t length) {
    return length == 0 || lib.zip_fread(raw, buffer, length) == static_cast<zip_int64_t>(length);
}

struct ZipFileCloser {
    const ZQZipLibrary* lib;
    void operator()(zip_file_t* file) const { lib->zip_fclose(file); }
};
struct MacContextFree {
    const ZQZipLibrary* lib;
    void operator()(EVP_MAC_CTX* context) const { lib->EVP_MAC_CTX_free(context); }
};
struct MacFree {
    const ZQZipLibrary* lib;
    void operator()(EVP_MAC* mac) const { lib->EVP_MAC_free(mac); }
};

}  // namespace

ZQZipAdapter::ZQZipAdapter() : ZQZipAdapter(loadZipLibrary) {}

ZQZipAdapter::ZQZipAdapter(ZQZipLibraryLoader loader) : loader(loader) {}

ZQZipAdapter::~ZQZipAdapter() {
    close();
}

int ZQZipAdapter::open(const std::string& path) {
    close();
    // Only a regular file is opened: a pipe would hold the open until a writer came, and a
    // device or folder is no package.
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        errno = S_ISDIR(named.st_mode) ? EISDIR : ENODEV;
        return kSystemError;
    }
    if (library == nullptr) {
        library = loader(libraryErrorText);
        if (library == nullptr) {
            errno = ELIBACC;
            return kSystemError;
        }
    }
    int errorCode = ZIP_ER_OK;
    archive = library->zip_open(path.c_str(), ZIP_RDONLY, &errorCode);
    if (archive == nullptr) {
        zip_error_t error;
        library->zip_error_init_with_code(&error, errorCode);
        const bool systemFailure = library->zip_error_system_type(&error) == ZIP_ET_SYS;
        library->zip_error_fini(&error);
        if (errorCode == ZIP_ER_NOENT) {
            errno = ENOENT;
        } else if (!systemFailure || errno == 0) {
            errno = systemFailure ? EIO : EINVAL;
        }
        return kSystemError;
    }
    struct stat fileStatus {};
    archiveSize = ::stat(path.c_str(), &fileStatus) == 0 ? static_cast<std::uint64_t>(fileStatus.st_size) : 0;
    const zip_int64_t count = library->zip_get_num_entries(archive, 0);
    entryCount = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    current = 0;
    return kOk;
}

int ZQZipAdapter::close() {
    discardOpenFile();
    if (archive != nullptr) {
        library->zip_discard(archive);
        archive = nullptr;
    }
    entryCount = 0;
    archiveSize = 0;
    current = 0;
    return kOk;
}

int ZQZipAdapter::goToFirstFile() {
    if (archive == nullptr) {
        return kParamError;
    }
    if (entryCount == 0) {
        return kEndOfList;
    }
    current = 0;
    return kOk;
}

int ZQZipAdapter::goToNextFile() {
    if (archive == nullptr) {
        return kParamError;
    }
    if (current + 1 >= entryCount) {
        return kEndOfList;
    }
    ++current;
    return kOk;
}

int ZQZipAdapter::locateFile(const std::string& name) {
    if (archive == nullptr || name.size() > kMaxNameLength) {
        return kParamError;
    }
    const zip_int64_t index = library->zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) {
        return kEndOfList;
    }
    current = static_cast<std::uint64_t>(index);
    return kOk;
}

int ZQZipAdapter::getCurrentFileName(std::string& name) const {
    if (archive == nullptr || current >= entryCount) {
        return kParamError;
    }
    const char* raw = library->zip_get_name(archive, current, ZIP_FL_ENC_RAW);
    if (raw == nullptr) {
        return resultOf(*library, library->zip_get_error(archive));
    }
    name = raw;
    return kOk;
}

int ZQZipAdapter::getCurrentFileSize(std::uint64_t& size) const {
    if (archive == nullptr || current >= entryCount) {
        return kParamError;
    }
    zip_stat_t st;
    if (library->zip_stat_index(archive, current, 0, &st) != 0) {
        return resultOf(*library, library->zip_get_error(archive));
    }
    if (!sizeIsPlausible(st, archiveSize)) {
        return kBadArchive;
    }
    size = st.size;
    return kOk;
}

int ZQZipAdapter::openCurrentFile() {
    return openCurrentWith(nullptr);
}

int ZQZipAdapter::openCurrentFilePassword(const std::string& password) {
    return openCurrentWith(password.empty() ? nullptr : password.c_str());
}

int ZQZipAdapter::openCurrentWith(const char* password) {
    discardOpenFile();
    if (archive == nullptr || current >= entryCount) {
        return kParamError;
    }
    zip_stat_t st;
    if (library->zip_stat_index(archive, current, 0, &st) != 0) {
        return resultOf(*library, library->zip_get_error(archive));
    }
    // Refused here rather than by libzip, whose open (1.7) leaks on this path.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE &&
        !library->zip_encryption_method_supported(st.encryption_method, 0)) {
        return kBadArchive;
    }
    // libzip falls back to the archive's default password when given none; this archive
    // never has one, so an encrypted entry opened without a password is refused.
    file = library->zip_fopen_index_encrypted(archive, current, 0, password);
    if (file == nullptr) {
        const int result = resultOf(*library, library->zip_get_error(archive));
        library->zip_error_clear(archive);
        return result;
    }
    fileIndex = current;
    filePassword = password != nullptr ? password : "";
    fileSize = st.size;
    fileCrc = (st.valid & ZIP_STAT_CRC) != 0 ? st.crc : 0;
    fileEncryption = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 ? st.encryption_method : 0;
    delivered = 0;
    atEnd = false;
    endResult = kOk;
    return kOk;
}

int ZQZipAdapter::readCurrentFile(void* buffer, unsigned length) {
    if (file == nullptr) {
        return kParamError;
    }
    if (atEnd) {
        return endResult;
    }
    const unsigned request = length > static_cast<unsigned>(INT_MAX) ? INT_MAX : length;
    const zip_int64_t n = library->zip_fread(file, buffer, request);
    if (n > 0) {
        delivered += static_cast<std::uint64_t>(n);
        // libzip only compares sizes at the end of the data; stop a longer entry here.
        return delivered <= fileSize ? static_cast<int>(n) : kBadArchive;
    }
    if (n == 0) {
        return finishEntry();
    }
    const zip_error_t* error = library->zip_file_get_error(file);
    // libzip 1.7 checks the CRC of WinZip AE-2 entries of 20 bytes or more, but AE-2
    // writers (7-Zip among them) record no CRC there: the authentication code replaces it.
    // All the bytes have arrived by then, so this is the end, checked below by the code.
    if (library->zip_error_code_zip(error) == ZIP_ER_CRC && isWinZipAes(fileEncryption) && fileCrc == 0 &&
        delivered == fileSize) {
        return finishEntry();
    }
    return resultOf(*library, error);
}

int ZQZipAdapter::finishEntry() {
    atEnd = true;
    endResult = isWinZipAes(fileEncryption) ? verifyAesAuthentication() : kOk;
    return endResult;
}

int ZQZipAdapter::closeCurrentFile() {
    if (file == nullptr) {
        return kParamError;
    }
    int result = kOk;
    if (atEnd) {
        result = endResult;
    } else if (delivered == fileSize) {
        // Every byte is out; one more read reaches the end, where libzip compares the CRC.
        unsigned char extra;
        const int n = readCurrentFile(&extra, 1);
        result = n > 0 ? kBadArchive : n;
    }
    discardOpenFile();
    return result;
}

void ZQZipAdapter::discardOpenFile() {
    if (file != nullptr) {
        // Integrity is judged before this point; libzip's own report here would repeat it.
        library->zip_fclose(file);
        file = nullptr;
    }
    // Only an entry opened through the library has a password to wipe.
    if (!filePassword.empty()) {
        library->OPENSSL_cleanse(filePassword.data(), filePassword.size());
        filePassword.clear();
    }
}

// WinZip AES: the raw entry is salt, a 2-byte password verifier, the ciphertext and a
// 10-byte HMAC-SHA1 of the ciphertext. The MAC key follows the AES key in the
// PBKDF2-HMAC-SHA1 output (1000 iterations) of password and salt.
int ZQZipAdapter::verifyAesAuthentication() const {
    constexpr std::uint64_t kVerifierLength = 2;
    constexpr std::uint64_t kMacLength = 10;
    constexpr int kIterations = 1000;
    const std::uint64_t keyLength =
        fileEncryption == ZIP_EM_AES_128 ? 16 : fileEncryption == ZIP_EM_AES_192 ? 24 : 32;
    const std::uint64_t saltLength = keyLength / 2;

    zip_stat_t st;
    if (library->zip_stat_index(archive, fileIndex, 0, &st) != 0) {
        return resultOf(*library, library->zip_get_error(archive));
    }
    if (st.comp_size < saltLength + kVerifierLength + kMacLength) {
        return kBadArchive;
    }
    std::unique_ptr<zip_file_t, ZipFileCloser> raw(
        library->zip_fopen_index(archive, fileIndex, ZIP_FL_ENCRYPTED), ZipFileCloser{library});
    if (!raw) {
        const int result = resultOf(*library, library->zip_get_error(archive));
        library->zip_error_clear(archive);
        return result;
    }

    unsigned char header[16 + kVerifierLength];
    if (!readExactly(*library, raw.get(), header, saltLength + kVerifierLength)) {
        return kBadArchive;
    }
    unsigned char derived[2 * 32 + kVerifierLength];
    if (library->PKCS5_PBKDF2_HMAC_SHA1(filePassword.data(), static_cast<int>(filePassword.size()), header,
                               static_cast<int>(saltLength), kIterations,
                               static_cast<int>(2 * keyLength + kVerifierLength), derived) != 1) {
        return kInternalError;
    }

    std::unique_ptr<EVP_MAC, MacFree> mac(library->EVP_MAC_fetch(nullptr, "HMAC", nullptr), MacFree{library});
    std::unique_ptr<EVP_MAC_CTX, MacContextFree> context(
        mac ? library->EVP_MAC_CTX_new(mac.get()) : nullptr, MacContextFree{library});
    char digestName[] = "SHA1";
    const OSSL_PARAM params[] = {
        library->OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
        library->OSSL_PARAM_construct_end()};
    const bool ready = context && library->EVP_MAC_init(context.get(), derived + keyLength, keyLength,
                                               params) == 1;
    library->OPENSSL_cleanse(derived, sizeof derived);
    if (!ready) {
        return kInternalError;
    }

    unsigned char chunk[16384];
    std::uint64_t remaining = st.comp_size - saltLength - kVerifierLength - kMacLength;
    while (remaining > 0) {
        const std::uint64_t n = remaining < sizeof chunk ? remaining : sizeof chunk;
        if (!readExactly(*library, raw.get(), chunk, n) || library->EVP_MAC_update(context.get(), chunk, n) != 1) {
            return kBadArchive;
        }
        remaining -= n;
    }
    unsigned char stored[kMacLength];
    unsigned char computed[EVP_MAX_MD_SIZE];
    std::size_t computedLength = 0;
    if (!readExactly(*library, raw.get(), stored, kMacLength) ||
        library->EVP_MAC_final(context.get(), computed, &computedLength, sizeof computed) != 1) {
        return kBadArchive;
    }
    return library->CRYPTO_memcmp(stored, computed, kMacLength) == 0 ? kOk : kCrcError;
}
