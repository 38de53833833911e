/*
 * Builds, evaluates and packs a curve of keys. valueAt counts on the keys lying in ascending time
 * order: addPoint inserts so as to keep it, while unpackAttributes takes keys and controls exactly
 * as stored, without sorting. copy rebuilds the curve through addPoint, so stored controls are not
 * carried over.
 */
#include "model/ZQAnimationCurve.h"

#include "model/ZQPackKeyNames.h"
#include "model/ZQPackTypeError.h"
#include "model/ZQPackValue.h"

ZQAnimationCurve::ZQAnimationCurve() = default;

std::unique_ptr<ZQAnimationCurve> ZQAnimationCurve::copy() const {
    auto curve = std::make_unique<ZQAnimationCurve>();
    // Each call smooths again, so the last one leaves the inner controls computed from the full
    // set of keys.
    for (const Key& key : m_keys) curve->addPoint(key.value, key.time, true);
    return curve;
}

std::unique_ptr<ZQAnimationCurve> ZQAnimationCurve::createDefault() {
    auto curve = std::make_unique<ZQAnimationCurve>();
    curve->m_preset = 5;
    return curve;
}

void ZQAnimationCurve::addPoint(float value, float time, bool smooth) {
    for (Key& key : m_keys) {
        // Overwriting flattens this key's controls and returns before the smoothing, so the
        // neighbours keep theirs even when smooth is set.
        if (key.time == time) {
            key.inControl = key.value = key.outControl = value;
            return;
        }
    }
    auto position = m_keys.begin();
    while (position != m_keys.end() && !(position->time > time)) ++position;
    m_keys.insert(position, Key{value, time, value, value});

    if (!smooth) return;
    // The end keys lack a neighbour on one side and are left out. For values 0, 10, 40 the middle
    // key gets in = 5, out = 25 and d = -5, so its controls become 0 and 20, ten either side of
    // its value.
    for (size_t i = 1; i + 1 < m_keys.size(); ++i) {
        Key& key = m_keys[i];
        // Controls point at the neighbours, then move together so they lie symmetric
        // about the key's value. The halves are taken in double, as the editor does.
        float in = static_cast<float>((m_keys[i - 1].value + key.value) * 0.5);
        float out = static_cast<float>((m_keys[i + 1].value + key.value) * 0.5);
        float d = static_cast<float>(((key.value - out) + (key.value - in)) * 0.5);
        key.inControl = in + d;
        key.outControl = out + d;
    }
}

float ZQAnimationCurve::valueAt(float x) const {
    if (m_keys.empty()) return 0.0f;
    if (m_keys.size() == 1) return m_keys.front().value;

    int a = -1;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].time > x) break;
        a = static_cast<int>(i);
    }
    if (a < 0) return m_keys.front().value;
    // Past this check a key a + 1 exists, and its time is greater than x.
    if (a == static_cast<int>(m_keys.size()) - 1) return m_keys.back().value;

    const Key& k0 = m_keys[a];
    const Key& k1 = m_keys[a + 1];
    // The divisor is positive because k0.time <= x < k1.time. With keys at 2 and 6, x = 3 gives t
    // = 0.25.
    float t = (x - k0.time) / (k1.time - k0.time);
    float u = 1.0f - t;
    switch (m_mode) {
        case kModeLinear:
            return u * k0.value + t * k1.value;
        // Only the value is cubic: t is the plain fraction of time, so controls shift values and
        // never times.
        case kModeBezier:
            return u * u * u * k0.value + 3.0f * t * u * u * k0.outControl + 3.0f * t * t * u * k1.inControl +
                   t * t * t * k1.value;
        default:
            return 0.0f;
    }
}

void ZQAnimationCurve::collectKeys() {
    for (const char* key : {"points", "preset", "state", "animation"}) zqCollectKey(key);
}

void ZQAnimationCurve::packAttributes(ZQPackContext& context) {
    msgpack_zone* zone = context.zone();
    // Two entries per key, [time, value] then [inControl, outControl], so three keys make six
    // entries.
    msgpack_object points = zqpack::makeArray(zone, static_cast<uint32_t>(m_keys.size() * 2));
    for (size_t i = 0; i < m_keys.size(); ++i) {
        const Key& key = m_keys[i];
        const float timeValue[2] = {key.time, key.value};
        const float controls[2] = {key.inControl, key.outControl};
        points.via.array.ptr[2 * i] = zqpack::makeFloatArray(zone, timeValue, 2);
        points.via.array.ptr[2 * i + 1] = zqpack::makeFloatArray(zone, controls, 2);
    }
    context.putObject(zqkey::points(), points);
    context.putInt(zqkey::preset(), m_preset);
}

void ZQAnimationCurve::unpackAttributes(ZQPackContext& context) {
    if (const msgpack_object* points = context.find(zqkey::points())) {
        const msgpack_object_array& array = zqpack::asArray(*points);
        std::vector<std::pair<float, float>> pairs;
        pairs.reserve(array.size);
        for (uint32_t i = 0; i < array.size; ++i) {
            const msgpack_object_array& pair = zqpack::asArray(array.ptr[i], 2);
            pairs.emplace_back(zqpack::asFloat(pair.ptr[0]), zqpack::asFloat(pair.ptr[1]));
        }
        // Entries [2, 10] and [0, 20] make a key at time 2 with value 10 and controls 0 and 20. An
        // unpaired last entry is dropped.
        for (size_t i = 0; i + 1 < pairs.size(); i += 2)
            m_keys.push_back(Key{pairs[i + 1].first, pairs[i].first, pairs[i].second, pairs[i + 1].second});
    }
    context.getInt(zqkey::preset(), m_preset);
}

ZQAnimationMap cloneAnimationCurveMap(const ZQAnimationMap& map) {
    ZQAnimationMap copy;
    // An id whose curve is null gets no entry in the copy.
    for (const auto& [id, curve] : map)
        if (curve) copy[id] = curve->copy();
    return copy;
}
