#pragma once

#include <limits>
#include <vector>

#include "model/ZQAnimationCurve.h"
#include "model/ZQAttribute.h"
#include "model/ZQPackContext.h"
#include "model/ZQPackKeyNames.h"
#include "model/ZQPackValue.h"
#include "platform/ZQRandom.h"

// How one scalar type is written and read.
template <class T>
struct ZQScalarPacking;
template <>
struct ZQScalarPacking<bool> {
    static void put(ZQPackContext& c, ZQKeyRef k, bool v) { c.putBool(k, v); }
    static bool get(const ZQPackContext& c, ZQKeyRef k, bool& v) { return c.getBool(k, v); }
    static bool read(const msgpack_object& o) { return zqpack::asBool(o); }
};
template <>
struct ZQScalarPacking<int> {
    static void put(ZQPackContext& c, ZQKeyRef k, int v) { c.putInt(k, v); }
    static bool get(const ZQPackContext& c, ZQKeyRef k, int& v) { return c.getInt(k, v); }
    static int read(const msgpack_object& o) { return zqpack::asInt(o); }
};
template <>
struct ZQScalarPacking<unsigned> {
    static void put(ZQPackContext& c, ZQKeyRef k, unsigned v) { c.putUInt(k, v); }
    static bool get(const ZQPackContext& c, ZQKeyRef k, unsigned& v) { return c.getUInt(k, v); }
    static unsigned read(const msgpack_object& o) { return zqpack::asUInt(o); }
};
template <>
struct ZQScalarPacking<float> {
    static void put(ZQPackContext& c, ZQKeyRef k, float v) { c.putFloat(k, v); }
    static bool get(const ZQPackContext& c, ZQKeyRef k, float& v) { return c.getFloat(k, v); }
    static float read(const msgpack_object& o) { return zqpack::asFloat(o); }
};
template <>
struct ZQScalarPacking<double> {
    static void put(ZQPackContext& c, ZQKeyRef k, double v) { c.putDouble(k, v); }
    static bool get(const ZQPackContext& c, ZQKeyRef k, double& v) { return c.getDouble(k, v); }
    static double read(const msgpack_object& o) { return zqpack::asDouble(o); }
};

// One draw of the shared generator spread over [-1, 1], in single precision, exactly as
// the editor computed it: every random spread in game data uses this.
inline float zqRandomUnit() {
    float f = static_cast<float>(zqRand()) / 32767.0f;
    f = f + f;
    return f - 1.0f;
}

// A scalar value (bool, int, unsigned, float, double) with a random spread, limits, an
// optional "empty" state and one animation curve per animation id. Setters clamp and
// report only a change; values read from data are stored as read.
template <class T>
class ZQBaseAttributeFundamental : public ZQAttribute {
public:
    ZQBaseAttributeFundamental(const ZQKeyName& name, ZQModel* model, int flags)
        : ZQAttribute(name, model, flags),
          m_minimum(std::numeric_limits<T>::lowest()),
          m_maximum(std::numeric_limits<T>::max()) {}
    ZQBaseAttributeFundamental(const ZQKeyName& name, ZQModel* model, const ZQBaseAttributeFundamental& source)
        : ZQAttribute(name, model, source),
          m_value(source.m_value),
          m_variableValue(source.m_variableValue),
          m_minimum(source.m_minimum),
          m_maximum(source.m_maximum),
          m_hasEmpty(source.m_hasEmpty),
          m_isEmpty(source.m_hasEmpty && source.m_isEmpty),
          m_animations(source.m_animations) {}

    T value() const { return m_value; }
    T variableValue() const { return m_variableValue; }
    T minimum() const { return m_minimum; }
    T maximum() const { return m_maximum; }

    void setValue(T value, bool silent = false) {
        value = clamp(value);
        if (value == m_value) return;
        m_value = value;
        if (!silent) valueChanged(kValueChanged);
    }
    void setVariableValue(T value) { m_variableValue = value; }
    void setMinimum(T minimum) {
        m_minimum = minimum;
        m_value = clamp(m_value);
        m_variableValue = clamp(m_variableValue);
    }
    void setMaximum(T maximum) {
        m_maximum = maximum;
        m_value = clamp(m_value);
        m_variableValue = clamp(m_variableValue);
    }

