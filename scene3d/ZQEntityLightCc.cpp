/*
 * Keeps a process-wide list of light nodes and picks from it the lights that apply to one sprite.
 * A light enters the list in create and leaves it in its destructor; its update stores the world
 * direction that ZQLightSelection::select later copies, so a light must be updated after it turns.
 * The selection is a set of parallel arrays in which one index means one light.
 */
#include "scene3d/ZQEntityLightCc.h"

#include <algorithm>

namespace {

std::vector<ZQEntityLightCc*>& lights() {
    // Holds plain pointers and owns none of the lights; the erase in the destructor keeps dead
    // ones out.
    static std::vector<ZQEntityLightCc*> registry;
    return registry;
}

cocos2d::Vec3 worldPosition(const cocos2d::Node* node) {
    const cocos2d::Mat4 m = node->getNodeToWorldTransform();
    return {m.m[12], m.m[13], m.m[14]};
}

}  // namespace

ZQEntityLightCc::ZQEntityLightCc(int type) : lightType(type) {}

ZQEntityLightCc* ZQEntityLightCc::create(int lightType) {
    auto* light = new ZQEntityLightCc(lightType);
    lights().push_back(light);
    if (!light->init()) {
        // The light is already registered here, and the delete takes its entry out again through
        // the destructor.
        delete light;
        return nullptr;
    }
    light->autorelease();
    return light;
}

ZQEntityLightCc::~ZQEntityLightCc() {
    auto& all = lights();
    const auto found = std::find(all.begin(), all.end(), this);
    if (found != all.end()) all.erase(found);
}

const std::vector<ZQEntityLightCc*>& ZQEntityLightCc::registry() { return lights(); }

void ZQEntityLightCc::update(float dt) {
    Node::update(dt);
    cocos2d::Quaternion q = getRotationQuat();
    // Each parent's rotation is multiplied from the left, so the outermost one is applied last.
    if (lightType != kLightDirectional)
        for (const cocos2d::Node* up = getParent(); up; up = up->getParent()) q = up->getRotationQuat() * q;
    q.normalize();
    cocos2d::Vec3 turned = q.rotate(localDirection);
    turned.normalize();
    direction = turned;
}

void ZQLightSelection::clear() {
    types.clear();
    positions.clear();
    colors.clear();
    intensities.clear();
    directions.clear();
    cutOffAngles.clear();
    invertedRanges.clear();
}

void ZQLightSelection::select(const cocos2d::Node* sprite, unsigned int lightMask) {
    clear();
    struct Candidate {
        ZQEntityLightCc* light;
        cocos2d::Vec3 position;
        float distance;
    };
    std::vector<Candidate> chosen;
    const cocos2d::Vec3 at = worldPosition(sprite);
    const cocos2d::Scene* scene = sprite->getScene();
    for (ZQEntityLightCc* light : ZQEntityLightCc::registry()) {
        if (light->getScene() != scene || !light->isVisible() || !(light->lightFlag & lightMask)) continue;
        const cocos2d::Vec3 position = worldPosition(light);
        chosen.push_back({light, position, position.distance(at)});
    }
    // Directional lights compare as equal to each other, so the stable sort leaves them in
    // registry order.
    std::stable_sort(chosen.begin(), chosen.end(), [](const Candidate& a, const Candidate& b) {
        const bool aSun = a.light->lightType == kLightDirectional, bSun = b.light->lightType == kLightDirectional;
        if (aSun != bSun) return aSun;
        return !aSun && a.distance < b.distance;
    });
    // With 2 directional and 9 other lights, the 2 and the nearest 5 remain.
    if (chosen.size() > kMaxLights) chosen.resize(kMaxLights);
    for (const Candidate& c : chosen) {
        types.push_back(static_cast<float>(c.light->lightType));
        positions.push_back(c.position);
        colors.push_back(c.light->color);
        intensities.push_back(c.light->intensity);
        directions.push_back(c.light->direction);
        cutOffAngles.push_back(c.light->cutOffAngle);
        // A range of 100 gives 1 / 5000 = 0.0002.
        invertedRanges.push_back(1.0f / (c.light->range * 50.0f));
    }
}
