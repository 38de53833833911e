#include "common/ZQPngInflation.h"

#include <zlib.h>

#include <cstring>

#include "common/ZQPngChunks.h"

namespace zq {
namespace {

std::uint32_t bigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The bytes of the rows of a picture as its header gives it, each row with its filter
// byte, over the seven passes of an interlaced one; 0 for a header that describes none.
std::uint64_t rowBytes(const std::uint8_t* header) {
    const std::uint64_t width = bigEndian(header), height = bigEndian(header + 4);
    const unsigned depth = header[8], colourType = header[9], interlaced = header[12];
    unsigned channels = 0;
    switch (colourType) {
        case 0: case 3: channels = 1; break;
        case 2: channels = 3; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: return 0;
    }
    const std::uint64_t bits = std::uint64_t{depth} * channels;
    const auto rows = [bits](std::uint64_t w, std::uint64_t h) { return w && h ? h * (1 + (w * bits + 7) / 8) : 0; };
    if (!interlaced) return rows(width, height);
    // Adam7: each pass takes every step-th pixel from its start, across and down.
    static const unsigned kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const auto& pass : kPasses) {
        const std::uint64_t w = width > pass[0] ? (width - pass[0] + pass[2] - 1) / pass[2] : 0;
        const std::uint64_t h = height > pass[1] ? (height - pass[1] + pass[3] - 1) / pass[3] : 0;
        total += rows(w, h);
    }
    return total;
}

}  // namespace

ZQWorkCount& zqPngBytesInflated() {
    static ZQWorkCount count;
    return count;
}

bool zqPngDataFitPicture(const std::uint8_t* data, std::size_t size) {
    if (!zqIsPng(data, size)) return true;
    std::uint64_t room = 0;
    bool rawDeflate = false;  // Apple's crushed PNGs ("CgBI") leave out the stream's header
    z_stream stream{};
    bool started = false;
    std::uint64_t inflated = 0;
    unsigned char window[1 << 16];
    bool fits = true;
    for (std::size_t at = 8; fits && size - at >= 12;) {
        const std::uint32_t length = bigEndian(data + at);
        const std::uint8_t* type = data + at + 4;
        const std::uint8_t* body = data + at + 8;
        if (length > size - at - 12) break;
        if (std::memcmp(type, "CgBI", 4) == 0) rawDeflate = true;
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            const std::uint64_t rows = rowBytes(body);
            if (rows == 0) break;
            room = rows + rows / 8 + 1024;
        }
        if (std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "IDAT", 4) == 0 && room != 0) {
            if (!started && inflateInit2(&stream, rawDeflate ? -MAX_WBITS : MAX_WBITS) != Z_OK) break;
            started = true;
            stream.next_in = const_cast<Bytef*>(body);
            stream.avail_in = length;
            int result = Z_OK;
            do {
                stream.next_out = window;
                stream.avail_out = sizeof window;
                result = inflate(&stream, Z_NO_FLUSH);
                inflated += sizeof window - stream.avail_out;
                fits = inflated <= room;
            } while (fits && result == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0));
            // The end of the stream, or data that the decoder will refuse; a stream that
            // wants more goes on in the next chunk.
            if (result != Z_OK && result != Z_BUF_ERROR) break;
        }
        at += 12 + std::size_t{length};
    }
    if (started) inflateEnd(&stream);
    zqPngBytesInflated().add(inflated);
    return fits;
}

}  // namespace zq
