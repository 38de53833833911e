#pragma once

#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "model/ZQAnimationCurve.h"
#include "model/ZQAttributeLimits.h"
#include "model/ZQAttributeValue.h"
#include "model/ZQBaseAttributeFundamental.h"
#include "model/ZQPackValue.h"

template <>
struct ZQValuePacking<cocos2d::Vec2> {
    static void put(ZQPackContext& c, ZQKeyRef k, const cocos2d::Vec2& v) { c.putVec2(k, v); }
    static bool get(const ZQPackContext& c, ZQKeyRef k, cocos2d::Vec2& v) { return c.getVec2(k, v); }
    static void read(const msgpack_object& o, cocos2d::Vec2& v) { zqpack::readFloats(o, &v.x, 2); }
};
template <>
struct ZQValuePacking<cocos2d::Vec3> {
    static void put(ZQPackContext& c, ZQKeyRef k, const cocos2d::Vec3& v) { c.putVec3(k, v); }
    static bool get(const ZQPackContext& c, ZQKeyRef k, cocos2d::Vec3& v) { return c.getVec3(k, v); }
    static void read(const msgpack_object& o, cocos2d::Vec3& v) { zqpack::readFloats(o, &v.x, 3); }
};

template <>
struct ZQValueRange<cocos2d::Vec2> {
    static cocos2d::Vec2 lowest() { return {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}; }
    static cocos2d::Vec2 highest() { return {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}; }
};
template <>
struct ZQValueRange<cocos2d::Vec3> {
    static cocos2d::Vec3 lowest() {
        const float low = std::numeric_limits<float>::lowest();
        return {low, low, low};
    }
    static cocos2d::Vec3 highest() {
        const float high = std::numeric_limits<float>::max();
        return {high, high, high};
    }
};

// What points and 3D vectors share: per-axis limits, spread, empty flags and one
// animation curve per axis and animation id. V is Vec2 (N = 2) or Vec3 (N = 3). Spread,
// limits and curves sit behind one pointer (ZQAttributeLimits), the axes' empty flags in
// the base's bits.
template <class V, int N>
class ZQBaseAttributeVector : public ZQAttributeValue<V> {
public:
    using Base = ZQAttributeValue<V>;
    using Limits = ZQValueLimits<V>;
    static constexpr const char* kAxisNames[3] = {"X", "Y", "Z"};

    ZQBaseAttributeVector(const ZQKeyName& name, ZQModel* model, int flags) : Base(name, model, flags) {}
    ZQBaseAttributeVector(const ZQKeyName& name, ZQModel* model, const ZQBaseAttributeVector& source)
        : Base(name, model, source), m_limits(source.m_limits) {
        for (int i = 0; i < N; ++i) this->setEmptyBit(i, source.isAxisEmpty(i));
    }

    static float& axis(V& v, int i) { return (&v.x)[i]; }
    static float axis(const V& v, int i) { return (&v.x)[i]; }

    const V& variableValue() const { return m_limits.get().variableValue; }
    void setVariableValue(const V& value) { m_limits.setVariableValue(value); }
    const V& minimum() const { return m_limits.get().minimum; }
    const V& maximum() const { return m_limits.get().maximum; }
    void setMinimum(const V& minimum) {
        m_limits.change([&](Limits& limits) { limits.minimum = minimum; });
    }
    void setMaximum(const V& maximum) {
        m_limits.change([&](Limits& limits) { limits.maximum = maximum; });
    }

    bool hasEmpty() const { return m_limits.get().hasEmpty; }
    bool isAxisEmpty(int i) const { return hasEmpty() && this->emptyBit(i); }
    bool rawAxisEmptyFlag(int i) const { return this->emptyBit(i); }
    void setHasEmpty(bool hasEmpty, bool silent = false) {
        if (!hasEmpty) {
            for (int i = 0; i < N; ++i) {
                if (!this->emptyBit(i)) continue;
                this->setEmptyBit(i, false);
                if (this->hasEmpty() && !silent) this->valueChanged(ZQBaseAttribute::kValueChanged);
            }
        }
        m_limits.change([&](Limits& limits) { limits.hasEmpty = hasEmpty; });
    }

