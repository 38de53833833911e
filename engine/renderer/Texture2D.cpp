/*
 * Keeps an image in the render backend under a numeric name, with its size, sampling parameters
 * and a mipmap flag. The init methods that take pixels turn the rows bottom first and pass through
 * upload, which checks the size limit and replaces earlier storage; initWithSize reserves storage
 * without pixels. Parameters are remembered here and sent again whenever storage is made, so they
 * may be set before or after an init.
 */
#include "engine/renderer/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "common/ZQLog.h"
#include "engine/base/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"

namespace cocos2d {

// The backend is shared and fixed at creation: the name is only valid in the backend that gave it,
// so a later Renderer::setBackend does not move this texture.
Texture2D::Texture2D() : _backend(Director::getInstance()->getRenderer()->getBackend()) {}

Texture2D::~Texture2D() {
    if (_name) _backend->deleteTexture(_name);
}

bool Texture2D::initWithImage(Image* image) {
    return image && initWithData(image->getData(), image->getWidth(), image->getHeight());
}

bool Texture2D::initWithImageTaken(Image& image) {
    // The size is read before takePixels, which leaves the image empty.
    const int width = image.getWidth(), height = image.getHeight();
    const Image::Pixels pixels = image.takePixels();
    if (!pixels || width <= 0 || height <= 0) return false;
    // Rows swap in place: the pages are the decoder's, already touched.
    const size_t row = static_cast<size_t>(width) * 4;
    // With 5 rows, rows 0 and 4 swap, then 1 and 3; row 2 stays, as top and bottom meet there.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.get() + row * static_cast<size_t>(top), pixels.get() + row * static_cast<size_t>(top + 1),
                         pixels.get() + row * static_cast<size_t>(bottom));
    return upload(pixels.get(), width, height);
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    // Backends take rows bottom first, so that texture v grows upwards like design y. Every
    // byte is written below: the buffer is not cleared first.
    const size_t row = static_cast<size_t>(width) * 4;
    std::unique_ptr<uint8_t[]> flipped(new uint8_t[row * static_cast<size_t>(height)]);
    // With 3 rows, source row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[row * static_cast<size_t>(height - 1 - y)], rgba + row * static_cast<size_t>(y), row);
    return upload(flipped.get(), width, height);
}

bool Texture2D::upload(const uint8_t* rgbaBottomRowFirst, int width, int height) {
    // A driver refuses a larger texture and samples the name as black.
    const int largest = _backend->maxTextureSide();
    // A limit of 0 means none is known, so nothing is refused. A refusal comes before the old
    // storage is deleted, so the texture keeps its previous picture and size.
    if (largest > 0 && (width > largest || height > largest)) {
        zqLog("[Texture2D] %d x %d pixels is more than this GL takes as one texture (%d a side), not made", width,
              height, largest);
        return false;
    }
    if (_name) _backend->deleteTexture(_name);
    // Without a GL context the name is 0; the size is kept all the same and the call succeeds.
    _name = _backend->createTexture(width, height, rgbaBottomRowFirst);
    _width = width;
    _height = height;
    // New storage has only its base level, so mipmaps made for the old one no longer count.
    _hasMipmaps = false;
    // A new backend texture starts with the backend's default filters and wrapping; the remembered
    // ones must be put back.
    if (_name) _backend->setTextureParameters(_name, _params);
    return true;
}

bool Texture2D::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (_name) _backend->deleteTexture(_name);
    _name = _backend->createTexture(width, height, nullptr);
    _width = width;
    _height = height;
    _hasMipmaps = false;
    if (_name) _backend->setTextureParameters(_name, _params);
    return true;
}

void Texture2D::generateMipmap() {
    if (_name) _hasMipmaps = _backend->generateMipmap(_name);
}

void Texture2D::setTexParameters(const TexParams& params) {
    _params = params;
    if (_name) _backend->setTextureParameters(_name, params);
}

}  // namespace cocos2d
