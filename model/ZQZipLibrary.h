#pragma once

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <zip.h>

#include <string>

// libzip and OpenSSL's libcrypto, loaded when a game package is first opened rather than
// when the program starts: a game with loose data never opens a zip, and would otherwise
// pay for mapping and relocating both libraries (and what only libzip needs) before its
// first frame. The headers still give every function's type.
//
// The libzip functions the zip adapter calls.
#define ZQ_ZIP_FUNCTIONS(X)                                                                          \
    X(zip_open) X(zip_discard) X(zip_get_num_entries) X(zip_name_locate) X(zip_get_name)             \
    X(zip_stat_index) X(zip_encryption_method_supported) X(zip_fopen_index)                          \
    X(zip_fopen_index_encrypted) X(zip_fread) X(zip_fclose) X(zip_get_error) X(zip_file_get_error)   \
    X(zip_error_clear) X(zip_error_init_with_code) X(zip_error_fini) X(zip_error_code_zip)           \
    X(zip_error_code_system) X(zip_error_system_type)

// The libcrypto functions that check WinZip AES authentication codes and wipe passwords.
#define ZQ_CRYPTO_FUNCTIONS(X)                                                                       \
    X(PKCS5_PBKDF2_HMAC_SHA1) X(EVP_MAC_fetch) X(EVP_MAC_free) X(EVP_MAC_CTX_new) X(EVP_MAC_CTX_free) \
    X(EVP_MAC_init) X(EVP_MAC_update) X(EVP_MAC_final) X(OSSL_PARAM_construct_utf8_string)           \
    X(OSSL_PARAM_construct_end) X(CRYPTO_memcmp) X(OPENSSL_cleanse)

// One pointer per function, named as the function.
struct ZQZipLibrary {
#define ZQ_ZIP_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
    ZQ_ZIP_FUNCTIONS(ZQ_ZIP_LIBRARY_MEMBER)
    ZQ_CRYPTO_FUNCTIONS(ZQ_ZIP_LIBRARY_MEMBER)
#undef ZQ_ZIP_LIBRARY_MEMBER
};

// The libraries of the build (their sonames read from the libraries linked against at
// build time), loaded by the first call from any thread and kept to the end of the process.
// A failure is kept as well: every later call gives the same reason.
const ZQZipLibrary* loadZipLibrary(std::string& why);

// Loads the libraries of these sonames afresh and fills `library`; false, with the reason in
// `why`, when a library or one of its functions is missing. Libraries loaded stay loaded.
bool loadZipLibraryFrom(const char* zipSoname, const char* cryptoSoname, ZQZipLibrary& library, std::string& why);
