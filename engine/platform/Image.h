#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/ZQWorkCount.h"
#include "engine/base/Ref.h"

namespace cocos2d {

// Decoded pixels of an image file (PNG, JPEG, BMP, TGA, GIF through stb_image), always
// RGBA 8-bit, rows from the top.
class Image : public Ref {
public:
    // Pixels in a buffer of the C allocator: the decoder's own, kept without a copy (a
    // copy of a picture at the limit was another 64 MB of fresh memory, and its time).
    struct FreePixels {
        void operator()(uint8_t* pixels) const;
    };
    using Pixels = std::unique_ptr<uint8_t[], FreePixels>;

    Image() = default;

    // Pictures the player decodes: each side within the limit of common/ZQLimits.h. A
    // larger one is refused by the size its header gives, before it is decoded.
    static bool fitsLimits(int width, int height);

    // Reads the whole file whatever its extension says; false (and a log line naming the
    // file) when it cannot be decoded or is larger than the limits. `textureSide`, when not
    // 0, is the largest side of the texture the picture is read for: a picture beyond it is
    // refused before it is decoded too.
    bool initWithImageFile(const std::string& path, int textureSide = 0);
    bool initWithImageData(const uint8_t* data, size_t size);
    // Raw RGBA pixels, rows from the top.
    bool initWithRawData(const uint8_t* rgba, int width, int height);

    // Starts decoding an image file on a worker thread, ahead of its first use, so that a
    // picture the first screen shows is decoded while the window opens. The next
    // initWithImageFile of the same file takes that result (waiting for the worker if it
    // has not finished) instead of decoding the file again.
    static void decodeAhead(const std::string& path);

    // While set, a picture read on the thread that set it is decoded on a worker while that
    // thread waits in short slices, asking `giveUp` before each (the player sets it while
    // its game loads, answering whether the player is ending): a picture given up is not
    // loaded, without a line, and its decode finishes on its own, waited for by nobody. So
    // is one decoded ahead. Null sets it off.
    static void setGiveUpWhen(std::function<bool()> giveUp);
    // For tests: runs on the decoding thread before each file's pixels are decoded, with the
    // file's path (a test holds a decode there).
    static void holdDecodesForTests(std::function<void(const std::string& path)> hold);

    // The decoder's runs over the whole process, on any thread: each picture whose pixels
    // were decoded, or were tried.
    static const ZQWorkCount& decoderRuns();

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const uint8_t* getData() const { return _pixels.get(); }
    bool hasAlpha() const { return _hasAlpha; }
    // Hands the pixels over (rows from the top) and leaves the image empty.
    Pixels takePixels();

private:
    // Takes decoded pixels; false when there are none.
    bool take(int width, int height, bool hasAlpha, Pixels pixels);

    int _width = 0;
    int _height = 0;
    bool _hasAlpha = true;
    Pixels _pixels;
};

}  // namespace cocos2d
