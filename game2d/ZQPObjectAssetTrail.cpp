/*
 * Keeps a newest-first list of points the moving node has passed and draws them as a textured
 * strip. createBody() fills the list with the starting point; update() then inserts points between
 * the previous head and its neighbour, drifts the older points and pins index 0 to the node, while
 * draw() reads the list without changing it. The points stay in layer coordinates, so draw() has
 * to undo the node's own place and turn. createBody() must run before the first update(), or the
 * ribbon would start at the layer's origin.
 */
#include "game2d/ZQPObjectAssetTrail.h"

#include <algorithm>
#include <cmath>

#include "common/ZQTruncateToInt.h"
#include "engine/base/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Texture2D.h"
#include "game2d/ZQ2DUtilities.h"
#include "game2d/ZQRibbon.h"
#include "platform/ZQRandom.h"
#include "schema/ZQModelObjectTrail.h"

namespace {

constexpr double kTrailPi = 3.14159265358979323846;
// Design units of sideways drift per frame for each unit of "Speed".
constexpr double kDriftPerSpeed = 0.0166;

}  // namespace

ZQPObjectAssetTrail* ZQPObjectAssetTrail::create(const std::shared_ptr<ZQModelObjectTrail>& model) {
    if (!model) return nullptr;
    auto* trail = new ZQPObjectAssetTrail(model);
    trail->autorelease();
    return trail;
}

ZQPObjectAssetTrail::ZQPObjectAssetTrail(const std::shared_ptr<ZQModelObjectTrail>& model)
    : ZQPObjectAsset(model), m_trail(model) {
    setObjectKind(kZQPObjectEffect);
    m_collisionType = 0;
    m_linearDrive = true;
    // A random offset between 0 and 100 into the noise keeps trails made together from waving in
    // step.
    m_phase = static_cast<float>(zqRand()) / static_cast<float>(kZQRandMax) * 100.0f;
    m_texture = zqribbon::retainTexture(*model, "/fx/trailMap.png");
    m_program = zqribbon::retainProgram(&m_colorUniform);
    setDrawHookEnabled(true);
}

ZQPObjectAssetTrail::~ZQPObjectAssetTrail() {
    if (m_texture) m_texture->release();
    if (m_program) m_program->release();
}

void ZQPObjectAssetTrail::createBody(b2World*, bool) {
    const cocos2d::Vec2 position = layerPosition();
    std::fill(std::begin(m_samples), std::end(m_samples), position);
}

cocos2d::Rect ZQPObjectAssetTrail::boundingRect() const {
    const cocos2d::Vec2 p = layerPosition();
    return cocos2d::Rect(p.x - 50.0f, p.y - 50.0f, 100.0f, 100.0f);
}

void ZQPObjectAssetTrail::update(float dt) {
    ZQPObject::update(dt);
    cocos2d::Node* layer = gameFieldLayer();
    if (!layer) return;
    m_time += static_cast<double>(dt) * 0.5;
    // A strip needs two points to have a direction. Two equal ones give a distance of zero, so the
    // first frame inserts nothing.
    if (m_sampleCount == 0) {
        m_samples[1] = m_samples[0];
        m_sampleCount = 2;
    }
    const float distance = m_samples[0].distance(m_samples[1]);
    const float segment = m_trail->length() / 40.0f;
    if (distance > segment) {
        // A trail of no length makes the quotient infinite: it is as many as a move may add.
        const int n = std::min(zqTruncateToInt(distance / segment), kMaxInserted);
        const cocos2d::Vec2 a = m_samples[0], b = m_samples[1];
        // With a distance of 10 and a segment of 2.5, n is 4 and points go in at 2.5, 5 and 7.5
        // from b. Below two segments n is 1 and nothing is added, so the gap grows until a later
        // frame.
        for (int k = 1; k < n; ++k) {
            m_samples[0] = b + (a - b) * (static_cast<float>(k) / static_cast<float>(n));
            for (int j = m_sampleCount; j >= 1; --j) {
                m_samples[j] = m_samples[j - 1];
                m_waves[j] = m_waves[j - 1];
            }
            ++m_sampleCount;
            m_waves[0] = noise1((m_phase + m_time) * (m_trail->waveLength() / 50.0f)) * m_trail->waveHeight() / 50.0f;
            // With 39 points held, the shift has just moved the oldest to index 39; dropping it
            // here keeps the next shift inside the array.
            if (m_sampleCount >= kSamples) --m_sampleCount;
        }
    }
    // Node rotation is clockwise in degrees: at 0 the side vector is (1, 0) and the up vector (0,
    // 1), at 90 they are (0, -1) and (1, 0). The drift is a fixed step per call and does not scale
    // with dt.
    const double theta = getRotation() * kTrailPi / 180.0 + kTrailPi / 2.0;
    const double sideX = std::sin(theta), sideY = std::cos(theta);
    const double upX = std::sin(theta - kTrailPi / 2.0), upY = std::cos(theta - kTrailPi / 2.0);
    const double drift = m_trail->speed() * kDriftPerSpeed;
    for (int i = 1; i < m_sampleCount; ++i) {
        m_samples[i].x = static_cast<float>(m_samples[i].x + sideX * drift + upX * m_waves[i]);
        m_samples[i].y = static_cast<float>(m_samples[i].y + sideY * drift + upY * m_waves[i]);
    }
    const cocos2d::Vec2 world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    m_samples[0] = world - layer->getPosition();
    if (nodeDriven())
        if (auto* parent = dynamic_cast<ZQPObject*>(getParent())) setState(parent->state());
}

