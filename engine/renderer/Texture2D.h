#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/math/Size.h"
#include "engine/renderer/RenderBackend.h"

namespace cocos2d {

class Image;

// An image held by the render backend. One texel is one design unit of content size.
// Without a GL context (headless) the texture keeps its size but no storage.
class Texture2D : public Ref {
public:
    using TexParams = cocos2d::TexParams;

    Texture2D();
    ~Texture2D() override;

    bool initWithImage(Image* image);
    // Takes the image's pixels instead of copying them, which leaves it empty: a picture
    // read only to become a texture (a whole screen's splash) costs no second buffer.
    bool initWithImageTaken(Image& image);
    bool initWithData(const uint8_t* rgbaTopRowFirst, int width, int height);
    // Storage of width x height pixels with undefined contents, to draw into.
    bool initWithSize(int width, int height);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    // Backend handle (the GL texture name); 0 without storage.
    uint32_t getName() const { return _name; }

    bool hasMipmaps() const { return _hasMipmaps; }
    void generateMipmap();
    // GL enums; a mipmap minification filter needs mipmaps.
    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return _params; }

private:
    bool upload(const uint8_t* rgbaBottomRowFirst, int width, int height);

    std::shared_ptr<RenderBackend> _backend;
    uint32_t _name = 0;
    int _width = 0;
    int _height = 0;
    bool _hasMipmaps = false;
    TexParams _params{0x2601 /*LINEAR*/, 0x2601 /*LINEAR*/, 0x812F /*CLAMP_TO_EDGE*/, 0x812F /*CLAMP_TO_EDGE*/};
};

}  // namespace cocos2d
