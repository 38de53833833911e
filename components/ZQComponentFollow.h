#pragma once

#include <memory>
#include <vector>

#include "scene3d/ZQComponent.h"

class ZQAnimationCurve;
class ZQComponentAnimation3D;
class ZQSprite3D;

// A chain of copies of one of the entity's 3D models ("Model To Copy", which is hidden)
// trailing behind the entity along the way it has travelled, "Space" scene units apart,
// each facing the one ahead. "Copies" (data, or a number signal) sets how many; copies
// live in the 3D scene, not under the entity, and go with the component. An
// animation-curve component linked to "Curve" sizes them: copy i takes the curve's value
// at i / 30 as its uniform scale, set as it turns to face the copy ahead.
class ZQComponentFollow : public ZQComponent {
public:
    ZQComponentFollow();
    ~ZQComponentFollow() override;

    void init() override;
    void update(float dt) override;
    void onNumber(ZQComponent* sender, ZQBaseAttribute* port, float value) override;
    void onCurve(ZQComponent* sender, ZQBaseAttribute* port, ZQComponent* curve) override;

    const std::vector<ZQSprite3D*>& copies() const { return m_copies; }
    // Points the entity passed, newest first (scene units).
    const std::vector<cocos2d::Vec3>& trail() const { return m_trail; }
    // The curve received on "Curve"; null before one came.
    const ZQAnimationCurve* curve() const { return m_curve.get(); }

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
    // A copy of the sender's curve: the curve itself belongs to an attribute of another
    // component's model, which may replace it or go before this component does.
    std::unique_ptr<ZQAnimationCurve> m_curve;
};
