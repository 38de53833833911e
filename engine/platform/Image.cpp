#include "engine/platform/Image.h"

#include <cstring>
#include <limits>

#include <stb_image.h>

#include "engine/platform/FileUtils.h"

namespace cocos2d {

bool Image::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    return !bytes.empty() && initWithImageData(bytes.data(), bytes.size());
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) return false;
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
