#pragma once

#include "model/ZQBaseAttributeVector.h"

// A 2D point (position, scale, offset, velocity). A change smaller than the engine's
// point tolerance is neither stored nor reported.
class ZQBaseAttributePoint : public ZQBaseAttributeVector<cocos2d::Vec2, 2> {
public:
    ZQBaseAttributePoint(const ZQKeyName& name, ZQModel* model, int flags) : ZQBaseAttributeVector(name, model, flags) {}
    ZQBaseAttributePoint(const ZQKeyName& name, ZQModel* model, const ZQBaseAttributePoint& source)
        : ZQBaseAttributeVector(name, model, source) {}

    void setValue(const cocos2d::Vec2& value, bool silent = false) {
        cocos2d::Vec2 clamped = clamp(value);
        if (clamped.equals(m_value)) return;
        m_value = clamped;
        valueSet(silent);
    }
    bool isXEmpty() const { return isAxisEmpty(0); }
    bool isYEmpty() const { return isAxisEmpty(1); }
    void setEmpty(bool empty, bool silent = false) {
        if (emptyBit(0) == empty && emptyBit(1) == empty) return;
        setEmptyBit(0, empty);
        setEmptyBit(1, empty);
        if (hasEmpty() && !silent) valueChanged(kValueChanged);
    }
    // The x curve for the id, then the y curve, each only when present.
    std::vector<ZQAnimationCurve*> animationCurves(int animationId) const override {
        std::vector<ZQAnimationCurve*> curves;
        for (int i = 0; i < 2; ++i) {
            auto it = animations(i).find(animationId);
            if (it != animations(i).end()) curves.push_back(it->second.get());
        }
        return curves;
    }
};

class ZQAttributePoint : public ZQBaseAttributePoint {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributePoint)

public:
    ZQAttributePoint(const ZQKeyName& name, ZQModel* model, int flags = 0) : ZQBaseAttributePoint(name, model, flags) {}
    ZQAttributePoint(const ZQKeyName& name, ZQModel* model, const ZQAttributePoint& source)
        : ZQBaseAttributePoint(name, model, source) {}
};
