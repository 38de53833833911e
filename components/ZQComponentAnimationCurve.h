#pragma once

#include "scene3d/ZQComponent.h"

class ZQAnimationCurve;

// Plays the model's animated values: each step while playing, "Out" (its stored value plus
// its keyframe curve at the elapsed time) and "3D" (the stored vector plus its curves, in
// scene units); it stops, or starts over when "Looped", after "Duration" frames of 1/30 s.
// Unconnected "Play" plays at once. A connected "Output" hands the component itself to its
// receivers at the first step instead, which then drive the curve.
class ZQComponentAnimationCurve : public ZQComponent {
public:
    ZQComponentAnimationCurve();
    void attach(ZQCompound* compound) override;
    void update(float dt) override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;

    // The keyframe curve of "Out" for animation 0; null without one.
    ZQAnimationCurve* curve() const;

private:
    float m_elapsed = 0.0f;
    bool m_started = false;
};
