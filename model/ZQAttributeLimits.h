#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "model/ZQAnimationCurve.h"

// The ends of a value type's range: numbers take their type's, vector types specialise it
// per axis.
template <class V>
struct ZQValueRange {
    static V lowest() { return std::numeric_limits<V>::lowest(); }
    static V highest() { return std::numeric_limits<V>::max(); }
};

// What a scalar or vector attribute holds beside its value and its empty flags: spread,
// limits and whether it may be empty. These are the same for every model of a class,
// unless a setter, the data or a script makes one differ.
template <class V>
struct ZQValueLimits {
    V variableValue{};
    V minimum = ZQValueRange<V>::lowest();
    V maximum = ZQValueRange<V>::highest();
    bool hasEmpty = false;

    // Equal bit for bit: a spread of -0 read from data is kept and written back as -0.
    bool sameAs(const ZQValueLimits& other) const {
        return std::memcmp(&variableValue, &other.variableValue, sizeof(V)) == 0 &&
               std::memcmp(&minimum, &other.minimum, sizeof(V)) == 0 &&
               std::memcmp(&maximum, &other.maximum, sizeof(V)) == 0 && hasEmpty == other.hasEmpty;
    }
};

// The limits of one attribute and its animation curves (one map of curves by animation id
// per component), behind one pointer. Most attributes keep their class's limits and are
// never animated: then the pointer is null (the type's defaults) or names a record shared
// by every copy of the class's prototype, and costs nothing more. A record of the
// attribute's own is made the first time a limit changes or a curve is installed, so a
// change on one attribute never reaches another.
template <class V, int N>
class ZQAttributeLimits {
public:
    using Limits = ZQValueLimits<V>;

    ZQAttributeLimits() = default;
    // Shares what the source shares; copies a record of the source's own, curves and all.
    ZQAttributeLimits(const ZQAttributeLimits& source) : m_bits(source.m_bits) {
        if (const Own* own = source.own()) {
            auto copy = std::make_unique<Own>();
            copy->limits = own->limits;
            for (int i = 0; i < N; ++i) copy->curves[i] = cloneAnimationCurveMap(own->curves[i]);
            m_bits = reinterpret_cast<uintptr_t>(copy.release());
        }
    }
    ZQAttributeLimits& operator=(const ZQAttributeLimits&) = delete;
    ~ZQAttributeLimits() { delete own(); }

    const Limits& get() const {
        if (m_bits & kShared) return *reinterpret_cast<const Limits*>(m_bits & ~kShared);
        if (m_bits) return reinterpret_cast<const Own*>(m_bits)->limits;
        return defaults();
    }
    // Applies `change` to a copy of the limits; a record of the attribute's own is made
    // only when the result differs.
    template <class F>
    void change(F&& change) {
        Limits changed = get();
        change(changed);
        if (!changed.sameAs(get())) mutableOwn().limits = changed;
    }

    // The spread, which data gives every attribute it holds: a value equal to the current
    // one, bit for bit, is the usual case and changes nothing.
    void setVariableValue(const V& value) {
        if (std::memcmp(&value, &get().variableValue, sizeof(V)) == 0) return;
        change([&](Limits& limits) { limits.variableValue = value; });
    }

    // Whether both keep the same record, shared or the type's defaults; one of its own (a
    // changed limit, a curve) is never the same as another's.
    bool sameRecordAs(const ZQAttributeLimits& other) const { return m_bits == other.m_bits && !own(); }

    const ZQAnimationMap& curves(int component) const {
        const Own* record = own();
        return record ? record->curves[component] : noCurves();
    }
    ZQAnimationMap& mutableCurves(int component) { return mutableOwn().curves[component]; }

    // Gives up a record of the attribute's own that holds no curve for the shared record
    // of equal limits (none for the type's defaults): what a class's prototype does once,
    // so that its copies share it.
    void share() {
        Own* record = own();
        if (!record) return;
        for (int i = 0; i < N; ++i)
            if (!record->curves[i].empty()) return;
        const Limits limits = record->limits;
        delete record;
        m_bits = limits.sameAs(defaults()) ? 0 : reinterpret_cast<uintptr_t>(intern(limits)) | kShared;
    }

private:
    struct Own {
        Limits limits;
        std::array<ZQAnimationMap, N> curves;
    };
    // The low bit marks a shared record; records are aligned at least as pointers.
    static constexpr uintptr_t kShared = 1;

    Own* own() const { return m_bits && !(m_bits & kShared) ? reinterpret_cast<Own*>(m_bits) : nullptr; }
    Own& mutableOwn() {
        if (Own* record = own()) return *record;
        auto made = std::make_unique<Own>();
        made->limits = get();
        Own* record = made.release();
        m_bits = reinterpret_cast<uintptr_t>(record);
        return *record;
    }

    static const Limits& defaults() {
        static const Limits limits;
        return limits;
    }
    static const ZQAnimationMap& noCurves() {
        static const ZQAnimationMap none;
        return none;
    }
    // One record per distinct set of limits, kept for the rest of the process (models
    // outlive static tables at exit): only the prototypes of attribute tables share
    // theirs, so there are no more of them than declarations.
    static const Limits* intern(const Limits& limits) {
        static std::mutex mutex;
        static auto* records = new std::vector<const Limits*>();
        std::lock_guard<std::mutex> lock(mutex);
        for (const Limits* record : *records)
            if (record->sameAs(limits)) return record;
        records->push_back(new Limits(limits));
        return records->back();
    }

    uintptr_t m_bits = 0;
};
