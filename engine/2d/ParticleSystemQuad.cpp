#include "engine/2d/ParticleSystemQuad.h"

#include <algorithm>
#include <cmath>

#include "engine/renderer/Renderer.h"

namespace cocos2d {

namespace {

constexpr float kSpinRadiansPerDegree = 3.14159265358979f / 180.0f;

uint8_t toByte(float v) { return static_cast<uint8_t>(std::min(1.0f, std::max(0.0f, v)) * 255.0f + 0.5f); }

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create() {
    auto* system = new ParticleSystemQuad();
    system->init();
    system->autorelease();
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    ParticleSystemQuad* system = create();
    return system->initWithTotalParticles(numberOfParticles) ? system : nullptr;
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (_particles.empty()) return;
    const float* m = transform.m;
    // Where particles born elsewhere are now, in the emitter's own axes: the move of the
    // emitter since their birth, taken back through the linear part of the transform that
    // holds their birth places (world for FREE, the parent's for RELATIVE).
    float back[4] = {1, 0, 0, 1};  // column-major 2 x 2
    Vec2 here;
    if (_positionType != PositionType::GROUPED) {
        const Mat4& placeTransform = _positionType == PositionType::FREE ? transform : getNodeToParentTransform();
        const float* t = placeTransform.m;
        const float det = t[0] * t[5] - t[4] * t[1];
        if (det != 0.0f) back[0] = t[5] / det, back[1] = -t[1] / det, back[2] = -t[4] / det, back[3] = t[0] / det;
        here = _positionType == PositionType::FREE ? Vec2(m[12], m[13]) : _position;
    }

    V3F_C4B_T2F_Quad* quad = renderer->addQuads(_globalZOrder, _texture, _blendFunc, _particles.size());
    for (const Particle& p : _particles) {
        Vec2 at = p.position;
        if (_positionType != PositionType::GROUPED) {
            const Vec2 moved = p.birthPlace - here;
            at.x += back[0] * moved.x + back[2] * moved.y;
            at.y += back[1] * moved.x + back[3] * moved.y;
        }
        // Centre and half sides of the turned square, through the transform.
        const Vec3 centre(m[0] * at.x + m[4] * at.y + m[12], m[1] * at.x + m[5] * at.y + m[13],
                          m[2] * at.x + m[6] * at.y + m[14]);
        const float half = p.size * 0.5f;
        float c = half, s = 0.0f;
        if (p.rotation != 0.0f) {
            const float turn = -p.rotation * kSpinRadiansPerDegree;  // clockwise
            c = std::cos(turn) * half;
            s = std::sin(turn) * half;
        }
        // Node-space half axes (c, s) and (-s, c) through the transform.
        const Vec3 ax(m[0] * c + m[4] * s, m[1] * c + m[5] * s, m[2] * c + m[6] * s);
        const Vec3 ay(-m[0] * s + m[4] * c, -m[1] * s + m[5] * c, -m[2] * s + m[6] * c);
        const Color4B color(toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a));
        quad->bl = {centre - ax - ay, color, {0.0f, 0.0f}};
        quad->br = {centre + ax - ay, color, {1.0f, 0.0f}};
        quad->tl = {centre - ax + ay, color, {0.0f, 1.0f}};
        quad->tr = {centre + ax + ay, color, {1.0f, 1.0f}};
        ++quad;
    }
}

}  // namespace cocos2d
