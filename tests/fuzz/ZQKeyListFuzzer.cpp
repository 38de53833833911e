// Any bytes and any "User ID" give some key list, never a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/ZQKeyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte tells how many of the next bytes are the "User ID"; the rest is the file.
    const std::size_t idLength = std::min<std::size_t>(data[0] % 16, size - 1);
    const std::string userId(reinterpret_cast<const char*>(data + 1), idLength);
    const unsigned length = static_cast<unsigned>(size - 1 - idLength);
    const auto keys = loadKeyList(data + 1 + idLength, length, userId);
    // At least the one line that the end of the text closes; no id beyond the last line.
    if (keys.empty()) {
        __builtin_trap();
    }
    for (const auto& [name, id] : keys) {
        if (id < 0 || static_cast<unsigned>(id) > length || name.size() > length) {
            __builtin_trap();
        }
    }
    return 0;
}
