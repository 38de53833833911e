/*
 * Makes an off-screen texture with its framebuffer and sends drawing into it between begin() and
 * end(). Both begin calls go through beginCapture, which opens a target pass on the renderer and
 * saves the Director's projection and model-view matrices; end() reads the matrices, restores the
 * saved ones and closes the pass with their product. Code in between must balance its own matrix
 * pushes, or end() pops the wrong entries. _capturing makes a nested begin and a stray end do
 * nothing. visit() shows the texture through a sprite that is owned here but is not a child.
 */
#include "engine/2d/RenderTexture.h"

#include "common/ZQLog.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace cocos2d {

RenderTexture* RenderTexture::create(int width, int height) {
    auto* texture = new RenderTexture();
    if (texture->init() && texture->initWithWidthAndHeight(width, height)) {
        texture->autorelease();
        return texture;
    }
    // Deleted directly because autorelease is called only on success; the destructor copes with
    // members that were never set.
    delete texture;
    return nullptr;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    if (width < 1 || height < 1 || width > MAX_SIZE || height > MAX_SIZE) {
        zqLog("[RenderTexture] cannot make a %d x %d render texture (sides 1 to %d)", width, height, MAX_SIZE);
        return false;
    }
    _backend = Director::getInstance()->getRenderer()->getBackend();
    _texture = new Texture2D();
    _texture->initWithSize(width, height);
    if (_texture->getName()) {
        _framebuffer = _backend->createFramebuffer(_texture->getName());
        if (!_framebuffer) {
            zqLog("[RenderTexture] no framebuffer for a %d x %d render texture", width, height);
            return false;
        }
        // Clears through the backend at once, outside the renderer's passes, so the texture is
        // transparent even if shown before the first begin().
        const Color4F transparent(0, 0, 0, 0);
        _backend->beginTarget(_framebuffer, width, height, &transparent);
        _backend->endTarget();
    }
    _sprite = Sprite::createWithTexture(_texture);
    // The factory returns an autoreleased sprite, so this reference keeps it until the destructor.
    _sprite->retain();
    return true;
}

RenderTexture::~RenderTexture() {
    if (_sprite) _sprite->release();
    if (_texture) _texture->release();
    // The shared _backend pointer keeps the backend alive long enough for this call.
    if (_framebuffer) _backend->deleteFramebuffer(_framebuffer);
}

void RenderTexture::begin() { beginCapture(nullptr); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    const Color4F color(r, g, b, a);
    beginCapture(&color);
}

void RenderTexture::beginCapture(const Color4F* clearColor) {
    if (_capturing) return;  // a texture cannot be drawn into twice at once
    _capturing = true;
    Director::getInstance()->getRenderer()->beginTargetPass(_framebuffer, _texture->getPixelsWide(),
                                                            _texture->getPixelsHigh(), clearColor);
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    Mat4 projection;
    // One unit is one pixel: in a 256 x 128 texture, (128, 64) projects to the centre.
    Mat4::createOrthographicOffCenter(0.0f, static_cast<float>(_texture->getPixelsWide()), 0.0f,
                                      static_cast<float>(_texture->getPixelsHigh()), -1024.0f, 1024.0f, &projection);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
}

void RenderTexture::end() {
    if (!_capturing) return;
    _capturing = false;
    Director* director = Director::getInstance();
    // Must be read before the pops, which bring back the outer matrices.
    const Mat4 viewProjection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) *
                                director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->getRenderer()->endTargetPass(viewProjection);
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    Node::visit(renderer, parentTransform, parentFlags);
    // Not being a child, the sprite inherits neither global z nor camera mask, so both are copied
    // on each visit.
    _sprite->setGlobalZOrder(_globalZOrder);
    _sprite->setCameraMask(_cameraMask, false);
    _sprite->visit(renderer, _modelViewTransform, parentFlags | FLAGS_TRANSFORM_DIRTY);
}

}  // namespace cocos2d
