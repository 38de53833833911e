#pragma once

#include "model/ZQBaseAttributeVector.h"

// A 3D vector (positions, rotations and scales of 3D entities and components).
class ZQBaseAttributeVector3D : public ZQBaseAttributeVector<cocos2d::Vec3, 3> {
public:
    ZQBaseAttributeVector3D(const ZQKeyName& name, ZQModel* model, int flags)
        : ZQBaseAttributeVector(name, model, flags) {}
    ZQBaseAttributeVector3D(const ZQKeyName& name, ZQModel* model, const ZQBaseAttributeVector3D& source)
        : ZQBaseAttributeVector(name, model, source) {}

    void setValue(const cocos2d::Vec3& value, bool silent = false) {
        cocos2d::Vec3 clamped = clamp(value);
        if (clamped == m_value) return;
        m_value = clamped;
        valueSet(silent);
    }
    cocos2d::Vec3 animatedValue(float time, int animationId) const { return m_value + animationOffset(time, animationId); }
    bool hasAnimations() const { return !animations(0).empty() || !animations(1).empty() || !animations(2).empty(); }

    // Appends a smoothed key per axis, making default curves for an id that has none;
    // reports once, always.
    void addAnimationKey(const cocos2d::Vec3& value, float time, int animationId) {
        for (int i = 0; i < 3; ++i) {
            auto& curve = m_limits.mutableCurves(i)[animationId];
            if (!curve) curve = ZQAnimationCurve::createDefault();
            curve->addPoint(axis(value, i), time, true);
        }
        valueChanged(kValueChanged);
    }
    // Always three entries, x, y, z; null where an axis has no curve for the id.
    std::vector<ZQAnimationCurve*> animationCurves(int animationId) const override {
        std::vector<ZQAnimationCurve*> curves(3, nullptr);
        for (int i = 0; i < 3; ++i) {
            auto it = animations(i).find(animationId);
            if (it != animations(i).end()) curves[i] = it->second.get();
        }
        return curves;
    }
};

class ZQAttributeVector3D : public ZQBaseAttributeVector3D {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeVector3D)

public:
    ZQAttributeVector3D(const ZQKeyName& name, ZQModel* model, int flags = 0)
        : ZQBaseAttributeVector3D(name, model, flags) {}
    ZQAttributeVector3D(const ZQKeyName& name, ZQModel* model, const ZQAttributeVector3D& source)
        : ZQBaseAttributeVector3D(name, model, source) {}
};
