/*
 * Finds the package key in force and turns a key into the password for the package's entries. The
 * two functions share no state: a caller passes the result of packageKey to packagePassword.
 */
#include "model/ZQPackagePassword.h"

#include <cstdlib>
#include <memory>

#include "ZQPackageSecrets.h"
#include "engine/base/Base64.h"

std::string packagePassword(const std::string& key) {
    unsigned char* decoded = nullptr;
    const int length = cocos2d::base64Decode(reinterpret_cast<const unsigned char*>(key.data()),
                                             static_cast<unsigned>(key.size()), &decoded);
    // Frees the decoder's buffer on every way out, including an exception from the string growing.
    std::unique_ptr<unsigned char, decltype(&std::free)> owned(decoded, &std::free);
    std::string password;
    password.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        // The table repeats every 8 bytes: byte 9 is combined with entry 1.
        const unsigned char byte = decoded[i] ^ zq::secrets::kPasswordTable[i % 8];
        if (byte == 0) {
            break;
        }
        password.push_back(static_cast<char>(byte));
    }
    return password;
}

std::string packageKey() {
    const char* fromEnvironment = std::getenv("ZQ_PACKAGE_KEY");
    if (fromEnvironment != nullptr && fromEnvironment[0] != '\0') {
        return fromEnvironment;
    }
    return zq::secrets::kDefaultPackageKey;
}
