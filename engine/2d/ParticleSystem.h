#pragma once

#include <vector>

#include "engine/2d/Node.h"
#include "engine/renderer/Types.h"

namespace cocos2d {

class Texture2D;

// A particle emitter in gravity mode. Particles are born at the emitter's origin (spread by
// the position variance) at the emission rate while the system is active, fly off at an
// angle and speed, fall with gravity, are pushed away from the origin by the radial
// acceleration, and change size, spin and colour from their start to their end values over
// their life. Every value X with a variance V is drawn as X + V * r with r uniform in
// [-1, 1] from the process's 15-bit generator (zqRand), once per particle at its birth.
// Angles are degrees counter-clockwise from the x axis; spins are degrees clockwise.
//
// Nothing schedules the system: its owner calls update(dt) once a frame. Where particles
// go when the emitter moves depends on the position type:
//   FREE      they stay where they were born in the world;
//   RELATIVE  they follow the emitter's parent but not the emitter's own moves;
//   GROUPED   they move with the emitter.
class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY };
    enum class PositionType { FREE, RELATIVE, GROUPED };

    // A duration that never ends.
    static constexpr float DURATION_INFINITY = -1.0f;
    // An end size that is each particle's start size.
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    // The most particles one system holds.
    static constexpr int MAX_PARTICLES = 100000;

    ~ParticleSystem() override;

    // False for a count below 1 or above MAX_PARTICLES. The system starts active, emitting
    // nothing until given a rate.
    virtual bool initWithTotalParticles(int numberOfParticles);

    // Advances every particle by dt, lets the dead ones go, then emits the particles the rate
    // owes (while active and below the capacity).
    void update(float dt) override;
    // Drops every particle and starts emitting again from time 0.
    void resetSystem();
    // Stops emitting; live particles run out their lives.
    void stopSystem();
    bool isActive() const { return _active; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }

    void setEmitterMode(Mode mode) { _mode = mode; }
    Mode getEmitterMode() const { return _mode; }
    // Seconds of emission before the system stops by itself; DURATION_INFINITY never stops.
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }
    // The capacity, 0 .. MAX_PARTICLES; particles beyond a lowered capacity are dropped.
    void setTotalParticles(int count);
    int getTotalParticles() const { return _totalParticles; }
    // Particles a second; 0 emits nothing.
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getEmissionRate() const { return _emissionRate; }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Additive: colours add up where particles overlap; otherwise the engine's alpha blend.
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return _blendFunc == BlendFunc::ADDITIVE; }

    void setPosVar(const Vec2& variance) { _posVar = variance; }
    const Vec2& getPosVar() const { return _posVar; }
    void setLife(float seconds) { _life = seconds; }
    float getLife() const { return _life; }
    void setLifeVar(float seconds) { _lifeVar = seconds; }
    float getLifeVar() const { return _lifeVar; }
    void setAngle(float degrees) { _angle = degrees; }
    float getAngle() const { return _angle; }
    void setAngleVar(float degrees) { _angleVar = degrees; }
    float getAngleVar() const { return _angleVar; }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }
    void setSpeedVar(float speed) { _speedVar = speed; }
    float getSpeedVar() const { return _speedVar; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    const Vec2& getGravity() const { return _gravity; }
    void setRadialAccel(float accel) { _radialAccel = accel; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccelVar(float accel) { _radialAccelVar = accel; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSize() const { return _startSize; }
    void setStartSizeVar(float size) { _startSizeVar = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSize() const { return _endSize; }
    void setEndSizeVar(float size) { _endSizeVar = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setStartSpin(float degrees) { _startSpin = degrees; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpinVar(float degrees) { _startSpinVar = degrees; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setEndSpin(float degrees) { _endSpin = degrees; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpinVar(float degrees) { _endSpinVar = degrees; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }

protected:
    struct Particle {
        Vec2 position;  // from the emitter's origin, in its own axes
        Vec2 birthPlace;  // the emitter's place at birth: world (FREE) or parent (RELATIVE)
        Vec2 velocity;
        float radialAccel;
        float timeToLive;
        float size, deltaSize;
        float rotation, deltaRotation;
        Color4F color, deltaColor;
    };

    ParticleSystem() = default;
    // Where the emitter is now, in the space its position type keeps birth places in.
    Vec2 currentPlace() const;

    std::vector<Particle> _particles;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    PositionType _positionType = PositionType::FREE;

private:
    void emit(const Vec2& place);

    Mode _mode = Mode::GRAVITY;
    bool _active = true;
    float _duration = DURATION_INFINITY;
    float _elapsed = 0.0f;
    float _emitCounter = 0.0f;
    int _totalParticles = 0;
    float _emissionRate = 0.0f;

    Vec2 _posVar;
    float _life = 0.0f, _lifeVar = 0.0f;
    float _angle = 0.0f, _angleVar = 0.0f;
    float _speed = 0.0f, _speedVar = 0.0f;
    Vec2 _gravity;
    float _radialAccel = 0.0f, _radialAccelVar = 0.0f;
    float _startSize = 0.0f, _startSizeVar = 0.0f;
    float _endSize = 0.0f, _endSizeVar = 0.0f;
    float _startSpin = 0.0f, _startSpinVar = 0.0f;
    float _endSpin = 0.0f, _endSpinVar = 0.0f;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;
};

}  // namespace cocos2d
