#pragma once

#include <memory>

#include "game2d/ZQPObjectAsset.h"

namespace cocos2d {
class GLProgram;
class RenderTexture;
}  // namespace cocos2d
class ZQModelObjectMirror;

// A reflection, typically of water. The game field draws itself once more into the
// mirror's render texture between beginCapture and endCapture, with the region one mirror
// height above the mirror in view; the mirror then shows that texture upside down at its
// place. The game's own fragment shader (data/shaders/WaterReflection.fsh) tints it with
// the model's colour through the uniform "u_shadeColor"; without that file, or when it does
// not compile, the reflection is drawn untinted with the engine's default program.
class ZQPObjectAssetMirror : public ZQPObjectAsset {
public:
    static ZQPObjectAssetMirror* create(const std::shared_ptr<ZQModelObjectMirror>& model);

    void beginCapture();
    void endCapture();
    // Null until the first capture (and when no texture could be made).
    cocos2d::RenderTexture* reflectionTexture() const { return m_reflection; }
    // The game's shader in use on the reflection, or null.
    cocos2d::GLProgram* reflectionProgram() const { return m_program; }

    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;
    // The mirror neither follows a body nor runs behaviours.
    void update(float) override {}

private:
    explicit ZQPObjectAssetMirror(const std::shared_ptr<ZQModelObjectMirror>& model);
    ~ZQPObjectAssetMirror() override;
    void setUpReflection();
    void useGameShader();

    std::shared_ptr<ZQModelObjectMirror> m_mirror;
    cocos2d::RenderTexture* m_reflection = nullptr;
    cocos2d::GLProgram* m_program = nullptr;
    int m_shadeColorLocation = -1;
    bool m_setUp = false;
    bool m_capturing = false;
};
