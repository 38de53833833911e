#include "schema/ZQModelSprite.h"

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "schema/ZQResourcePath.h"

namespace {

constexpr uint32_t kGlLinear = 0x2601;
constexpr uint32_t kGlLinearMipmapLinear = 0x2703;
constexpr uint32_t kGlRepeat = 0x2901;

// The texture cached under `path`, else the file loaded and given the sampling that
// sprite textures use (they tile on meshes and trails); null when it does not load. The
// cache itself tells a picture that is missing (passed over: most sprites have no effects
// picture) from one that is there but cannot be read (named once with its cause), so the
// file is not looked at here first.
cocos2d::Texture2D* cachedOrLoadedTexture(const std::string& path) {
    cocos2d::TextureCache* cache = cocos2d::TextureCache::sharedTextureCache();
    if (cocos2d::Texture2D* cached = cache->getTextureForKey(path)) return cached;
    cocos2d::Texture2D* texture = cache->addImage(path);
    if (!texture) return nullptr;
    texture->setTexParameters(
        {texture->hasMipmaps() ? kGlLinearMipmapLinear : kGlLinear, kGlLinear, kGlRepeat, kGlRepeat});
    return texture;
}

}  // namespace

const ZQAttributeTable& ZQBaseModelSprite::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::size("Size").bind(&ZQBaseModelSprite::m_size),
        zqattr::rect("Source Rect"),
        zqattr::size("SourceSize").bind(&ZQBaseModelSprite::m_sourceSize),
        zqattr::text("Format", "png").bind(&ZQBaseModelSprite::m_format),
        zqattr::point("Offset"),
        zqattr::boolean("Has Alpha"),
        zqattr::text("Image Hash"),
    };
    return table;
}

ZQBaseModelSprite::ZQBaseModelSprite(const std::string& name) : ZQModel(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelSprite::ZQBaseModelSprite(const ZQBaseModelSprite& source) : ZQModel(source) {
    bindAttributes(this, attributeTable());
}

std::string ZQBaseModelSprite::filePath() const {
    return zqResourcePath(ZQModelController::getInstance()->dataFolder(), "/images/ZQModelSprite_ID", id(),
                          m_format ? m_format->value() : std::string());
}

std::string ZQBaseModelSprite::effectsFilePath() const {
    return zqResourcePath(ZQModelController::getInstance()->dataFolder(), "/effects/ZQModelSprite_ID", id(),
                          m_format ? m_format->value() : std::string());
}

std::string ZQBaseModelSprite::frameName() const {
    return "ZQModelSprite_ID" + std::to_string(static_cast<unsigned>(id()));
}

cocos2d::Sprite* ZQBaseModelSprite::createSprite() const {
    cocos2d::Sprite* sprite = cocos2d::Sprite::createWithSpriteFrameName(frameName());
    if (sprite) sprite->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    return sprite;
}

cocos2d::SpriteFrame* ZQBaseModelSprite::spriteFrame() const {
    return cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName());
}

cocos2d::Texture2D* ZQBaseModelSprite::texture() const {
    if (cocos2d::Texture2D* effects = cachedOrLoadedTexture(effectsFilePath())) return effects;
    return cachedOrLoadedTexture(filePath());
}

const cocos2d::Size& ZQBaseModelSprite::size() const {
    static const cocos2d::Size none;
    return m_size ? m_size->value() : none;
}

const cocos2d::Size& ZQBaseModelSprite::sourceSize() const {
    static const cocos2d::Size none;
    return m_sourceSize ? m_sourceSize->value() : none;
}
