/*
 * Fills a table of libzip and libcrypto function pointers at run time with dlopen and dlsym. Both
 * libraries are opened before any name is looked up, and the first failure supplies the reason
 * text. loadZipLibrary shares one such table among its callers.
 */
#include "model/ZQZipLibrary.h"

#include <dlfcn.h>

namespace {

struct Loaded {
    ZQZipLibrary library;
    std::string error;  // empty once every function is found
};

void* openLibrary(const char* soname, std::string& why) {
    // RTLD_NOW makes unresolved symbols fail here, not in a later call; RTLD_LOCAL keeps the
    // library's names out of the global scope.
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // Kept in a variable because dlerror clears its message once read.
        const char* error = ::dlerror();
        why = std::string("cannot load ") + soname + (error != nullptr ? std::string(": ") + error : std::string());
    }
    return handle;
}

template <typename Function>
bool findFunction(void* handle, const char* soname, const char* name, Function& function, std::string& why) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    if (function == nullptr) {
        why = std::string(soname) + " has no " + name;
        return false;
    }
    return true;
}

Loaded loadOnce() {
    Loaded loaded;
    // The result can be dropped: error is written only on failure, so empty text means success.
    loadZipLibraryFrom(ZQ_LIBZIP_SONAME, ZQ_LIBCRYPTO_SONAME, loaded.library, loaded.error);
    return loaded;
}

}  // namespace

bool loadZipLibraryFrom(const char* zipSoname, const char* cryptoSoname, ZQZipLibrary& library, std::string& why) {
    library = ZQZipLibrary{};
    void* const zip = openLibrary(zipSoname, why);
    if (zip == nullptr) {
        return false;
    }
    void* const crypto = openLibrary(cryptoSoname, why);
    if (crypto == nullptr) {
        return false;
    }
    bool found = true;
// The && stops the lookups at the first missing name, so why keeps naming that one.
#define ZQ_ZIP_FIND(name) found = found && findFunction(zip, zipSoname, #name, library.name, why);
    ZQ_ZIP_FUNCTIONS(ZQ_ZIP_FIND)
#undef ZQ_ZIP_FIND
#define ZQ_CRYPTO_FIND(name) found = found && findFunction(crypto, cryptoSoname, #name, library.name, why);
    ZQ_CRYPTO_FUNCTIONS(ZQ_CRYPTO_FIND)
#undef ZQ_CRYPTO_FIND
    if (!found) {
        // Callers never see a half-filled table.
        library = ZQZipLibrary{};
    }
    return found;
}

const ZQZipLibrary* loadZipLibrary(std::string& why) {
    static const Loaded loaded = loadOnce();
    if (!loaded.error.empty()) {
        why = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}
