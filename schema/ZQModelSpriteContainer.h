#pragma once

#include <string>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "model/ZQAttributeDecl.h"
#include "schema/ZQChildTrackingModel.h"
#include "schema/ZQModelSprite.h"

namespace cocos2d {
class Sprite;
class SpriteFrame;
class Texture2D;
}  // namespace cocos2d

class ZQAttributeBool;
class ZQAttributeFloat;

// An image sequence: its sprite children are its frames, shown one after another at
// 30 frames per second times "Animation Speed". A still picture is a container with
// one frame. Engine calls run on the main thread only, after the atlases were added.
class ZQBaseModelSpriteContainer : public ZQChildTrackingModel<ZQModelSprite> {
public:
    // Tag of the frame animation that getSprite runs, by which image objects find it.
    static constexpr int kFrameAnimationTag = 76;

    explicit ZQBaseModelSpriteContainer(const std::string& name);
    // The copy starts without frames (its own children fill the list) and a zero offset.
    ZQBaseModelSpriteContainer(const ZQBaseModelSpriteContainer& source);

    // An autoreleased engine sprite of the first frame; with more than one frame it runs
    // the frame animation (tag 76), each frame lasting 1/30 s / speedFactor /
    // "Animation Speed", forever when `loop`, else once. Null, with a log line, when
    // there is no frame or the first frame is in no atlas.
    cocos2d::Sprite* getSprite(float speedFactor, bool loop) const;
    // The sprite frame of frame index (wrapped into the frame count); null without frames.
    cocos2d::SpriteFrame* getSpriteFrame(unsigned index) const;
    // The texture of frame index; null when index is past the last frame.
    cocos2d::Texture2D* getTexture(unsigned index) const;
    // "Size" and "SourceSize" of the frame shown at `time` seconds; (0, 0) without frames.
    cocos2d::Size frameSizeAt(float time) const;
    cocos2d::Size frameSourceSizeAt(float time) const;

    const std::vector<std::shared_ptr<ZQModelSprite>>& frames() const { return trackedChildren(); }
    // The offset of the box collision shape that an asset fits to the first frame.
    const cocos2d::Vec2& shapeOffset() const { return m_shapeOffset; }

    float animationSpeed() const;
    float duration() const;
    bool hasAlpha() const;
    bool isExcludedFromAtlas() const;
    // Clamped to the flag's limits; the attribute reports only a change.
    void setExcludedFromAtlas(bool excluded);

private:
    static const ZQAttributeTable& attributeTable();
    // The frame shown at `time`, or null without frames.
    std::shared_ptr<ZQModelSprite> frameAt(float time) const;

    ZQAttributeFloat* m_animationSpeed = nullptr;
    ZQAttributeFloat* m_duration = nullptr;
    ZQAttributeBool* m_excludedFromAtlas = nullptr;
    ZQAttributeBool* m_hasAlpha = nullptr;
    cocos2d::Vec2 m_shapeOffset;
};

class ZQModelSpriteContainer : public ZQBaseModelSpriteContainer {
    ZQ_MODEL_IDENTITY(ZQModelSpriteContainer, ZQBaseModelSpriteContainer)

public:
    explicit ZQModelSpriteContainer(const std::string& name) : ZQBaseModelSpriteContainer(name) {}
    ZQModelSpriteContainer(const ZQModelSpriteContainer& source) = default;
    static std::shared_ptr<ZQModelSpriteContainer> create(const std::string& name = "") {
        return zqMakeModel<ZQModelSpriteContainer>(name);
    }
};
