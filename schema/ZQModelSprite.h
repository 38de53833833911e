#pragma once

#include <string>

#include "engine/math/Size.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQModel.h"

namespace cocos2d {
class Sprite;
class SpriteFrame;
class Texture2D;
}  // namespace cocos2d

class ZQAttributeSize;
class ZQAttributeString;

// One image of the game: its size, where it sits in its source image, its file format
// and whether it has alpha. The picture reaches the engine as the frame
// "ZQModelSprite_ID<id>" of an atlas (2D drawing) or as an image file of its own
// (textures of meshes and trails). Engine calls run on the main thread only.
class ZQBaseModelSprite : public ZQModel {
public:
    explicit ZQBaseModelSprite(const std::string& name);
    ZQBaseModelSprite(const ZQBaseModelSprite& source);

    // data folder + "/images/ZQModelSprite_ID<id>." + "Format"
    virtual std::string filePath() const;
    // data folder + "/effects/ZQModelSprite_ID<id>." + "Format": a variant that wins
    // over the plain image where a texture is wanted.
    virtual std::string effectsFilePath() const;
    // The name the atlas property lists give this sprite's frame.
    std::string frameName() const;

    // An autoreleased engine sprite showing the frame, anchored at its centre; null when
    // no atlas added the frame to the sprite-frame cache.
    cocos2d::Sprite* createSprite() const;
    // The frame from the sprite-frame cache, or null; nothing is loaded.
    cocos2d::SpriteFrame* spriteFrame() const;
    // The effects image, else the plain image, as a texture: from the texture cache when
    // there, else loaded and set to linear filtering and repeat wrapping; null when
    // neither file loads.
    cocos2d::Texture2D* texture() const;

    const cocos2d::Size& size() const;
    const cocos2d::Size& sourceSize() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeSize* m_size = nullptr;
    ZQAttributeSize* m_sourceSize = nullptr;
    ZQAttributeString* m_format = nullptr;
};

class ZQModelSprite : public ZQBaseModelSprite {
    ZQ_MODEL_IDENTITY(ZQModelSprite, ZQBaseModelSprite)

public:
    explicit ZQModelSprite(const std::string& name) : ZQBaseModelSprite(name) {}
    ZQModelSprite(const ZQModelSprite& source) = default;
    static std::shared_ptr<ZQModelSprite> create(const std::string& name = "") {
        return zqMakeModel<ZQModelSprite>(name);
    }
};
