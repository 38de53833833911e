#include "engine/renderer/Texture2D.h"

#include <cstring>
#include <vector>

#include "engine/base/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"

namespace cocos2d {

Texture2D::Texture2D() : _backend(Director::getInstance()->getRenderer()->getBackend()) {}

Texture2D::~Texture2D() {
    if (_name) _backend->deleteTexture(_name);
}

bool Texture2D::initWithImage(Image* image) {
    return image && initWithData(image->getData(), image->getWidth(), image->getHeight());
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    // Backends take rows bottom first, so that texture v grows upwards like design y.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[row * static_cast<size_t>(height - 1 - y)], rgba + row * static_cast<size_t>(y), row);
    if (_name) _backend->deleteTexture(_name);
    _name = _backend->createTexture(width, height, flipped.data());
    _width = width;
    _height = height;
    _hasMipmaps = false;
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
