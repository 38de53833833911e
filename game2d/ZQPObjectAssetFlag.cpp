/*
 * Draws a waving strip whose shape is computed afresh for every draw. The constructor takes hold
 * of the texture and shader program, update moves the phase, and draw has buildStrip turn phase
 * and model attributes into vertices on the stack. Phase is the only state that changes between
 * frames.
 */
#include "game2d/ZQPObjectAssetFlag.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Texture2D.h"
#include "game2d/ZQ2DUtilities.h"
#include "game2d/ZQModelValues.h"
#include "game2d/ZQRibbon.h"
#include "model/ZQAttributeFloat.h"
#include "platform/ZQRandom.h"
#include "schema/ZQModelObjectFlag.h"

ZQPObjectAssetFlag* ZQPObjectAssetFlag::create(const std::shared_ptr<ZQModelObjectFlag>& model) {
    if (!model) return nullptr;
    auto* flag = new ZQPObjectAssetFlag(model);
    flag->autorelease();
    return flag;
}

ZQPObjectAssetFlag::ZQPObjectAssetFlag(const std::shared_ptr<ZQModelObjectFlag>& model)
    : ZQPObjectAsset(model), m_flag(model) {
    setObjectKind(kZQPObjectEffect);
    m_collisionType = 0;
    m_linearDrive = true;
    // A random start between -1 and 1 keeps several flags from waving in step.
    m_phase = static_cast<double>(zqRand()) / kZQRandMax * 2.0 - 1.0;
    m_texture = zqribbon::retainTexture(*model, "/fx/flagMap.png");
    m_program = zqribbon::retainProgram(&m_colorUniform);
    setDrawHookEnabled(true);
}

ZQPObjectAssetFlag::~ZQPObjectAssetFlag() {
    if (m_texture) m_texture->release();
    if (m_program) m_program->release();
}

float ZQPObjectAssetFlag::value(const char* name, float fallback) const {
    return zqAttributeValue<ZQAttributeFloat>(*m_flag, name, fallback);
}

cocos2d::Rect ZQPObjectAssetFlag::boundingRect() const {
    const cocos2d::Vec2 p = layerPosition();
    return cocos2d::Rect(p.x - 50.0f, p.y - 50.0f, 100.0f, 100.0f);
}

void ZQPObjectAssetFlag::update(float dt) {
    ZQPObjectAsset::update(dt);
    // At the default speed of 100 the phase falls by 0.1 a second.
    m_phase -= value("Speed", 100.0f) * (static_cast<double>(dt) * 0.001);
}

void ZQPObjectAssetFlag::buildStrip(float* vertices, float* texCoords) const {
    const float length = value("Length", 200.0f);
    const float waveHeight = value("Wave Height", 100.0f);
    const double waveLength = value("Wave Length", 100.0f) / 50.0;
    const float startWidth = value("Start Width", 50.0f), endWidth = m_flag->endWidth();
    for (int i = 0; i < kColumns; ++i) {
        // The last column has s = 19/20, so a length of 200 draws 190 units.
        const float s = static_cast<float>(i) / static_cast<float>(kColumns);
        // With the default wave length the factor is 2, so a phase change of 0.1 moves the noise
        // by 0.1 * 10 * 2 = 2.
        const float n = noise1((m_phase * 10.0 + s) * waveLength);
        // Multiplying by s holds the first column still and lets the wave grow towards the free
        // end.
        const float y = waveHeight * n * s;
        const float half = startWidth * (1.0f - s) + endWidth * s;
        vertices[4 * i] = length * s;
        vertices[4 * i + 1] = y + half;
        vertices[4 * i + 2] = length * s;
        vertices[4 * i + 3] = y - half;
        texCoords[4 * i] = s;
        texCoords[4 * i + 1] = 0.0f;
        texCoords[4 * i + 2] = s;
        texCoords[4 * i + 3] = 1.0f;
    }
}

void ZQPObjectAssetFlag::draw() {
    if (!m_texture || !m_program) return;
    float vertices[4 * kColumns];
    float texCoords[4 * kColumns];
    buildStrip(vertices, texCoords);
    zqribbon::useProgram(m_program, m_colorUniform, m_flag->opacityAt(0.0f, 0) * alpha());
    zqribbon::drawStrip(m_texture, vertices, texCoords, 2 * kColumns);
}
