#include "engine/platform/Image.h"

#include <cstring>
#include <limits>

#include <stb_image.h>

#include "common/ZQLimits.h"
#include "common/ZQLog.h"
#include "engine/platform/FileUtils.h"

namespace cocos2d {

bool Image::fitsLimits(int width, int height) {
    return width > 0 && height > 0 && width <= zq::limits::kMaxImageSide && height <= zq::limits::kMaxImageSide &&
           static_cast<int64_t>(width) * height <= zq::limits::kMaxImagePixels;
}

bool Image::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) return false;
    int w = 0, h = 0, channels = 0;
    if (bytes.size() <= static_cast<size_t>(std::numeric_limits<int>::max()) &&
        stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) && !fitsLimits(w, h)) {
        zqLog("[Image] %d x %d pixels is more than the player decodes, not loaded: %s", w, h, path.c_str());
        return false;
    }
    if (initWithImageData(bytes.data(), bytes.size())) return true;
    zqLog("[Image] cannot decode the image: %s", path.c_str());
    return false;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    int w = 0, h = 0, channels = 0;
    // The header's size decides the allocation: refused before anything is decoded.
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) || !fitsLimits(w, h)) return false;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) return false;
    if (!fitsLimits(w, h)) {
        stbi_image_free(pixels);
        return false;
    }
    _width = w;
    _height = h;
    _hasAlpha = channels == 2 || channels == 4;
    _pixels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    _width = width;
    _height = height;
    _hasAlpha = true;
    _pixels.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return true;
}

}  // namespace cocos2d
