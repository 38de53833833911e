/*
 * Simulates particles in one vector whose size is the live count: each update ages and moves the
 * living, then emits what the rate owes while capacity remains. The emitter's place is sampled
 * once per emitting update and stamped on the particles born in it, while their positions stay
 * offsets from it. Random draws happen only at birth; afterwards a particle changes by its stored
 * per-second rates. The capacity starts at 0, so initWithTotalParticles or setTotalParticles must
 * raise it before anything is emitted.
 */
#include "engine/2d/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/renderer/Texture2D.h"
#include "platform/ZQRandom.h"

namespace cocos2d {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

// Uniform in [-1, 1].
float spread() { return static_cast<float>(zqRand()) * (2.0f / static_cast<float>(kZQRandMax)) - 1.0f; }

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Each call takes four draws, even with zero variance. A base of 0.9 with variance 0.3 and a draw
// of 1 gives 1.2, held at 1.
Color4F spreadColor(const Color4F& base, const Color4F& variance) {
    // Drawn in the order r, g, b, a.
    const float r = clamp01(base.r + variance.r * spread());
    const float g = clamp01(base.g + variance.g * spread());
    const float b = clamp01(base.b + variance.b * spread());
    const float a = clamp01(base.a + variance.a * spread());
    return {r, g, b, a};
}

}  // namespace

ParticleSystem::~ParticleSystem() {
    if (_texture) _texture->release();
}

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    // Checked before any member changes, so a refused count leaves the system as it was.
    if (numberOfParticles < 1 || numberOfParticles > MAX_PARTICLES) return false;
    _totalParticles = numberOfParticles;
    _particles.clear();
    _particles.reserve(static_cast<size_t>(numberOfParticles));
    _active = true;
    _elapsed = 0.0f;
    _emitCounter = 0.0f;
    return true;
}

void ParticleSystem::setTotalParticles(int count) {
    _totalParticles = std::min(std::max(count, 0), MAX_PARTICLES);
    // This cuts the vector's tail, not the oldest particles, since removals in update reorder it.
    if (_particles.size() > static_cast<size_t>(_totalParticles)) _particles.resize(static_cast<size_t>(_totalParticles));
    _particles.reserve(static_cast<size_t>(_totalParticles));
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void ParticleSystem::setBlendAdditive(bool additive) {
    _blendFunc = additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.0f;
    _emitCounter = 0.0f;
    _particles.clear();
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0.0f;
}

Vec2 ParticleSystem::currentPlace() const {
    switch (_positionType) {
        case PositionType::FREE: return convertToWorldSpace(Vec2::ZERO);
        case PositionType::RELATIVE: return _position;
        case PositionType::GROUPED: break;
    }
    return Vec2::ZERO;
}

void ParticleSystem::update(float dt) {
    // Move the living, let the dead go (the last takes a dead one's slot).
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            p = _particles.back();
            _particles.pop_back();
            // The index stays put, so the particle moved in is aged in this same pass.
            continue;
        }
        Vec2 acceleration = _gravity;
        // At the exact origin there is no direction to push in, so only gravity acts.
        if (!p.position.isZero()) acceleration += p.position.getNormalized() * p.radialAccel;
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!_active) return;
    if (_emissionRate > 0.0f && _particles.size() < static_cast<size_t>(_totalParticles)) {
        // Whole particles owed at this rate; the fraction carries over to the next frame.
        _emitCounter += dt * _emissionRate;
        // At rate 50 and dt 0.05, 2.5 are owed: two are emitted and 0.5 is kept.
        const Vec2 place = currentPlace();
        while (_emitCounter >= 1.0f && _particles.size() < static_cast<size_t>(_totalParticles)) {
            emit(place);
            // Paid even when emit drops a lifeless particle; otherwise a life of 0 would loop
            // forever.
            _emitCounter -= 1.0f;
        }
        // A full system forgets its debt, so freed slots are not filled in a burst.
        if (_particles.size() >= static_cast<size_t>(_totalParticles)) _emitCounter = 0.0f;
    }
    // Time is added after emission, so the update that passes the duration still emits.
    _elapsed += dt;
    if (_duration != DURATION_INFINITY && _elapsed > _duration) stopSystem();
}

void ParticleSystem::emit(const Vec2& place) {
    Particle p{};
    // The draws come in a fixed order, so that one seed gives one emission.
    p.position = Vec2(_posVar.x * spread(), _posVar.y * spread());
    p.birthPlace = place;
    const float life = _life + _lifeVar * spread();
    p.color = spreadColor(_startColor, _startColorVar);
    const Color4F end = spreadColor(_endColor, _endColorVar);
    const float startSize = std::max(0.0f, _startSize + _startSizeVar * spread());
    float endSize = startSize;
    // Drawn even when unused, to keep the later draws in step.
    const float endSizeSpread = spread();
    if (_endSize != START_SIZE_EQUAL_TO_END_SIZE) endSize = std::max(0.0f, _endSize + _endSizeVar * endSizeSpread);
    const float startSpin = _startSpin + _startSpinVar * spread();
    const float endSpin = _endSpin + _endSpinVar * spread();
    const float angle = (_angle + _angleVar * spread()) * kRadiansPerDegree;
    const float speed = _speed + _speedVar * spread();
    p.radialAccel = _radialAccel + _radialAccelVar * spread();
    // A particle without life is never seen.
    if (!(life > 0.0f)) return;
    p.timeToLive = life;
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.size = startSize;
    // Life is above 0 here. Size 10 to 30 over 2 seconds gives 10 a second.
    p.deltaSize = (endSize - startSize) / life;
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};
    _particles.push_back(p);
}

}  // namespace cocos2d
