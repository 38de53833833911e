#pragma once

#include <cstring>
#include <limits>
#include <vector>

#include "model/ZQAnimationCurve.h"
#include "model/ZQAttribute.h"
#include "model/ZQAttributeLimits.h"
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
// report only a change; values read from data are stored as read. Spread, limits and
// curves sit behind one pointer (ZQAttributeLimits), the empty flag in the base's bits.
template <class T>
class ZQBaseAttributeFundamental : public ZQAttribute {
public:
    ZQBaseAttributeFundamental(const ZQKeyName& name, ZQModel* model, int flags) : ZQAttribute(name, model, flags) {}
    ZQBaseAttributeFundamental(const ZQKeyName& name, ZQModel* model, const ZQBaseAttributeFundamental& source)
        : ZQAttribute(name, model, source), m_value(source.m_value), m_limits(source.m_limits) {
        setEmptyBit(0, source.isEmpty());
    }

    T value() const { return m_value; }
    T variableValue() const { return m_limits.get().variableValue; }
    T minimum() const { return m_limits.get().minimum; }
    T maximum() const { return m_limits.get().maximum; }

    void setValue(T value, bool silent = false) {
        value = clamp(value);
        if (value == m_value) return;
        m_value = value;
        valueSet(silent);
    }
    void setVariableValue(T value) { m_limits.setVariableValue(value); }
    void setMinimum(T minimum) {
        m_limits.change([&](ZQValueLimits<T>& limits) {
            limits.minimum = minimum;
            limits.variableValue = clamp(limits.variableValue, limits);
        });
        clampHeldValue();
    }
    void setMaximum(T maximum) {
        m_limits.change([&](ZQValueLimits<T>& limits) {
            limits.maximum = maximum;
            limits.variableValue = clamp(limits.variableValue, limits);
        });
        clampHeldValue();
    }

    bool isEmpty() const { return hasEmpty() && emptyBit(0); }
    bool hasEmpty() const { return m_limits.get().hasEmpty; }
    bool rawEmptyFlag() const { return emptyBit(0); }
    void setEmpty(bool empty) { setEmptyBit(0, empty); }
    void setHasEmpty(bool hasEmpty) {
        if (!hasEmpty) setEmptyBit(0, false);
        m_limits.change([&](ZQValueLimits<T>& limits) { limits.hasEmpty = hasEmpty; });
    }

    // value + variableValue x a draw over [-1, 1]; one draw per call, even for no spread.
    float randomizedValue() const {
        return zqRandomUnit() * static_cast<float>(variableValue()) + static_cast<float>(m_value);
    }
    T animationOffset(float time, int animationId) const {
        const ZQAnimationMap& curves = m_limits.curves(0);
        auto it = curves.find(animationId);
        return it == curves.end() ? T() : static_cast<T>(it->second->valueAt(time));
    }
    T animatedValue(float time, int animationId) const {
        return static_cast<T>(m_value + animationOffset(time, animationId));
    }
    const ZQAnimationMap& animations() const { return m_limits.curves(0); }

    std::vector<ZQAnimationCurve*> animationCurves(int animationId) const override {
        auto it = animations().find(animationId);
        if (it == animations().end()) return {};
        return {it->second.get()};
    }
    // Installs the first curve of the list for the id and takes ownership of it; a null
    // first entry removes the id's curve.
    void setAnimationCurves(const std::vector<ZQAnimationCurve*>& curves, int animationId) override {
        ZQAnimationCurve* curve = curves.at(0);
        ZQAnimationMap& installed = m_limits.mutableCurves(0);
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

    void shareClassState() override { m_limits.share(); }
    // Values read from data are stored as read: compared bit for bit (-0 is not 0).
    bool sameStateAs(const ZQBaseAttribute& other) const override {
        const auto& same = static_cast<const ZQBaseAttributeFundamental&>(other);
        return ZQAttribute::sameStateAs(other) && std::memcmp(&m_value, &same.m_value, sizeof(T)) == 0 &&
               m_limits.sameRecordAs(same.m_limits);
    }

    void collectKeys() override {
        ZQAttribute::collectKeys();
        for (const char* key : {"value", "variableValue", "isEmpty", "animations"}) zqCollectKey(key);
    }
    void packAttributes(ZQPackContext& context) override {
        ZQAttribute::packAttributes(context);
        ZQScalarPacking<T>::put(context, zqkey::value(), m_value);
        ZQScalarPacking<T>::put(context, zqkey::variableValue(), variableValue());
        context.putBool(zqkey::isEmpty(), isEmpty());
        if (!animations().empty()) context.putAnimations(zqkey::animations(), animations());
    }
    // As the base's, then "value", "variableValue", "isEmpty" and "animations", each when
    // present; the keys are found in one walk over the map.
    void unpackAttributes(ZQPackContext& context) override {
        const auto found = context.findAll<5>(
            {&zqkey::overridden(), &zqkey::value(), &zqkey::variableValue(), &zqkey::isEmpty(), &zqkey::animations()});
        readOverridden(found[0]);
        if (found[1]) m_value = ZQScalarPacking<T>::read(*found[1]);
        if (found[2]) setVariableValue(ZQScalarPacking<T>::read(*found[2]));
        if (found[3]) setEmptyBit(0, zqpack::asBool(*found[3]));
        if (found[4]) context.getAnimations(zqkey::animations(), m_limits.mutableCurves(0));
    }

protected:
    // To the minimum when not above it (so NaN becomes the minimum), then to the maximum.
    static T clamp(T value, const ZQValueLimits<T>& limits) {
        if (!(value > limits.minimum)) value = limits.minimum;
        if (value > limits.maximum) value = limits.maximum;
        return value;
    }
    T clamp(T value) const { return clamp(value, m_limits.get()); }
    // Keeps the held value within the limits; one that moves counts as a change.
    void clampHeldValue() {
        const T clamped = clamp(m_value);
        const bool moved = !(clamped == m_value);
        m_value = clamped;
        if (moved) countValueChange();
    }

    T m_value = T();
    ZQAttributeLimits<T, 1> m_limits;
};