void ZQPObjectAssetTrail::draw() {
    if (state() == kZQPObjectStateDying || state() == kZQPObjectStateRemoved || !m_texture || !m_program) return;
    if (m_sampleCount < 2) return;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->pushMatrix(cocos2d::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // A vertex is shifted first and turned second. The turn is counterclockwise, so it cancels a
    // clockwise node rotation equal to the model's angle at time zero.
    cocos2d::Mat4 turn;
    cocos2d::Mat4::createRotation(cocos2d::Vec3(0.0f, 0.0f, 1.0f),
                                  static_cast<float>(m_trail->rotationAt(0.0f, 0) * kTrailPi / 180.0), &turn);
    director->multiplyMatrix(cocos2d::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, turn);
    const cocos2d::Vec2 position = layerPosition();
    cocos2d::Mat4 shift;
    cocos2d::Mat4::createTranslation(-position.x, -position.y, 0.0f, &shift);
    director->multiplyMatrix(cocos2d::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, shift);
    zqribbon::useProgram(m_program, m_colorUniform, m_trail->opacityAt(0.0f, 0) * alpha());

    float vertices[2 * kSamples * 2];
    float texCoords[2 * kSamples * 2];
    const float d0 = m_samples[0].distance(m_samples[1]);
    const float unit = m_trail->length() / 40.0f;
    // With a unit of 10 and the head 5 from its neighbour this is 0.0125. The texture slides along
    // as the head moves away instead of jumping when a point is inserted.
    const float shiftBack = (unit - d0) / unit * 0.025f;
    for (int i = 0; i <= m_sampleCount - 2; ++i) {
        const cocos2d::Vec2 along = m_samples[i] - m_samples[i + 1];
        // A step of (3, 4) gives (-0.8, 0.6). The width is laid off on both sides, so the strip is
        // 2w across.
        const cocos2d::Vec2 p = cocos2d::Vec2(-along.y, along.x).getNormalized();
        const float t = static_cast<float>(i) / 39.0f - shiftBack;
        const float w = m_trail->startWidth() * (1.0f - t) + m_trail->endWidth() * t;
        const cocos2d::Vec2 left = m_samples[i] + p * w, right = m_samples[i] - p * w;
        vertices[4 * i] = left.x;
        vertices[4 * i + 1] = left.y;
        vertices[4 * i + 2] = right.x;
        vertices[4 * i + 3] = right.y;
        texCoords[4 * i] = t;
        texCoords[4 * i + 1] = 0.0f;
        texCoords[4 * i + 2] = t;
        texCoords[4 * i + 3] = 1.0f;
    }
    // The last point lends its direction but gets no vertices: 39 points make 38 pairs, which is
    // 76 vertices.
    const int stripCount = 2 * m_sampleCount - 2;
    zqribbon::drawStrip(m_texture, vertices, texCoords, stripCount);
    zqribbon::drawLines(vertices, texCoords, stripCount);
    zqribbon::drawLines(&m_samples[0].x, texCoords, m_sampleCount - 1);
    director->popMatrix(cocos2d::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}
