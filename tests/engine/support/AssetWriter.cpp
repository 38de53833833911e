/*
 * Makes small assets for tests: PNG pictures, a bitmap font of digits, plain text files and the
 * text of a sprite atlas plist. Pictures take one of two routes. The per-pixel writer holds the
 * whole picture in memory and leaves the encoding to stb, while the row writers build the PNG
 * themselves: signature and header first, then rows pulled one at a time through a shared deflate
 * loop, then the data and end chunks. On that second route only the compressed bytes are held
 * whole, so very large pictures stay cheap to make.
 */
#include "tests/engine/support/AssetWriter.h"

#include <stb_image_write.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

namespace zqtest {

// Calls `pixel` once for each position, row by row from the top. Sizes are multiplied as size_t so
// that a large picture does not overflow int. With a width of 3, pixel (2, 1) starts at byte (1 *
// 3 + 2) * 4 = 20.
bool writePng(const std::string& path, int width, int height, const std::function<Rgba(int x, int y)>& pixel) {
    std::vector<uint8_t> data(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba c = pixel(x, y);
            uint8_t* p = &data[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return stbi_write_png(path.c_str(), width, height, 4, data.data(), width * 4) != 0;
}

namespace {

// Appends the highest byte first, as PNG wants its numbers: 300 becomes 00 00 01 2c.
void putBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

// A chunk: its length, its type and data, and the CRC of both.
void putChunk(std::ofstream& out, const char* type, const std::string& data) {
    std::string chunk;
    // The length counts the data alone, while the CRC below also covers the four type bytes. An
    // empty chunk such as IEND therefore has length 0 but still carries a CRC.
    putBigEndian(chunk, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    chunk += typed;
    putBigEndian(chunk, static_cast<uint32_t>(
                            crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
    out << chunk;
}

}  // namespace

// Deflates what `next` gives, piece by piece, until it gives an empty piece.
bool deflatePieces(const std::function<std::string()>& next, std::string& compressed) {
    // Zeroed so that zlib finds no custom allocator and uses its own.
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK) return false;
    std::string buffer(1 << 16, '\0');
    for (bool last = false; !last;) {
        std::string piece = next();
        // The empty piece doubles as the end mark, so a source must not return one before it is
        // done.
        last = piece.empty();
        // zlib reads straight from the piece, which therefore has to live until the inner loop has
        // consumed it.
        stream.next_in = reinterpret_cast<Bytef*>(piece.data());
        stream.avail_in = static_cast<uInt>(piece.size());
        // A completely filled buffer means more output may be waiting, so the same input goes
        // round again. Room left over means zlib has taken the whole piece, or, on the last round,
        // has finished the stream.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(buffer.data(), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return true;
}

namespace {

// The signature and the header of an 8-bit RGBA picture.
void putPngHead(std::ofstream& out, int width, int height, bool interlaced) {
    out << std::string("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    // The explicit length matters: the zero bytes would otherwise end the string early.
    header += std::string("\x08\x06\x00\x00", 4);  // 8-bit RGBA, deflated, filtered by row
    header += interlaced ? '\x01' : '\x00';
    putChunk(out, "IHDR", header);
}

bool putPngData(std::ofstream& out, const std::string& compressed) {
    putChunk(out, "IDAT", compressed);
    putChunk(out, "IEND", "");
    // A stream's failure state sticks, so this also reports a file that could not be opened or an
    // earlier write that failed.
    return static_cast<bool>(out);
}

}  // namespace

// Asks `paintRow` for each row once, from the top, handing it width * 4 zeroed bytes; pixels it
// leaves alone stay transparent black.
bool writePngRows(const std::string& path, int width, int height,
                  const std::function<void(int y, uint8_t* rgba)>& paintRow) {
    std::ofstream out(path, std::ios::binary);
    putPngHead(out, width, height, false);
    int y = 0;
    std::string compressed;
    const bool deflated = deflatePieces(
        [&]() -> std::string {
            if (y == height) return std::string();
            // The filter byte also keeps a row from ever being empty, which would end the
            // deflating too soon.
            std::string line(1 + static_cast<size_t>(width) * 4, '\0');  // the filter "none", then the pixels
            paintRow(y++, reinterpret_cast<uint8_t*>(&line[1]));
            return line;
        },
        compressed);
    return deflated && putPngData(out, compressed);
}

bool writeBlankPng(const std::string& path, int width, int height, Rgba colour, const BlankPngOptions& options) {
    std::ofstream out(path, std::ios::binary);
    putPngHead(out, width, height, options.interlaced);
    // The rows of each pass (one pass of the whole picture, or Adam7's seven), each with
    // the filter "none", then the extra bytes.
    struct Pass {
        // The first column and row a pass covers, and its steps across and down.
        int x, y, dx, dy;
    };
    const std::vector<Pass> passes = options.interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8},
                                                                            {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2},
                                                                            {0, 1, 1, 2}}
                                                        : std::vector<Pass>{{0, 0, 1, 1}};
    std::vector<std::pair<int, int>> rows;  // (pixels, count) of each pass
    for (const Pass& p : passes) {
        // Rounds up, so a partly filled step still counts. For a width of 10, the pass starting at
        // column 4 with step 8 has (10 - 4 + 7) / 8 = 1 pixel; for a width of 3 it has none.
        const int across = width > p.x ? (width - p.x + p.dx - 1) / p.dx : 0;
        const int down = height > p.y ? (height - p.y + p.dy - 1) / p.dy : 0;
        // A pass without pixels has no rows in the data, not even filter bytes, so it must be left
        // out. A 1x1 interlaced picture keeps just the first pass.
        if (across > 0 && down > 0) rows.emplace_back(across, down);
    }
    const uint8_t channels[4] = {colour.r, colour.g, colour.b, colour.a};
    size_t pass = 0;
    int row = 0;
    size_t extra = options.extraBytes;
    std::string compressed;
    const bool deflated = deflatePieces(
        [&]() -> std::string {
            if (pass < rows.size()) {
                std::string line(1 + static_cast<size_t>(rows[pass].first) * 4, '\0');
                for (size_t x = 0; x < static_cast<size_t>(rows[pass].first); ++x)
                    for (size_t c = 0; c < 4; ++c)
                        line[1 + 4 * x + c] = static_cast<char>(channels[c]);
                if (++row == rows[pass].second) {
                    ++pass;
                    row = 0;
                }
                return line;
            }
            // Extra zeros follow the last row in the same deflate stream, at most 1 MiB at a time
            // so that a huge count needs little memory. Once none remain the piece is empty, which
            // ends the stream.
            const size_t piece = std::min<size_t>(extra, 1 << 20);
            extra -= piece;
            return std::string(piece, '\0');
        },
        compressed);
    return deflated && putPngData(out, compressed);
}

// The temporary stream closes at the end of the statement, so the text is written out before the
// caller goes on.
void writeTextFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Puts digits.png beside the font file, since the page line names it without a folder. The ten
// glyphs are identical white cells, 6 pixels wide, filling 60 of the 64 columns.
bool writeDigitFont(const std::string& fontPath) {
    const size_t slash = fontPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : fontPath.substr(0, slash + 1);
    if (!writePng(folder + "digits.png", 64, 8, [](int, int) { return Rgba{255, 255, 255, 255}; })) return false;
    std::string text =
        "info face=\"Digits\" size=8\ncommon lineHeight=10 base=8 scaleW=64 scaleH=8 pages=1\n"
        "page id=0 file=\"digits.png\"\nchars count=10\n";
    // '0' + digit is an int, so its character code is printed: digit 3 gives id=51 at x=18.
    for (int digit = 0; digit < 10; ++digit)
        text += "char id=" + std::to_string('0' + digit) + " x=" + std::to_string(digit * 6) +
                " y=0 width=6 height=8 xoffset=0 yoffset=1 xadvance=7 page=0 chnl=15\n";
    writeTextFile(fontPath, text);
    return true;
}

// Frames are described as untrimmed: no offset, and a source size equal to the frame's own. Width
// and height are written as given, also for rotated frames, with no swap.
std::string atlasPlist(const std::string& textureFile, int width, int height, const std::vector<AtlasFrame>& frames) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const AtlasFrame& f : frames) {
        out << "<key>" << f.name << "</key>\n<dict>\n"
            << "<key>frame</key><string>{{" << f.x << "," << f.y << "},{" << f.w << "," << f.h << "}}</string>\n"
            << "<key>offset</key><string>{0,0}</string>\n"
            << "<key>rotated</key>" << (f.rotated ? "<true/>" : "<false/>") << "\n"
            << "<key>sourceColorRect</key><string>{{0,0},{" << f.w << "," << f.h << "}}</string>\n"
            << "<key>sourceSize</key><string>{" << f.w << "," << f.h << "}</string>\n</dict>\n";
    }
    out << "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n"
        << "<key>size</key><string>{" << width << "," << height << "}</string>\n"
        << "<key>textureFileName</key><string>" << textureFile << "</string>\n</dict>\n</dict>\n</plist>\n";
    return out.str();
}

}  // namespace zqtest
