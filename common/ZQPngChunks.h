#pragma once
// A PNG's chunks each state their own length, and the picture decoder grows its buffer to the
// stated length before it reads the bytes: a 60-byte file whose data chunk claims 1.6 GB makes
// it allocate that much. Walking the chunks first refuses such a file for the price of a few
// reads per chunk.
#include <cstddef>
#include <cstdint>

namespace zq {

inline bool zqIsPng(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data || size < 8) return false;
    for (std::size_t i = 0; i < 8; ++i)
        if (data[i] != kSignature[i]) return false;
    return true;
}

// False when a chunk before the end chunk claims more bytes than the file still holds (or
// more than the format's 2^31 - 1). Bytes that are not a PNG pass: other decoders judge them.
inline bool zqPngChunksFitFile(const std::uint8_t* data, std::size_t size) {
    if (!zqIsPng(data, size)) return true;
    std::size_t at = 8;
    while (size - at >= 8) {
        const std::uint32_t length = (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
                                     (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
        const std::size_t room = size - at - 8;   // bytes after the length and type
        if (length > 0x7FFFFFFFu || length > room || room - length < 4) return false;   // data and CRC
        if (data[at + 4] == 'I' && data[at + 5] == 'E' && data[at + 6] == 'N' && data[at + 7] == 'D') return true;
        at += 12 + static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace zq
