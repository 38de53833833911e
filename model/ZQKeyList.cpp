#include "model/ZQKeyList.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <stdexcept>

#include <zlib.h>

#include "ZQPackageSecrets.h"
#include "common/ZQLimits.h"

namespace {

// The seed is the number the text begins with (read as a stream reads an int: leading white
// space skipped, stopping at the first character that is not part of it) when it is not 0;
// otherwise the CRC-32 of the text.
std::uint32_t keyListSeed(const std::string& userId) {
    std::int32_t number = 0;
    std::istringstream stream(userId);
    stream >> number;
    if (number != 0) {
        return static_cast<std::uint32_t>(number);
    }
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(userId.data()), static_cast<uInt>(userId.size())));
}

}  // namespace

void buildKeyListKey(unsigned char key[64], const std::string& userId) {
    std::mt19937 generator(keyListSeed(userId));
    for (int i = 0; i < 64; ++i) {
        key[i] = zq::secrets::kKeyListTable[i] ^ static_cast<unsigned char>(generator() & 0xFF);
    }
}

std::unordered_map<std::string, int> loadKeyList(const unsigned char* data, unsigned length,
                                                 const std::string& userId) {
    unsigned char key[64];
    buildKeyListKey(key, userId);
    std::string text(length, '\0');
    for (unsigned i = 0; i < length; ++i) {
        text[i] = static_cast<char>(data[i] ^ key[i % 64]);
    }

    // A real table has a few thousand names: one that claims more cannot be a game's.
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (lines > zq::limits::kMaxKeyNames) {
        throw std::runtime_error("more than " + std::to_string(zq::limits::kMaxKeyNames) + " key names");
    }

    // n line feeds make n + 1 lines; the last one runs to the end of the text.
    std::unordered_map<std::string, int> keys;
    int lineNumber = 0;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type end = text.find('\n', start);
        keys.emplace(text.substr(start, end == std::string::npos ? std::string::npos : end - start),
                     lineNumber++);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return keys;
}
