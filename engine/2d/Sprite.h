#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "engine/renderer/Types.h"

namespace cocos2d {

class GLProgram;
class GLProgramState;
class SpriteFrame;
class Texture2D;

// A textured quad: a whole texture, a rectangle of one, or a sprite frame of an atlas.
// Its content size is the picture's untrimmed size; anchor point (0.5, 0.5).
class Sprite : public Node {
public:
    // Null when the image file is missing or cannot be decoded.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the sprite-frame cache has no frame of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    // Shows another frame (the content size follows it).
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    Texture2D* getTexture() const { return _texture; }
    // rect in texture pixels, origin top left.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // Draws with this program (its shared state) or state instead of the built-in one;
    // null goes back to the built-in program. A program that did not build is refused with
    // a log line, and the sprite keeps what it had.
    void setGLProgram(GLProgram* program);
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _programState; }
    GLProgram* getGLProgram() const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Sprite() = default;
    bool initWithSpriteFrame(SpriteFrame* frame);

private:
    void setTexture(Texture2D* texture);
    void updateTextureCoords();

    Texture2D* _texture = nullptr;
    SpriteFrame* _spriteFrame = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offsetPosition;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    GLProgramState* _programState = nullptr;
    Tex2F _uv[4];  // bottom-left, bottom-right, top-left, top-right
};

}  // namespace cocos2d
