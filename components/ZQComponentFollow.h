#pragma once

#include <vector>

#include "scene3d/ZQComponent.h"

class ZQComponentAnimation3D;
class ZQSprite3D;

// A chain of copies of one of the entity's 3D models ("Model To Copy", which is hidden)
// trailing behind the entity along the way it has travelled, "Space" scene units apart,
// each facing the one ahead. "Copies" (data, or a number signal) sets how many; copies
// live in the 3D scene, not under the entity, and go with the component.
//
// The follow model has no input that could carry an animation curve, so the scale of
// copies by a curve over their index is left out: no game can connect one.
class ZQComponentFollow : public ZQComponent {
public:
    ~ZQComponentFollow() override;

    void init() override;
    void update(float dt) override;
    void onNumber(ZQComponent* sender, ZQBaseAttribute* port, float value) override;

    const std::vector<ZQSprite3D*>& copies() const { return m_copies; }
    // Points the entity passed, newest first (scene units).
    const std::vector<cocos2d::Vec3>& trail() const { return m_trail; }

private:
    void addCopies(int count);
    void removeLastCopy();
    float space() const;
    void placeCopies();
    void recordTrail(const cocos2d::Vec3& position);

    ZQComponentAnimation3D* m_sourceComponent = nullptr;
    ZQSprite3D* m_source = nullptr;
    std::vector<ZQSprite3D*> m_copies;
    std::vector<cocos2d::Vec3> m_trail;
};
