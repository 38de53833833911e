/*
 * Builds the texture on the first call and finds it in the texture cache afterwards. The image
 * only carries the pixels, so its creating reference is dropped at once; if its setup fails, the
 * result is null.
 */
#include "game2d/ZQDummyTexture.h"

#include "engine/platform/Image.h"
#include "engine/renderer/TextureCache.h"

cocos2d::Texture2D* getDummyTexture() {
    static const char* const kKey = "Kestrova Dummy Texture";
    cocos2d::TextureCache* cache = cocos2d::TextureCache::sharedTextureCache();
    if (cocos2d::Texture2D* cached = cache->getTextureForKey(kKey)) return cached;
    static const uint8_t kWhite[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                              255, 255, 255, 255, 255, 255, 255, 255};
    auto* image = new cocos2d::Image();
    cocos2d::Texture2D* texture = image->initWithRawData(kWhite, 2, 2) ? cache->addImage(image, kKey) : nullptr;
    image->release();
    return texture;
}
