#include "engine/platform/Image.h"

#include <cstdlib>
#include <cstring>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include <stb_image.h>

#include "common/ZQLimits.h"
#include "common/ZQLog.h"
#include "common/ZQPngChunks.h"
#include "common/ZQPngInflation.h"
#include "engine/platform/FileUtils.h"

namespace cocos2d {

bool Image::fitsLimits(int width, int height) {
    return width > 0 && height > 0 && width <= zq::limits::kMaxImageSide && height <= zq::limits::kMaxImageSide &&
           static_cast<int64_t>(width) * height <= zq::limits::kMaxImagePixels;
}

// The decoder's buffers come from the C allocator (stb_image's default, as the system's
// library is built), as do the copies of raw pixels.
void Image::FreePixels::operator()(uint8_t* pixels) const { std::free(pixels); }

namespace {

struct Decoded {
    int width = 0;
    int height = 0;
    bool hasAlpha = true;
    Image::Pixels pixels;   // null when the bytes held no picture
};

Decoded decode(const uint8_t* data, size_t size) {
    Decoded decoded;
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        !zq::zqPngChunksFitFile(data, size))
        return decoded;
    int channels = 0;
    // The header's size decides the allocation: refused before anything is decoded.
    if (!stbi_info_from_memory(data, static_cast<int>(size), &decoded.width, &decoded.height, &channels) ||
        !Image::fitsLimits(decoded.width, decoded.height) || !zq::zqPngDataFitPicture(data, size))
        return decoded;
    Image::Pixels pixels(
        stbi_load_from_memory(data, static_cast<int>(size), &decoded.width, &decoded.height, &channels, 4));
    if (!pixels || !Image::fitsLimits(decoded.width, decoded.height)) return decoded;
    decoded.hasAlpha = channels == 2 || channels == 4;
    decoded.pixels = std::move(pixels);
    return decoded;
}

// Files being decoded ahead, by full path, until someone takes them.
struct Ahead {
    std::mutex lock;
    std::map<std::string, std::future<Decoded>> files;
};

Ahead& ahead() {
    static Ahead state;
    return state;
}

std::optional<Decoded> takeDecodedAhead(const std::string& path) {
    std::future<Decoded> decoding;
    {
        Ahead& state = ahead();
        std::lock_guard<std::mutex> hold(state.lock);
        if (state.files.empty()) return std::nullopt;
        auto found = state.files.find(FileUtils::getInstance()->fullPathForFilename(path));
        if (found == state.files.end()) return std::nullopt;
        decoding = std::move(found->second);
        state.files.erase(found);
    }
    return decoding.get();
}

}  // namespace

void Image::decodeAhead(const std::string& path) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) return;
    Ahead& state = ahead();
    std::lock_guard<std::mutex> hold(state.lock);
    if (state.files.count(fullPath) != 0) return;
    state.files.emplace(fullPath, std::async(std::launch::async, [fullPath] {
                            std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
                            return decode(bytes.data(), bytes.size());
                        }));
}

bool Image::initWithImageFile(const std::string& path) {
    // A picture decoded ahead is taken as it is; one that failed there is read again below,
    // which says why.
    if (std::optional<Decoded> decoded = takeDecodedAhead(path))
        if (take(decoded->width, decoded->height, decoded->hasAlpha, std::move(decoded->pixels))) return true;
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) return false;
    int w = 0, h = 0, channels = 0;
    if (bytes.size() <= static_cast<size_t>(std::numeric_limits<int>::max()) &&
        stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) && !fitsLimits(w, h)) {
        zqLog("[Image] %d x %d pixels is more than the player decodes, not loaded: %s", w, h, path.c_str());
        return false;
    }
    if (!zq::zqPngChunksFitFile(bytes.data(), bytes.size())) {
        zqLog("[Image] a chunk claims more bytes than the file holds, not loaded: %s", path.c_str());
        return false;
    }
    if (!zq::zqPngDataFitPicture(bytes.data(), bytes.size())) {
        zqLog("[Image] its pixel data inflate beyond the picture's size, not loaded: %s", path.c_str());
        return false;
    }
    if (initWithImageData(bytes.data(), bytes.size())) return true;
    zqLog("[Image] cannot decode the image: %s", path.c_str());
    return false;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    Decoded decoded = decode(data, size);
    return take(decoded.width, decoded.height, decoded.hasAlpha, std::move(decoded.pixels));
}

bool Image::take(int width, int height, bool hasAlpha, Pixels pixels) {
    if (!pixels) return false;
    _width = width;
    _height = height;
    _hasAlpha = hasAlpha;
    _pixels = std::move(pixels);
    return true;
}

Image::Pixels Image::takePixels() {
    _width = 0;
    _height = 0;
    return std::move(_pixels);
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    Pixels pixels(static_cast<uint8_t*>(std::malloc(bytes)));
    if (!pixels) return false;
    std::memcpy(pixels.get(), rgba, bytes);
    return take(width, height, true, std::move(pixels));
}

}  // namespace cocos2d
