#pragma once

#include "engine/2d/Node.h"

namespace cocos2d {

// Light groups a light belongs to (one bit each); 3D drawing matches them with its
// materials' light masks.
enum class LightFlag : unsigned int {
    LIGHT0 = 1,
    LIGHT1 = 1 << 1,
    LIGHT2 = 1 << 2,
    LIGHT3 = 1 << 3,
    LIGHT4 = 1 << 4,
    LIGHT5 = 1 << 5,
    LIGHT6 = 1 << 6,
    LIGHT7 = 1 << 7,
};

// A directional light: a record of direction, colour, intensity and group that 3D drawing
// reads. It draws nothing itself.
class DirectionLight : public Node {
public:
    static DirectionLight* create(const Vec3& direction, const Color3B& color);

    void setDirection(const Vec3& direction) { _direction = direction; }
    const Vec3& getDirection() const { return _direction; }
    // The direction turned by the node's world rotation.
    Vec3 getDirectionInWorld() const;
    void setLightFlag(LightFlag flag) { _lightFlag = flag; }
    LightFlag getLightFlag() const { return _lightFlag; }
    void setIntensity(float intensity) { _intensity = intensity; }
    float getIntensity() const { return _intensity; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

private:
    DirectionLight() = default;

    Vec3 _direction{0.0f, 0.0f, -1.0f};
    LightFlag _lightFlag = LightFlag::LIGHT0;
    float _intensity = 1.0f;
    bool _enabled = true;
};

}  // namespace cocos2d
