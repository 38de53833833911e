#pragma once

#include "engine/math/Vec3.h"
#include "scene3d/ZQComponent.h"

namespace cocos2d {
class MotionStreak3D;
}

// A fading ribbon behind a placed 3D asset: an engine motion streak under the entity's
// parent whose head follows the entity's point "Position" (x 50) and whose ribbon spreads
// across the direction of travel, "Width" wide, fading in "Fade" seconds, coloured by
// "Color", textured by "Texture" (else plain white) and blended by "Blending". It is
// shown by the "Enabled" input (or the stored value when nothing drives it) and goes with
// the component. Scripts see it as "ComponentTrail".
class ZQComponentTrail : public ZQComponent {
public:
    ZQComponentTrail();
    // The streak leaves the entity's parent with the component: a trail whose component
    // is gone would otherwise stay drawn there, frozen, for the rest of the scene.
    ~ZQComponentTrail() override;

    void update(float dt) override;
    void init() override;
    float setGlobalDepth(float depth) override;
    float globalDepth() const override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;

    // r, g and b from 0 to 255; nothing before init made the streak.
    void setColor(float r, float g, float b);

    cocos2d::MotionStreak3D* streak() const { return m_streak; }

private:
    cocos2d::MotionStreak3D* m_streak = nullptr;  // retained
    // A signal that came before the streak: 1 show, -1 hide, 0 none.
    int m_pendingVisible = 0;
    cocos2d::Vec3 m_lastPosition;
};
