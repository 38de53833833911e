#pragma once

#include <vector>

#include "engine/2d/Node.h"
#include "engine/math/Vec3.h"

// Light kinds as the shaders read them.
enum ZQLightType : int { kLightPoint = 0, kLightDirectional = 1, kLightSpot = 2 };

// A light of a 3D scene: a small node with the light's values, in one process-wide
// registry (creation order) that every 3D sprite walks before it draws. The sun, point
// and spot light entities each hold one. Main thread only.
class ZQEntityLightCc : public cocos2d::Node {
public:
    static ZQEntityLightCc* create(int lightType);
    ~ZQEntityLightCc() override;

    // Recomputes the world direction: the node's own rotation, and for point and spot
    // lights its ancestors' rotations too, applied to the local direction.
    void update(float dt) override;

    static const std::vector<ZQEntityLightCc*>& registry();

    int lightType = kLightPoint;
    unsigned int lightFlag = 1;
    cocos2d::Vec3 color;
    float intensity = 1.0f;
    cocos2d::Vec3 localDirection{0.0f, 0.0f, 1.0f};
    float cutOffAngle = 45.0f;
    float range = 100.0f;
    cocos2d::Vec3 direction{0.0f, 0.0f, 1.0f};

private:
    explicit ZQEntityLightCc(int type);
};

// The lights a sprite is lit by: those of the sprite's engine scene, visible, whose flag
// meets the light mask; directional ones first, the others nearest first; at most seven.
struct ZQLightSelection {
    static constexpr size_t kMaxLights = 7;

    std::vector<float> types;
    std::vector<cocos2d::Vec3> positions;
    std::vector<cocos2d::Vec3> colors;
    std::vector<float> intensities;
    std::vector<cocos2d::Vec3> directions;
    std::vector<float> cutOffAngles;
    std::vector<float> invertedRanges;  // 1 / (range x 50)

    void select(const cocos2d::Node* sprite, unsigned int lightMask);
    size_t size() const { return types.size(); }
    void clear();
};
