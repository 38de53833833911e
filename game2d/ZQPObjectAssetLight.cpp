/*
 * Shows a light as a coloured triangle fan built from the physics world around it. createBody only
 * supplies the world; each update then rebuilds the fan at the light's place, and draw closes and
 * submits it. Until a world is given, the fan stays empty and nothing is drawn. The model is
 * dropped on removal, so the methods test it first.
 */
#include "game2d/ZQPObjectAssetLight.h"

#include "engine/base/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelObjectLight.h"
#include "services/ZQPSettingsController.h"

ZQPObjectAssetLight* ZQPObjectAssetLight::create(const std::shared_ptr<ZQModelObjectLight>& model) {
    if (!model) return nullptr;
    auto* light = new ZQPObjectAssetLight(model);
    light->autorelease();
    return light;
}

ZQPObjectAssetLight::ZQPObjectAssetLight(const std::shared_ptr<ZQModelObjectLight>& model)
    : ZQPObjectAsset(model), m_light(model) {
    setObjectKind(kZQPObjectEffect);
    m_collisionType = 0;
    m_linearDrive = true;
    m_lightMap = cocos2d::Director::getInstance()->getTextureCache()->addImage(
        ZQModelController::getInstance()->dataFolder() + "/fx/lightMap.png");
    // The texture cache may drop its own reference, so the light holds one until its destructor.
    if (m_lightMap) m_lightMap->retain();
    m_program = cocos2d::GLProgramCache::getInstance()->getGLProgram(cocos2d::GLProgram::SHADER_NAME_POSITION_COLOR);
    if (m_program) {
        m_program->retain();
        m_colorUniform = m_program->getUniformLocation("u_color");
    }
    setDrawHookEnabled(true);
}

ZQPObjectAssetLight::~ZQPObjectAssetLight() {
    if (m_lightMap) m_lightMap->release();
    if (m_program) m_program->release();
}

// A light takes no part in collisions: no body is made, and the world is kept only for building
// the fan.
void ZQPObjectAssetLight::createBody(b2World* world, bool) { m_lightWorld = world; }

void ZQPObjectAssetLight::setState(int state) {
    ZQPObject::setState(state);
    if (state == kZQPObjectStateRemoved) m_light.reset();
}

cocos2d::Rect ZQPObjectAssetLight::boundingRect() const {
    if (!m_light) return cocos2d::Rect();
    // The radius is in metres, while the rectangle is in layer units.
    const float half = m_light->radius() * zqb2::kUnitsPerMetre;
    const cocos2d::Vec2 p = layerPosition();
    return cocos2d::Rect(p.x - half, p.y - half, 2.0f * half, 2.0f * half);
}

// Shadows need the model's consent and a device that did not load slowly.
bool ZQPObjectAssetLight::shadowsOn() const {
    return m_light && m_light->castShadow() && !ZQPSettingsController::getInstance()->wasLoadingSlow();
}

void ZQPObjectAssetLight::update(float dt) {
    if (!m_light) return;
    ZQPObject::update(dt);
    if (!m_lightWorld || !isVisible()) {
        // Emptying the fan keeps draw from showing the shape of an earlier frame.
        m_fan.clear();
        return;
    }
    const cocos2d::Vec2 p = layerPosition() * zqb2::kMetresPerUnit;
    m_fan.build(m_lightWorld, b2Vec2(p.x, p.y), m_light->radius(), shadowsOn());
}

void ZQPObjectAssetLight::draw() {
    if (!m_light || !m_program || m_fan.vertexCount() < 2) return;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->pushMatrix(cocos2d::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    if (getParent()) {
        // Drawn in the parent's axes at the light's place: the light's own turn and scale
        // do not apply to the fan.
        const cocos2d::Mat4& toParent = getNodeToParentTransform();
        // The inverse cancels the node's whole transform; the translation then restores only its
        // position, from elements 12 and 13 of the matrix.
        director->multiplyMatrix(cocos2d::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, toParent.getInversed());
        cocos2d::Mat4 translation;
        cocos2d::Mat4::createTranslation(toParent.m[12], toParent.m[13], 0.0f, &translation);
        director->multiplyMatrix(cocos2d::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, translation);
    }
    m_program->use();
    m_program->setUniformsForBuiltins();
    const int count = m_fan.close(m_light->radius());
    cocos2d::Renderer* renderer = director->getRenderer();
    renderer->bindTexture(m_lightMap);
    const cocos2d::Color4F& color = m_light->color();
    const float a = color.a / 255.0f * alpha();
    // Colour is premultiplied by alpha: a red of 255 with alpha 128 and an object alpha of 0.5
    // gives about 0.251 for both red and alpha.
    m_program->setUniformLocationWith4f(m_colorUniform, color.r / 255.0f * a, color.g / 255.0f * a, color.b / 255.0f * a, a);
    const cocos2d::StreamAttribute attributes[] = {
        {cocos2d::GLProgram::VERTEX_ATTRIB_POSITION, 2, m_fan.vertices()},
        {cocos2d::GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, m_fan.texCoords()}};
    renderer->drawStream(cocos2d::PrimitiveType::TRIANGLE_FAN, attributes, 2, static_cast<size_t>(count));
    renderer->addDrawnBatches(1);
    // Balances the push above; the early return comes before that push, so the stack stays even.
    director->popMatrix(cocos2d::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}
