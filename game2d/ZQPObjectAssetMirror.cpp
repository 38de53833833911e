/*
 * Captures the scenery above a mirror into a render texture and draws it flipped at the mirror's
 * place. beginCapture builds the texture and shader on first use, hides the mirror and loads a
 * view matrix; the caller then draws the field and calls endCapture, which closes the texture and
 * shows the mirror again. visit draws the texture by hand, as it is not a child of the mirror. The
 * texture and the program are held by reference count until the destructor.
 */
#include "game2d/ZQPObjectAssetMirror.h"

#include <cmath>
#include <string>

#include "common/ZQLog.h"
#include "common/ZQTruncateToInt.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ccShaders.h"
#include "game2d/ZQPGameField.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelObjectMirror.h"

namespace {

// Design units of texture per unit of the mirror's scale.
constexpr float kTexturePerScale = 100.0f;
constexpr float kMirrorRadiansPerDegree = 3.14159265358979323846f / 180.0f;

}  // namespace

ZQPObjectAssetMirror* ZQPObjectAssetMirror::create(const std::shared_ptr<ZQModelObjectMirror>& model) {
    if (!model) return nullptr;
    auto* mirror = new ZQPObjectAssetMirror(model);
    mirror->autorelease();
    return mirror;
}

ZQPObjectAssetMirror::ZQPObjectAssetMirror(const std::shared_ptr<ZQModelObjectMirror>& model)
    : ZQPObjectAsset(model), m_mirror(model) {
    setObjectKind(kZQPObjectMirror);
    m_collisionType = 0;
    m_linearDrive = true;
}

ZQPObjectAssetMirror::~ZQPObjectAssetMirror() {
    if (ZQPGameField* field = ZQPGameField::current()) field->removeMirror(this);
    if (m_reflection) m_reflection->release();
    if (m_program) m_program->release();
}

void ZQPObjectAssetMirror::setUpReflection() {
    // Set before the texture is attempted, so that a failure is not retried at every capture.
    m_setUp = true;
    const cocos2d::Vec2 scale = m_mirror->scaleAt(0.0f, 0);
    // The size is fixed by the scale at this moment: a scale of 2 by 1.5 gives a texture of 200 by
    // 150.
    m_reflection = cocos2d::RenderTexture::create(zqTruncateToInt(scale.x * kTexturePerScale),
                                                  zqTruncateToInt(scale.y * kTexturePerScale));
    if (!m_reflection) return;
    // create returns an autoreleased object, which would not outlive the frame without this.
    m_reflection->retain();
    useGameShader();
}

void ZQPObjectAssetMirror::useGameShader() {
    const std::string path = ZQModelController::getInstance()->dataFolder() + "/shaders/WaterReflection.fsh";
    const std::string source = cocos2d::FileUtils::getInstance()->getStringFromFile(path);
    if (source.empty()) return;  // the engine's default program draws the reflection
    auto* program = new cocos2d::GLProgram();
    const bool built = program->initWithByteArrays(cocos2d::ccPositionTextureA8Color_vert, source.c_str());
    if (built) {
        // Attribute locations take effect when a program is linked, so they are bound between
        // compiling and link().
        program->bindAttribLocation(cocos2d::GLProgram::ATTRIBUTE_NAME_POSITION, cocos2d::GLProgram::VERTEX_ATTRIB_POSITION);
        program->bindAttribLocation(cocos2d::GLProgram::ATTRIBUTE_NAME_TEX_COORD, cocos2d::GLProgram::VERTEX_ATTRIB_TEX_COORD);
    }
    if (!built || !program->link()) {
        // A shader that does not build must not leave the reflection without a program.
        zqLog("ZQPObjectAssetMirror - %s does not compile; the reflection keeps the default shader", path.c_str());
        program->release();
        return;
    }
    program->updateUniforms();
    // OpenGL writes uniforms to the program in use, so this comes before the colour is set.
    program->use();
    m_shadeColorLocation = program->getUniformLocation("u_shadeColor");
    const cocos2d::Color4F& color = m_mirror->color();
    // The model's channels are divided by 255 to give the shader fractions: 51 becomes 0.2.
    program->setUniformLocationWith4f(m_shadeColorLocation, color.r / 255.0f, color.g / 255.0f, color.b / 255.0f,
                                      color.a / 255.0f);
    m_reflection->getSprite()->setGLProgram(program);
    // Keeps the reference that new gave; the destructor releases it.
    m_program = program;
}

void ZQPObjectAssetMirror::beginCapture() {
    if (!m_setUp) setUpReflection();
    if (!m_reflection) return;
    setVisible(false);  // a mirror does not reflect itself
    m_reflection->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    m_capturing = true;

    const cocos2d::Vec2 s = m_mirror->scaleAt(0.0f, 0);
    const float r = getRotation();
    const cocos2d::Vec2 p = getPosition();
    const cocos2d::Vec2 l = gameFieldLayer() ? gameFieldLayer()->getPosition() : cocos2d::Vec2::ZERO;
    // Node rotation runs clockwise, so 90 - r is the mathematical angle of the mirror's own up
    // direction: r = 0 gives (0, 1) and r = 90 gives (1, 0).
    const float angle = (90.0f - r) * kMirrorRadiansPerDegree;
    const cocos2d::Vec2 up(std::cos(angle), std::sin(angle));
    const float tx = s.x * 50.0f - s.y * 100.0f * up.x - p.x;
    const float ty = s.y * 50.0f - s.y * 100.0f * up.y - p.y;

    cocos2d::Mat4 matrix;
    cocos2d::Mat4::createTranslation(s.x * 50.0f, s.y * 50.0f, 0.0f, &matrix);
    cocos2d::Mat4 turn;
    cocos2d::Mat4::createRotation(cocos2d::Vec3(0.0f, 0.0f, 1.0f), r * kMirrorRadiansPerDegree, &turn);
    matrix = matrix * turn;
    cocos2d::Mat4 back;
    // Acts on a point first: it brings the spot one mirror height above the mirror to the origin.
    // The turn then undoes the mirror's rotation, and the first translation moves the spot to the
    // texture's centre. With scale (2, 1), position (300, 200), no rotation and the layer at zero,
    // tx and ty are -200 and -250, this translation is (-300, -300), and field point (300, 300)
    // lands at (100, 50) in a 200 by 100 texture.
    cocos2d::Mat4::createTranslation(-s.x * 50.0f + tx - l.x, -s.y * 50.0f + ty - l.y, 0.0f, &back);
    matrix = matrix * back;
    // Loaded after beginWithClear, which saves the modelview matrix that end() brings back.
    cocos2d::Director::getInstance()->loadMatrix(cocos2d::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, matrix);
}

void ZQPObjectAssetMirror::endCapture() {
    // When there was no texture, beginCapture stopped early and there is no begin for end() to
    // match.
    if (!m_capturing) return;
    m_capturing = false;
    m_reflection->end();
    setVisible(true);
}

void ZQPObjectAssetMirror::visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) {
    ZQPObjectAsset::visit(renderer, parentTransform, parentFlags);
    // The mirror is hidden during its own capture, so this also keeps the texture from being drawn
    // into itself.
    if (!isVisible() || !m_reflection) return;
    m_reflection->setPosition(getPosition());
    m_reflection->setRotation(getRotation());
    m_reflection->setScaleY(-1.0f);
    // The texture has no parent to tell it of a moved ancestor, so the flag makes it work out its
    // transform anew from parentTransform.
    m_reflection->visit(renderer, parentTransform, cocos2d::Node::FLAGS_TRANSFORM_DIRTY);
}
