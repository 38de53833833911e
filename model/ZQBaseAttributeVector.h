#pragma once

#include <array>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "model/ZQAnimationCurve.h"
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

// What points and 3D vectors share: per-axis limits, spread, empty flags and one
// animation curve per axis and animation id. V is Vec2 (N = 2) or Vec3 (N = 3).
template <class V, int N>
class ZQBaseAttributeVector : public ZQAttributeValue<V> {
public:
    using Base = ZQAttributeValue<V>;
    static constexpr const char* kAxisNames[3] = {"X", "Y", "Z"};

    ZQBaseAttributeVector(const ZQKeyName& name, ZQModel* model, int flags) : Base(name, model, flags) {
        for (int i = 0; i < N; ++i) {
            axis(m_minimum, i) = std::numeric_limits<float>::lowest();
            axis(m_maximum, i) = std::numeric_limits<float>::max();
        }
    }
    ZQBaseAttributeVector(const ZQKeyName& name, ZQModel* model, const ZQBaseAttributeVector& source)
        : Base(name, model, source),
          m_variableValue(source.m_variableValue),
          m_minimum(source.m_minimum),
          m_maximum(source.m_maximum),
          m_hasEmpty(source.m_hasEmpty),
          m_animations(source.m_animations) {
        for (int i = 0; i < N; ++i) m_axisEmpty[i] = source.m_hasEmpty && source.m_axisEmpty[i];
    }

    static float& axis(V& v, int i) { return (&v.x)[i]; }
    static float axis(const V& v, int i) { return (&v.x)[i]; }

    const V& variableValue() const { return m_variableValue; }
    void setVariableValue(const V& value) { m_variableValue = value; }
    const V& minimum() const { return m_minimum; }
    const V& maximum() const { return m_maximum; }
    void setMinimum(const V& minimum) { m_minimum = minimum; }
    void setMaximum(const V& maximum) { m_maximum = maximum; }

    bool hasEmpty() const { return m_hasEmpty; }
    bool isAxisEmpty(int i) const { return m_hasEmpty && m_axisEmpty[i]; }
    bool rawAxisEmptyFlag(int i) const { return m_axisEmpty[i]; }
    void setHasEmpty(bool hasEmpty, bool silent = false) {
        if (!hasEmpty) {
            for (int i = 0; i < N; ++i) {
                if (!m_axisEmpty[i]) continue;
                m_axisEmpty[i] = false;
                if (m_hasEmpty && !silent) this->valueChanged(ZQBaseAttribute::kValueChanged);
            }
        }
        m_hasEmpty = hasEmpty;
    }

    // Per axis: value + variableValue x a draw over [-1, 1]; draws go from the last axis
    // to the first, as the editor made them.
    V randomizedValue() const {
        V result;
        for (int i = N - 1; i >= 0; --i) axis(result, i) = zqRandomUnit() * axis(m_variableValue, i) + axis(this->m_value, i);
        return result;
    }
    V animationOffset(float time, int animationId) const {
        V result;
        for (int i = 0; i < N; ++i) {
            auto it = m_animations[i].find(animationId);
            axis(result, i) = it == m_animations[i].end() ? 0.0f : it->second->valueAt(time);
        }
        return result;
    }
    const ZQAnimationMap& animations(int axisIndex) const { return m_animations[axisIndex]; }

    // Axis after axis, installs the entry at the axis's position for the id and takes
    // ownership of it; a list too short for the axes throws std::out_of_range.
    void setAnimationCurves(const std::vector<ZQAnimationCurve*>& curves, int animationId) override {
        for (int i = 0; i < N; ++i) {
            if (static_cast<size_t>(i) >= curves.size()) throw std::out_of_range("invalid vector<T> subscript");
            ZQAnimationCurve* curve = curves[i];
            ZQAnimationMap& curves = m_animations.mutableMap(i);
            auto it = curves.find(animationId);
            if (it == curves.end() || it->second.get() != curve) {
                if (it != curves.end()) curves.erase(it);
                if (curve) curves[animationId].reset(curve);
            }
            this->valueChanged(ZQBaseAttribute::kValueChanged);
        }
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
        ZQValuePacking<V>::put(context, zqkey::variableValue(), m_variableValue);
        for (int i = 0; i < N; ++i) context.putBool(zqkey::axisEmpty(i), m_axisEmpty[i]);
        for (int i = 0; i < N; ++i)
            if (!m_animations[i].empty())
                context.putAnimations(zqkey::axisAnimations(i), m_animations[i]);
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
        if (found[2]) ZQValuePacking<V>::read(*found[2], m_variableValue);
        for (int i = 0; i < N; ++i)
            if (found[3 + i]) m_axisEmpty[i] = zqpack::asBool(*found[3 + i]);
        for (int i = 0; i < N; ++i)
            if (found[3 + N + i]) context.getAnimations(zqkey::axisAnimations(i), m_animations.mutableMap(i));
    }

protected:
    // To the minimum when the minimum is not below the component (so NaN becomes the
    // minimum), then to the maximum.
    V clamp(V value) const {
        for (int i = 0; i < N; ++i) {
            float& c = axis(value, i);
            if (!(axis(m_minimum, i) < c)) c = axis(m_minimum, i);
            if (c > axis(m_maximum, i)) c = axis(m_maximum, i);
        }
        return value;
    }

    V m_variableValue;
    V m_minimum;
    V m_maximum;
    bool m_hasEmpty = false;
    std::array<bool, N> m_axisEmpty{};
    ZQAnimationMaps<N> m_animations;
};
