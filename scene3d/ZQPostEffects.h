#pragma once

#include <memory>
#include <vector>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/renderer/CustomCommand.h"
#include "scene3d/ZQRenderPass.h"

class ZQModel;
class ZQModelComponentGaussianBlurEffect;
class ZQModelComponentSimpleEffects;

namespace cocos2d {
class GLProgramState;
class Texture2D;
}

// An off-screen colour target of the window's size.
class ZQEffectTarget {
public:
    ZQEffectTarget(int width, int height);
    ~ZQEffectTarget();
    ZQEffectTarget(const ZQEffectTarget&) = delete;
    ZQEffectTarget& operator=(const ZQEffectTarget&) = delete;

    bool isUsable() const { return m_framebuffer != 0; }
    uint32_t framebuffer() const { return m_framebuffer; }
    cocos2d::Texture2D* texture() const { return m_texture; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // A full-screen quad into this target with the program state, sampling `source`.
    void draw(cocos2d::GLProgramState* state, cocos2d::Texture2D* source);

private:
    int m_width, m_height;
    cocos2d::Texture2D* m_texture = nullptr;
    uint32_t m_framebuffer = 0;
};

// Two targets used in turn: an effect reads the current one and draws into the next.
class ZQPingPong {
public:
    ZQPingPong(ZQEffectTarget* first, ZQEffectTarget* second) : m_targets{first, second} {}
    ZQEffectTarget* current() const { return m_position < 2 ? m_targets[m_position] : nullptr; }
    ZQEffectTarget* next() {
        m_position = m_position >= 2 ? 0 : (m_position + 1) % 2;
        return m_targets[m_position];
    }
    void rewind(unsigned position) { m_position = position; }

private:
    ZQEffectTarget* m_targets[2];
    unsigned m_position = 2;
};

class ZQBaseFboEffect {
public:
    virtual ~ZQBaseFboEffect() = default;
    virtual size_t typeHash() const = 0;
    virtual void apply(ZQPingPong& pair) = 0;
    bool enabled = false;
};

// Kernel (0 passes the picture through), grayscale and pixelate in one draw.
class ZQSimpleFboEffects : public ZQBaseFboEffect {
public:
    ZQSimpleFboEffects();
    ~ZQSimpleFboEffects() override;
    static size_t staticTypeHash() { return typeid(ZQSimpleFboEffects).hash_code(); }
    size_t typeHash() const override { return staticTypeHash(); }
    void apply(ZQPingPong& pair) override;
    void setupFromModel(const ZQModelComponentSimpleEffects& model);

    int kernelEffectType = 0;
    bool grayscale = false;
    float kernelOffset = 300.0f;
    cocos2d::Size pixelateAmount{150.0f, 125.0f};

private:
    cocos2d::GLProgramState* m_programState = nullptr;
};

// The blur weights for `count` taps (clamped to 1..64): weights[0] the centre, the
// others on both sides, summing to 1 over both sides.
std::vector<float> zqGaussianWeights(unsigned count);

// A separable Gaussian blur, repeated passesCount times.
class ZQGaussianBlurFboEffect : public ZQBaseFboEffect {
public:
    static constexpr unsigned kMaxWeights = 64;

    ZQGaussianBlurFboEffect();
    ~ZQGaussianBlurFboEffect() override;
    static size_t staticTypeHash() { return typeid(ZQGaussianBlurFboEffect).hash_code(); }
    size_t typeHash() const override { return staticTypeHash(); }
    void apply(ZQPingPong& pair) override;
    void setupFromModel(const ZQModelComponentGaussianBlurEffect& model);

    unsigned passesCount = 5;
    unsigned weightCount = 5;
    cocos2d::Vec2 horizontalOffset{1.0f, 1.0f};
    cocos2d::Vec2 verticalOffset{1.0f, 1.0f};

private:
    cocos2d::GLProgramState* m_programState = nullptr;
};

// Full-screen effects over the scene's picture. While an effect is enabled the pass sends
// the scene's drawing into an off-screen target, runs the enabled effects in chain order
// and shows the result in place of the scene; with none enabled it does nothing. The scene
// puts it after its forward pass; the post-effects component configures it.
class ZQFboPostEffectsPass : public ZQBaseRenderPass {
public:
    explicit ZQFboPostEffectsPass(ZQScreenScene3D* scene);
    ~ZQFboPostEffectsPass() override;

    static size_t staticClassId() { return typeid(ZQFboPostEffectsPass).hash_code(); }
    size_t typeId() const override { return staticClassId(); }
    void begin(cocos2d::Renderer* renderer) override;
    void end(cocos2d::Renderer* renderer) override;

    // Orders the chain by the effect models among the model's children and enables those
    // effects; the others follow, disabled.
    void configure(const std::shared_ptr<ZQModel>& model);
    void disableAll();
    const std::vector<ZQBaseFboEffect*>& chain() const { return m_chain; }

private:
    bool anyEnabled() const;
    bool ensureTargets();

    std::vector<ZQBaseFboEffect*> m_chain;
    ZQEffectTarget* m_targets[2] = {nullptr, nullptr};
    bool m_capturing = false;
    cocos2d::Mat4 m_viewProjection;
    ZQEffectTarget* m_result = nullptr;
    cocos2d::GLProgramState* m_presentState = nullptr;
    cocos2d::CustomCommand m_present;
};
