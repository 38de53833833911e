#include "model/ZQPackagePassword.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "ZQPackageSecrets.h"

namespace {

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Standard alphabet; decoding stops at the first '=' padding. Any other character outside
// the alphabet makes the whole text invalid.
std::optional<std::vector<unsigned char>> base64Decode(const std::string& text) {
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() * 3 / 4);
    unsigned accumulator = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') {
            break;
        }
        const int value = base64Value(c);
        if (value < 0) {
            return std::nullopt;
        }
        accumulator = (accumulator << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<unsigned char>((accumulator >> bits) & 0xFF));
        }
    }
    return bytes;
}

}  // namespace

std::string packagePassword(const std::string& key) {
    const std::optional<std::vector<unsigned char>> decoded = base64Decode(key);
    if (!decoded) {
        return {};
    }
    std::string password;
    password.reserve(decoded->size());
    for (std::size_t i = 0; i < decoded->size(); ++i) {
        const unsigned char byte = (*decoded)[i] ^ zq::secrets::kPasswordTable[i % 8];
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
