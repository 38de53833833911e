#pragma once

#include <memory>
#include <vector>

#include "model/ZQMessagePackInterface.h"
#include "model/ZQPackContext.h"

// A keyframe curve over time: the animated part of an attribute value. Keys are
// evaluated piecewise as a cubic Bezier (mode 2) or linearly (mode 1) between neighbours;
// outside its keys a curve is flat at its end values.
class ZQAnimationCurve final : public ZQMessagePackInterface {
public:
    struct Key {
        float inControl;
        float time;
        float value;
        float outControl;
    };

    static constexpr int kModeLinear = 1;
    static constexpr int kModeBezier = 2;

    ZQAnimationCurve();
    virtual ~ZQAnimationCurve() = default;

    // A new curve with this curve's times and values; controls are recomputed by the
    // smoothing rule and the preset is 4, whatever the source's.
    std::unique_ptr<ZQAnimationCurve> copy() const;
    static std::unique_ptr<ZQAnimationCurve> createDefault();

    // Inserts a key in time order (or overwrites the key at exactly this time); with
    // `smooth`, recomputes the controls of every inner key from its neighbours.
    void addPoint(float value, float time, bool smooth);
    float valueAt(float time) const;

    const std::vector<Key>& keys() const { return m_keys; }
    int mode() const { return m_mode; }
    int preset() const { return m_preset; }

    void collectKeys() override;
    void packAttributes(ZQPackContext& context) override;
    void unpackAttributes(ZQPackContext& context) override;

private:
    int m_mode = kModeBezier;
    std::vector<Key> m_keys;
    int m_preset = 4;
};

// A copy of an animation map with every curve copied (ZQAnimationCurve::copy).
ZQAnimationMap cloneAnimationCurveMap(const ZQAnimationMap& map);
