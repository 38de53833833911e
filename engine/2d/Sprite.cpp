/*
 * Turns a sprite frame, or a plain rectangle of a texture, into one tinted quad per draw. The
 * factories funnel into createWithSpriteFrame, and setSpriteFrame copies the frame's texture,
 * rectangle, rotation and trimming into the sprite. Texture coordinates are computed then and
 * cached in _uv, so a change to the texture, rectangle or rotation must be followed by
 * updateTextureCoords() before draw() uses them. The sprite holds a reference on its texture,
 * frame and program state.
 */
#include "engine/2d/Sprite.h"

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "common/ZQLog.h"
#include "engine/base/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace cocos2d {

Sprite* Sprite::create(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    return createWithTexture(texture, Rect(0.0f, 0.0f, size.width, size.height));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return texture ? createWithSpriteFrame(SpriteFrame::createWithTexture(texture, rect)) : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* sprite = new Sprite();
    sprite->initWithSpriteFrame(frame);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSpriteFrame(frame);
    return true;
}

Sprite::~Sprite() {
    if (_programState) _programState->release();
    if (_spriteFrame) _spriteFrame->release();
    if (_texture) _texture->release();
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    // The new texture is retained before the old one is released, so a texture kept alive only
    // through the old one's owner is not lost in between.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void Sprite::setGLProgram(GLProgram* program) {
    if (!program) {
        setGLProgramState(nullptr);
        return;
    }
    if (!program->isLinked()) {
        zqLog("[Sprite] the program did not build; the sprite keeps its program");
        return;
    }
    // Sprites given the same program this way share one state, so a value set on that state
    // affects them all.
    setGLProgramState(GLProgramState::getOrCreateWithGLProgram(program));
}

void Sprite::setGLProgramState(GLProgramState* state) {
    if (state == _programState) return;
    if (state) state->retain();
    if (_programState) _programState->release();
    _programState = state;
}

GLProgram* Sprite::getGLProgram() const { return _programState ? _programState->getGLProgram() : nullptr; }

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame || frame == _spriteFrame) return;
    frame->retain();
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = frame;
    setTexture(frame->getTexture());
    _rect = frame->getRect();
    _rectRotated = frame->isRotated();
    const Size& original = frame->getOriginalSize();
    setContentSize(original);
    // Lower-left corner of the trimmed picture within the untrimmed one. For a 100 x 80 original
    // trimmed to 60 x 40 with offset (5, -10), it is (20 + 5, 20 - 10) = (25, 10).
    _offsetPosition = Vec2((original.width - _rect.size.width) / 2.0f + frame->getOffset().x,
                           (original.height - _rect.size.height) / 2.0f + frame->getOffset().y);
    updateTextureCoords();
}

void Sprite::setTextureRect(const Rect& rect) {
    _rect = rect;
    // A plain rectangle has no packing turn or trimming, so what the frame left behind is reset.
    _rectRotated = false;
    _offsetPosition = Vec2::ZERO;
    setContentSize(rect.size);
    updateTextureCoords();
}

void Sprite::updateTextureCoords() {
    if (!_texture) return;
    const float w = static_cast<float>(_texture->getPixelsWide());
    const float h = static_cast<float>(_texture->getPixelsHigh());
    // An empty texture would mean dividing by zero; _uv stays as it was.
    if (w <= 0.0f || h <= 0.0f) return;
    // Texture pixel (x, y from the top) to texture coordinates (v from the bottom row).
    auto uv = [w, h](float x, float y) { return Tex2F{x / w, 1.0f - y / h}; };
    const float x = _rect.origin.x, y = _rect.origin.y;
    const float rw = _rect.size.width, rh = _rect.size.height;
    // _rect.size is the upright picture's size, so width and height swap in the texture. A 60 x 40
    // picture at (10, 20) covers x 10 to 50 and y 20 to 80, and its bottom-left corner is read at
    // (10, 20).
    if (_rectRotated) {
        // Packed a quarter turn clockwise: the picture's top edge is the region's right edge.
        _uv[0] = uv(x, y);            // bottom-left
        _uv[1] = uv(x, y + rw);       // bottom-right
        _uv[2] = uv(x + rh, y);       // top-left
        _uv[3] = uv(x + rh, y + rw);  // top-right
    } else {
        // y counts down from the image's top, so the picture's bottom edge is at y + rh.
        _uv[0] = uv(x, y + rh);
        _uv[1] = uv(x + rw, y + rh);
        _uv[2] = uv(x, y);
        _uv[3] = uv(x + rw, y);
    }
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_texture || _displayedOpacity == 0) return;
    // Only the trimmed part is drawn, placed inside the untrimmed content size. With the numbers
    // from setSpriteFrame, the quad runs from (25, 10) to (85, 50).
    const float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
    const float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
    const Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    V3F_C4B_T2F_Quad quad;
    quad.bl = {transform.transformPoint(Vec3(x1, y1, 0.0f)), color, _uv[0]};
    quad.br = {transform.transformPoint(Vec3(x2, y1, 0.0f)), color, _uv[1]};
    quad.tl = {transform.transformPoint(Vec3(x1, y2, 0.0f)), color, _uv[2]};
    quad.tr = {transform.transformPoint(Vec3(x2, y2, 0.0f)), color, _uv[3]};
    if (flags & FLAGS_RENDER_AS_3D) renderer->addQuad3D(_globalZOrder, _texture, _blendFunc, quad, _programState);
    else renderer->addQuad(_globalZOrder, _texture, _blendFunc, quad, _programState);
}

}  // namespace cocos2d