    bool isEmpty() const { return m_hasEmpty && m_isEmpty; }
    bool hasEmpty() const { return m_hasEmpty; }
    bool rawEmptyFlag() const { return m_isEmpty; }
    void setEmpty(bool empty) { m_isEmpty = empty; }
    void setHasEmpty(bool hasEmpty) {
        if (!hasEmpty) m_isEmpty = false;
        m_hasEmpty = hasEmpty;
    }

    // value + variableValue x a draw over [-1, 1]; one draw per call, even for no spread.
    float randomizedValue() const {
        return zqRandomUnit() * static_cast<float>(m_variableValue) + static_cast<float>(m_value);
    }
    T animationOffset(float time, int animationId) const {
        const ZQAnimationMap& curves = m_animations[0];
        auto it = curves.find(animationId);
        return it == curves.end() ? T() : static_cast<T>(it->second->valueAt(time));
    }
    T animatedValue(float time, int animationId) const {
        return static_cast<T>(m_value + animationOffset(time, animationId));
    }
    const ZQAnimationMap& animations() const { return m_animations[0]; }

    std::vector<ZQAnimationCurve*> animationCurves(int animationId) const override {
        auto it = m_animations[0].find(animationId);
        if (it == m_animations[0].end()) return {};
        return {it->second.get()};
    }
    // Installs the first curve of the list for the id and takes ownership of it; a null
    // first entry removes the id's curve.
    void setAnimationCurves(const std::vector<ZQAnimationCurve*>& curves, int animationId) override {
        ZQAnimationCurve* curve = curves.at(0);
        ZQAnimationMap& installed = m_animations.mutableMap(0);
        auto it = installed.find(animationId);
        if (it != installed.end()) {
            if (it->second.get() == curve) {
                valueChanged(kValueChanged);
                return;
            }
            installed.erase(it);
        }
        if (curve) installed[animationId].reset(curve);
        valueChanged(kValueChanged);
    }

    void collectKeys() override {
        ZQAttribute::collectKeys();
        for (const char* key : {"value", "variableValue", "isEmpty", "animations"}) zqCollectKey(key);
    }
    void packAttributes(ZQPackContext& context) override {
        ZQAttribute::packAttributes(context);
        ZQScalarPacking<T>::put(context, zqkey::value(), m_value);
        ZQScalarPacking<T>::put(context, zqkey::variableValue(), m_variableValue);
        context.putBool(zqkey::isEmpty(), isEmpty());
        if (!m_animations[0].empty()) context.putAnimations(zqkey::animations(), m_animations[0]);
    }
    // As the base's, then "value", "variableValue", "isEmpty" and "animations", each when
    // present; the keys are found in one walk over the map.
    void unpackAttributes(ZQPackContext& context) override {
        const auto found = context.findAll<5>(
            {&zqkey::overridden(), &zqkey::value(), &zqkey::variableValue(), &zqkey::isEmpty(), &zqkey::animations()});
        readOverridden(found[0]);
        if (found[1]) m_value = ZQScalarPacking<T>::read(*found[1]);
        if (found[2]) m_variableValue = ZQScalarPacking<T>::read(*found[2]);
        if (found[3]) m_isEmpty = zqpack::asBool(*found[3]);
        if (found[4]) context.getAnimations(zqkey::animations(), m_animations.mutableMap(0));
    }

protected:
    // To the minimum when not above it (so NaN becomes the minimum), then to the maximum.
    T clamp(T value) const {
        if (!(value > m_minimum)) value = m_minimum;
        if (value > m_maximum) value = m_maximum;
        return value;
    }

    T m_value = T();
    T m_variableValue = T();
    T m_minimum;
    T m_maximum;
    bool m_hasEmpty = false;
    bool m_isEmpty = false;
    ZQAnimationMaps<1> m_animations;
};
