/*
 * Decodes the largest picture of an icon file into top-down RGBA bytes and sets it as a window's
 * icon. zqDecodeIcon checks the directory, chooses one entry and passes its byte range to the PNG
 * or the bitmap decoder. Both check the sides against the limit before pixels are allocated. If
 * the chosen entry fails to decode, the result is false and no smaller entry is tried.
 */
#include "platform/ZQWindowIcon.h"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>

#include "common/ZQLimits.h"
#include "common/ZQPngChunks.h"
#include "common/ZQPngInflation.h"

namespace {

// Builds the value from the highest byte down: the bytes 28 00 00 00 (hex) give 40. No bounds are
// checked here, so callers must first make sure that the bytes lie within the buffer.
uint32_t readLE(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | b[at + static_cast<size_t>(i)];
    return value;
}

bool sideFits(int side) { return side > 0 && side <= zq::limits::kMaxIconSide; }

bool decodePng(const uint8_t* data, size_t size, ZQIconImage* image) {
    int w = 0, h = 0, channels = 0;
    // The header's size decides the allocation: a few bytes can claim gigabytes.
    if (size > static_cast<size_t>(zq::limits::kMaxIconBytes) || !zq::zqPngChunksFitFile(data, size) ||
        !stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) || !sideFits(w) || !sideFits(h) ||
        !zq::zqPngDataFitPicture(data, size))
        return false;
    // The final 4 asks for RGBA whatever channels the file has, which is why the copy below counts
    // 4 bytes per pixel.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) return false;
    // The load wrote both sides again, so they are checked once more before they size the copy.
    if (!sideFits(w) || !sideFits(h)) {
        stbi_image_free(pixels);
        return false;
    }
    image->width = w;
    image->height = h;
    image->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

// A bitmap as stored in icons: header, bottom-up colour rows, then a 1-bit mask of the
// same height (the header's height counts both).
bool decodeDib(const std::vector<uint8_t>& b, size_t at, size_t size, ZQIconImage* image) {
    // The fields read below end at byte 20 of the header, so 40 bytes cover them all.
    if (size < 40 || readLE(b, at, 4) < 40) return false;
    const int width = static_cast<int>(readLE(b, at + 4, 4));
    // A picture 32 pixels high stores 64 here. A negative height, as top-down bitmaps have, does
    // not become positive by halving, so sideFits refuses it.
    const int height = static_cast<int>(readLE(b, at + 8, 4)) / 2;
    const int bpp = static_cast<int>(readLE(b, at + 14, 2));
    const uint32_t compression = readLE(b, at + 16, 4);
    if (!sideFits(width) || !sideFits(height) || compression != 0) return false;
    if (bpp != 32 && bpp != 24) return false;
    const size_t headerSize = readLE(b, at, 4);
    // Rows are padded to whole 4-byte units: 17 pixels of 24 bits are 408 bits, which round up to
    // 13 units, or 52 bytes.
    const size_t colourStride = ((static_cast<size_t>(width) * static_cast<size_t>(bpp) + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t colours = at + headerSize;
    const size_t mask = colours + colourStride * static_cast<size_t>(height);
    // A mask that is missing or cut short is tolerated and simply not used, whereas colour rows
    // that run past the entry refuse the picture.
    const bool hasMask = mask + maskStride * static_cast<size_t>(height) <= at + size;
    if (colours + colourStride * static_cast<size_t>(height) > at + size) return false;

    image->width = width;
    image->height = height;
    image->rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const size_t row = colours + colourStride * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const size_t src = row + static_cast<size_t>(x) * static_cast<size_t>(bpp / 8);
            uint8_t* dst = &image->rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            // The file stores blue, green, red, so the first and third bytes change places.
            dst[0] = b[src + 2];
            dst[1] = b[src + 1];
            dst[2] = b[src];
            dst[3] = bpp == 32 ? b[src + 3] : 255;
            // One alpha byte other than 0 is enough for the stored alpha to be kept. If all are 0
            // they count as absent, or the whole icon would be invisible.
            anyAlpha = anyAlpha || (bpp == 32 && dst[3] != 0);
        }
    }
    // Without alpha values of its own, the mask says which pixels are transparent.
    if (!anyAlpha && hasMask) {
        for (int y = 0; y < height; ++y) {
            const size_t row = mask + maskStride * static_cast<size_t>(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                // The highest bit is the leftmost pixel: x = 10 is bit 5 of the row's byte 1.
                bool transparent = (b[row + static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1;
                image->rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] =
                    transparent ? 0 : 255;
            }
        }
    } else if (!anyAlpha) {
        // With neither alpha nor a mask, every pixel is made opaque.
        for (size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;
    }
    return true;
}

}  // namespace

bool zqDecodeIcon(const std::vector<uint8_t>& b, ZQIconImage* image) {
    if (b.size() < 6 || readLE(b, 0, 2) != 0 || readLE(b, 2, 2) != 1) return false;
    const size_t count = readLE(b, 4, 2);
    // Six header bytes and 16 for each entry must be there: 3 entries need 54 bytes.
    if (count == 0 || 6 + count * 16 > b.size()) return false;
    // The largest entry; a size byte of 0 means 256.
    size_t best = 0;
    int bestArea = -1;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 6 + i * 16;
        int w = b[entry] ? b[entry] : 256, h = b[entry + 1] ? b[entry + 1] : 256;
        // The strict comparison keeps the first of several entries of equal area.
        if (w * h > bestArea) {
            bestArea = w * h;
            best = entry;
        }
    }
    const size_t size = readLE(b, best + 8, 4);
    const size_t offset = readLE(b, best + 12, 4);
    // Comparing the size with what is left after the offset avoids a sum that could wrap around.
    if (offset >= b.size() || size > b.size() - offset || size < 8) return false;
    if (zq::zqIsPng(b.data() + offset, size)) return decodePng(b.data() + offset, size, image);
    return decodeDib(b, offset, size, image);
}

bool zqSetWindowIcon(SDL_Window* window, const std::vector<uint8_t>& bytes) {
    if (!window) return false;
    ZQIconImage image;
    if (!zqDecodeIcon(bytes, &image)) return false;
    // The surface uses the pixels of `image` in place, so `image` must outlive it. SDL keeps its
    // own copy of the icon, which lets the surface be freed right after it is set.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                                             image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}
