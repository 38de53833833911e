#pragma once

#include <cstdint>
#include <memory>

#include "engine/2d/Node.h"

namespace cocos2d {

class RenderBackend;
class Sprite;
class Texture2D;

// A texture that drawing goes into. Between begin() and end(), whatever is visited lands in
// the texture instead of the screen: the texture shows design units (0, 0) to (width,
// height) of the space that the Director's model-view matrix, as it stands at end(), maps
// drawing into (begin saves that matrix and end restores it, so changes made in between
// hold for the capture only). The capture is drawn at end(), before the pass around it,
// and leaves the framebuffer binding and viewport as they were.
//
// The node shows the result through getSprite(): upright as drawn, centred on the node's
// position, turned and scaled with the node (a y scale of -1 shows it upside down).
class RenderTexture : public Node {
public:
    static constexpr int MAX_SIZE = 4096;

    // width x height pixels (one per design unit), cleared to transparent. Null, with a log
    // line, for a side outside 1 .. MAX_SIZE or a framebuffer the GL cannot make.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();

    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const { return _texture; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    RenderTexture() = default;
    bool initWithWidthAndHeight(int width, int height);
    void beginCapture(const Color4F* clearColor);

    std::shared_ptr<RenderBackend> _backend;
    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    uint32_t _framebuffer = 0;
    bool _capturing = false;
};

}  // namespace cocos2d
