#pragma once

#include <memory>

#include "scene3d/ZQComponent.h"

class ZQPAnimationObject;

// Shows an animation whose frame follows the angle of the owner's body: one turn runs
// through the whole animation (negative angles from its end). It switches itself on at its
// first real frame and off when the owner dies or turns out to be a shot a character
// spawned.
class ZQComponentRotationMapper : public ZQComponent {
public:
    static constexpr int kStatePriority = 3;

    ZQComponentRotationMapper() = default;
    ~ZQComponentRotationMapper() override;

    void setOwner(ZQPObject* owner) override;
    void onOwnerStateChanged() override;
    void update(float dt) override;
    void reset() override;
    void setEnabled(bool on) override;

    // The frame shown for a body angle in degrees, of an animation of `frames` frames.
    static int frameForAngle(double degrees, int frames);

    ZQPAnimationObject* animation() const { return m_animation; }

private:
    ZQPAnimationObject* m_animation = nullptr;
    bool m_firstUpdate = true;
};