    // Per axis: value + variableValue x a draw over [-1, 1]; draws go from the last axis
    // to the first, as the editor made them.
    V randomizedValue() const {
        V result;
        const V& spread = variableValue();
        for (int i = N - 1; i >= 0; --i) axis(result, i) = zqRandomUnit() * axis(spread, i) + axis(this->m_value, i);
        return result;
    }
    V animationOffset(float time, int animationId) const {
        V result;
        for (int i = 0; i < N; ++i) {
            const ZQAnimationMap& curves = m_limits.curves(i);
            auto it = curves.find(animationId);
            axis(result, i) = it == curves.end() ? 0.0f : it->second->valueAt(time);
        }
        return result;
    }
    const ZQAnimationMap& animations(int axisIndex) const { return m_limits.curves(axisIndex); }

    // Axis after axis, installs the entry at the axis's position for the id and takes
    // ownership of it; a list too short for the axes throws std::out_of_range.
    void setAnimationCurves(const std::vector<ZQAnimationCurve*>& curves, int animationId) override {
        for (int i = 0; i < N; ++i) {
            if (static_cast<size_t>(i) >= curves.size()) throw std::out_of_range("invalid vector<T> subscript");
            ZQAnimationCurve* curve = curves[i];
            ZQAnimationMap& installed = m_limits.mutableCurves(i);
            auto it = installed.find(animationId);
            if (it == installed.end() || it->second.get() != curve) {
                if (it != installed.end()) installed.erase(it);
                if (curve) installed[animationId].reset(curve);
            }
            this->valueChanged(ZQBaseAttribute::kValueChanged);
        }
    }

    void shareClassState() override { m_limits.share(); }
    // Values read from data are stored as read: compared bit for bit (-0 is not 0).
    bool sameStateAs(const ZQBaseAttribute& other) const override {
        const auto& same = static_cast<const ZQBaseAttributeVector&>(other);
        return ZQAttribute::sameStateAs(other) && std::memcmp(&this->m_value, &same.m_value, sizeof(V)) == 0 &&
               m_limits.sameRecordAs(same.m_limits);
    }

    void collectKeys() override {
        ZQAttribute::collectKeys();
        zqCollectKey("value");
        zqCollectKey("variableValue");
        for (int i = 0; i < N; ++i) zqCollectKey(std::string("is") + kAxisNames[i] + "Empty");
        for (int i = 0; i < N; ++i) zqCollectKey(std::string("animations") + kAxisNames[i]);
    }
    void packAttributes(ZQPackContext& context) override {
        ZQAttribute::packAttributes(context);
        ZQValuePacking<V>::put(context, zqkey::value(), this->m_value);
        ZQValuePacking<V>::put(context, zqkey::variableValue(), variableValue());
        for (int i = 0; i < N; ++i) context.putBool(zqkey::axisEmpty(i), this->emptyBit(i));
        for (int i = 0; i < N; ++i)
            if (!animations(i).empty()) context.putAnimations(zqkey::axisAnimations(i), animations(i));
    }
    // As the base's, then "value", "variableValue", the axes' empty flags and the axes'
    // curves, each when present; the keys are found in one walk over the map.
    void unpackAttributes(ZQPackContext& context) override {
        std::array<const ZQKeyName*, 3 + 2 * N> keys = {&zqkey::overridden(), &zqkey::value(), &zqkey::variableValue()};
        for (int i = 0; i < N; ++i) {
            keys[3 + i] = &zqkey::axisEmpty(i);
            keys[3 + N + i] = &zqkey::axisAnimations(i);
        }
        const auto found = context.findAll(keys);
        this->readOverridden(found[0]);
        if (found[1]) ZQValuePacking<V>::read(*found[1], this->m_value);
        if (found[2]) {
            V spread = variableValue();
            ZQValuePacking<V>::read(*found[2], spread);
            setVariableValue(spread);
        }
        for (int i = 0; i < N; ++i)
            if (found[3 + i]) this->setEmptyBit(i, zqpack::asBool(*found[3 + i]));
        for (int i = 0; i < N; ++i)
            if (found[3 + N + i]) context.getAnimations(zqkey::axisAnimations(i), m_limits.mutableCurves(i));
    }

protected:
    // To the minimum when the minimum is not below the component (so NaN becomes the
    // minimum), then to the maximum.
    V clamp(V value) const {
        const Limits& limits = m_limits.get();
        for (int i = 0; i < N; ++i) {
            float& c = axis(value, i);
            if (!(axis(limits.minimum, i) < c)) c = axis(limits.minimum, i);
            if (c > axis(limits.maximum, i)) c = axis(limits.maximum, i);
        }
        return value;
    }

    ZQAttributeLimits<V, N> m_limits;
};
