/*
 * Captures the scene's drawing in an off-screen target, passes the picture through the enabled
 * effects and draws the outcome back as one full-screen quad. The pass's begin() redirects drawing
 * to the first of two targets. Its end() lets the effects in m_chain read one target and write the
 * other in turn, then queues the command that shows the last one written. configure() decides
 * which effects run and in what order. The two targets are shared by the whole chain, while each
 * effect holds its own reference to a program state.
 */
#include "scene3d/ZQPostEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/ZQLog.h"
#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "model/ZQModel.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQShaderFactory.h"
#include "schema/ZQModelComponentGaussianBlurEffect.h"
#include "schema/ZQModelComponentSimpleEffects.h"

namespace {

cocos2d::Renderer* renderer() { return cocos2d::Director::getInstance()->getRenderer(); }

// The program's texture sampler reads unit 0.
cocos2d::GLProgramState* effectState(int kind) {
    // Gives null when no state could be made; otherwise the caller holds one reference and has to
    // release it.
    cocos2d::GLProgramState* state = createShaderProgramState(kind, nullptr, false, false);
    if (!state) return nullptr;
    state->retain();
    cocos2d::GLProgram* program = state->getGLProgram();
    // OpenGL sets uniforms on the program in use, so this has to come before the sampler is set.
    program->use();
    program->setUniformLocationWith1i(program->getUniformLocation("texture"), 0);
    return state;
}

// Draws the texture over the whole current target (clip space).
void fullScreenQuad(cocos2d::GLProgramState* state, cocos2d::Texture2D* source) {
    if (!state) return;
    // The corners below are already in clip space, so the model-view matrix is the identity.
    state->applyGLProgram(cocos2d::Mat4());
    state->applyUniforms();
    renderer()->bindTexture(source, 0);
    // With blending off the quad replaces what the target held, whatever the alpha of the source.
    renderer()->setBlendFunc(cocos2d::BlendFunc::DISABLE);
    // The fan runs from the lower left corner counter-clockwise, and texture coordinate (0, 0)
    // falls on (-1, -1), so the picture keeps its orientation from one target to the next.
    const float positions[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    const float texCoords[] = {0, 0, 1, 0, 1, 1, 0, 1};
    const cocos2d::StreamAttribute attributes[] = {{cocos2d::GLProgram::VERTEX_ATTRIB_POSITION, 3, positions},
                                                   {cocos2d::GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, texCoords}};
    renderer()->drawStream(cocos2d::PrimitiveType::TRIANGLE_FAN, attributes, 2, 4);
    renderer()->addDrawnBatches(1);
}

}  // namespace

// ---- targets ----

ZQEffectTarget::ZQEffectTarget(int width, int height) : m_width(width), m_height(height) {
    m_texture = new cocos2d::Texture2D();
    m_texture->initWithSize(width, height);
    // A texture without a name gets no framebuffer. m_framebuffer then stays 0 and isUsable()
    // answers false, which keeps the pass from capturing.
    if (m_texture->getName()) m_framebuffer = renderer()->getBackend()->createFramebuffer(m_texture->getName());
}

ZQEffectTarget::~ZQEffectTarget() {
    renderer()->getBackend()->deleteFramebuffer(m_framebuffer);
    // Gives up the reference that new created in the constructor.
    m_texture->release();
}

void ZQEffectTarget::draw(cocos2d::GLProgramState* state, cocos2d::Texture2D* source) {
    auto& backend = *renderer()->getBackend();
    backend.beginTarget(m_framebuffer, m_width, m_height, nullptr);
    fullScreenQuad(state, source);
    backend.endTarget();
    backend.invalidateState();
}

// ---- effects ----

ZQSimpleFboEffects::ZQSimpleFboEffects() : m_programState(effectState(kShaderSimplePostEffect)) {}

ZQSimpleFboEffects::~ZQSimpleFboEffects() {
    if (m_programState) m_programState->release();
}

void ZQSimpleFboEffects::setupFromModel(const ZQModelComponentSimpleEffects& model) {
    // The model's "Kernel Effect" names no kernel the shader knows: the kernel stays off.
    kernelEffectType = 0;
    kernelOffset = model.kernelOffset();
    grayscale = model.isGrayscale();
    const cocos2d::Vec2 amount = model.pixelateAmount();
    pixelateAmount = cocos2d::Size(amount.x, amount.y);
    enabled = true;
}

void ZQSimpleFboEffects::apply(ZQPingPong& pair) {
    ZQEffectTarget* source = pair.current();
    // Returning before next() leaves the pair where it was, so the following effect reads the same
    // picture as if this one were not in the chain.
    if (!source || !m_programState) return;
    m_programState->setUniformInt("kernelEffectType", kernelEffectType);
    m_programState->setUniformInt("grayscaleState", grayscale ? 1 : 0);
    m_programState->setUniformFloat("kernelOffset", kernelOffset);
    m_programState->setUniformVec2("pixelateAmount", cocos2d::Vec2(pixelateAmount.width, pixelateAmount.height));
    // The source was fetched before next() moves the position, so the draw reads one target and
    // writes the other; a texture must not be sampled while it is drawn into.
    pair.next()->draw(m_programState, source->texture());
}

// Samples a bell curve with a deviation of one third at x = 0..1, so the last tap sits three
// deviations out. The centre takes whatever the side taps leave of 1. For count 3, step is 0.5 and
// norm about 0.399: w[1] is about 0.1295, w[2] about 0.0044, and w[0] = 1 - 2 * (0.1295 + 0.0044),
// about 0.732.
std::vector<float> zqGaussianWeights(unsigned count) {
    const unsigned n = std::min(std::max(count, 1u), ZQGaussianBlurFboEffect::kMaxWeights);
    std::vector<float> w(n, 0.0f);
    w[0] = 1.0f;
    if (n == 1) return w;  // one tap: the picture as it is (no division by n - 1)
    const float step = 1.0f / static_cast<float>(n - 1);
    const float norm = 1.0f / (std::sqrt(6.2831854820251465f) * 0.33333334f * static_cast<float>(n));
    for (unsigned i = 1; i < n; ++i) {
        const float x = static_cast<float>(i) * step;
        w[i] = std::exp(-4.4999995f * x * x) * norm;
        // Subtracted twice because each side weight is used on both sides of the centre.
        w[0] -= 2.0f * w[i];
    }
    return w;
}

ZQGaussianBlurFboEffect::ZQGaussianBlurFboEffect() : m_programState(effectState(kShaderGaussianBlurPostEffect)) {}

ZQGaussianBlurFboEffect::~ZQGaussianBlurFboEffect() {
    if (m_programState) m_programState->release();
}

void ZQGaussianBlurFboEffect::setupFromModel(const ZQModelComponentGaussianBlurEffect& model) {
    passesCount = model.passesCount();
    // Uses the same limits as zqGaussianWeights, so the stored count is the number of weights that
    // function returns.
    weightCount = std::min(std::max(model.blurSize(), 1u), kMaxWeights);
    horizontalOffset = model.horizontalOffset();
    verticalOffset = model.verticalOffset();
    enabled = true;
}

void ZQGaussianBlurFboEffect::apply(ZQPingPong& pair) {
    ZQEffectTarget* source = pair.current();
    // Zero passes leave the pair untouched, and the picture goes on unblurred.
    if (passesCount == 0 || !source || !m_programState) return;
    const std::vector<float> weights = zqGaussianWeights(weightCount);
    // The size of one texel in texture coordinates: a target 800 wide gives 0.00125.
    // ensureTargets() makes no target smaller than 1 by 1, so neither division is by zero.
    m_programState->setUniformVec2("pixelSize", cocos2d::Vec2(1.0f / static_cast<float>(source->width()),
                                                              1.0f / static_cast<float>(source->height())));
    m_programState->setUniformFloatv("weights", weights.size(), weights.data());
    // The uniform called "passesCount" receives the number of weights, not the member of that
    // name, which only drives the loop below. With passesCount 2 and weightCount 5 the shader gets
    // 5 and the loop runs twice.
    m_programState->setUniformInt("passesCount", static_cast<int>(weights.size()));
    m_programState->setUniformVec2("horizontalOffset", horizontalOffset);
    m_programState->setUniformVec2("verticalOffset", verticalOffset);
    // A round is two draws, across into the other target and down into the one it started from.
    // Five rounds make ten draws and end in the target that held the source, so an effect after
    // this one finds the result through current().
    for (unsigned i = 0; i < passesCount; ++i) {
        m_programState->setUniformInt("horizontal", 1);
        ZQEffectTarget* across = pair.next();
        across->draw(m_programState, source->texture());
        m_programState->setUniformInt("horizontal", 0);
        ZQEffectTarget* down = pair.next();
        down->draw(m_programState, across->texture());
        source = down;
    }
}

// ---- the pass ----

ZQFboPostEffectsPass::ZQFboPostEffectsPass(ZQScreenScene3D* scene) : ZQBaseRenderPass(scene) {}

// The pass owns its effects and targets. m_result only points at one of the targets and is not
// deleted separately; the target slots are null if nothing was ever captured.
ZQFboPostEffectsPass::~ZQFboPostEffectsPass() {
    if (m_presentState) m_presentState->release();
    for (ZQBaseFboEffect* effect : m_chain) delete effect;
    for (ZQEffectTarget* target : m_targets) delete target;
}

void ZQFboPostEffectsPass::configure(const std::shared_ptr<ZQModel>& model) {
    // The effects are made on the first call and reused afterwards, so a new configuration only
    // reorders and reconfigures them.
    if (m_chain.empty()) {
        m_chain.push_back(new ZQSimpleFboEffects());
        m_chain.push_back(new ZQGaussianBlurFboEffect());
    }
    std::vector<ZQBaseFboEffect*> work;
    work.swap(m_chain);
    // Moves the effect with that type hash from work to the end of m_chain. A second component of
    // the same kind finds nothing left and is ignored: children blur, blur, simple give the chain
    // blur, simple, set up from the first blur. The matching hash is what makes the static_casts
    // below valid.
    auto take = [&work, this](size_t hash) -> ZQBaseFboEffect* {
        auto found = std::find_if(work.begin(), work.end(), [hash](ZQBaseFboEffect* e) { return e->typeHash() == hash; });
        if (found == work.end()) return nullptr;
        ZQBaseFboEffect* effect = *found;
        work.erase(found);
        m_chain.push_back(effect);
        return effect;
    };
    if (model) {
        for (const auto& child : model->children()) {
            if (child->classId() == ZQModelComponentSimpleEffects::staticClassId()) {
                if (auto* effect = static_cast<ZQSimpleFboEffects*>(take(ZQSimpleFboEffects::staticTypeHash())))
                    effect->setupFromModel(static_cast<const ZQModelComponentSimpleEffects&>(*child));
            } else if (child->classId() == ZQModelComponentGaussianBlurEffect::staticClassId()) {
                if (auto* effect = static_cast<ZQGaussianBlurFboEffect*>(take(ZQGaussianBlurFboEffect::staticTypeHash())))
                    effect->setupFromModel(static_cast<const ZQModelComponentGaussianBlurEffect&>(*child));
            }
        }
    }
    // Effects without a component stay in the chain, disabled, so that a later call can find them
    // again. A null model ends up here with both.
    for (ZQBaseFboEffect* effect : work) {
        effect->enabled = false;
        m_chain.push_back(effect);
    }
}

void ZQFboPostEffectsPass::disableAll() {
    for (ZQBaseFboEffect* effect : m_chain) effect->enabled = false;
}

bool ZQFboPostEffectsPass::anyEnabled() const {
    return std::any_of(m_chain.begin(), m_chain.end(), [](const ZQBaseFboEffect* e) { return e->enabled; });
}

bool ZQFboPostEffectsPass::ensureTargets() {
    const cocos2d::Rect viewport = cocos2d::Camera::getDefaultViewport();
    const int width = static_cast<int>(viewport.size.width), height = static_cast<int>(viewport.size.height);
    if (width < 1 || height < 1) return false;
    // Both targets are replaced together, so checking the first covers the second. A pair that
    // turned out unusable is kept and not tried again until the viewport size changes.
    if (!m_targets[0] || m_targets[0]->width() != width || m_targets[0]->height() != height) {
        for (ZQEffectTarget*& target : m_targets) {
            delete target;
            target = new ZQEffectTarget(width, height);
        }
    }
    return m_targets[0]->isUsable() && m_targets[1]->isUsable();
}

void ZQFboPostEffectsPass::begin(cocos2d::Renderer* renderer) {
    // Decided once per frame and kept for end(), so enabling or disabling an effect in between
    // cannot unbalance beginTargetPass and endTargetPass.
    m_capturing = anyEnabled() && ensureTargets();
    if (!m_capturing) return;
    const cocos2d::Camera* camera = cocos2d::Camera::getVisitingCamera();
    // Taken now, while the camera is being visited, because end() needs it to close the target
    // pass.
    m_viewProjection = camera ? camera->getViewProjectionMatrix() : cocos2d::Mat4();
    const cocos2d::Color4F clear = scene()->backgroundColor();
    // Clearing to the scene's background colour keeps the previous frame out of the picture. This
    // path needs a non-null scene.
    renderer->beginTargetPass(m_targets[0]->framebuffer(), m_targets[0]->width(), m_targets[0]->height(), &clear);
}

void ZQFboPostEffectsPass::end(cocos2d::Renderer* renderer) {
    if (!m_capturing) return;
    m_capturing = false;
    renderer->endTargetPass(m_viewProjection);
    ZQPingPong pair(m_targets[0], m_targets[1]);
    // A new pair has no current target; position 0 names the one just captured. With only the
    // simple effects enabled, the result is then in target 1.
    pair.rewind(0);
    for (ZQBaseFboEffect* effect : m_chain)
        if (effect->enabled) effect->apply(pair);
    // If no effect drew anything, this is still the captured target, so the plain scene is shown.
    m_result = pair.current();
    if (!m_presentState) {
        // The simple effects with everything off: the picture as it is.
        m_presentState = effectState(kShaderSimplePostEffect);
        if (!m_presentState) return;
        m_presentState->setUniformInt("kernelEffectType", 0);
        m_presentState->setUniformInt("grayscaleState", 0);
        m_presentState->setUniformVec2("pixelateAmount", cocos2d::Vec2());
    }
    // Shown in the camera's pass before anything else it draws.
    m_present.init(-std::numeric_limits<float>::max());
    // The lambda reads the members when the renderer runs the command, not here, so the pass has
    // to stay alive until the queue has been drawn.
    m_present.func = [this] { fullScreenQuad(m_presentState, m_result ? m_result->texture() : nullptr); };
    renderer->addCommand(&m_present);
}
