#pragma once

#include "scene3d/ZQComponent.h"

// Sends true on "Reached", once, when the level path's travelled distance comes within
// "Target" scene units of the entity's own place on the path (measured at its first
// update, which also enables it). On the scene's own compound it waits for good.
class ZQComponentDistance : public ZQComponent {
public:
    ZQComponentDistance();

    void update(float dt) override;

    bool reached() const { return m_reached; }
    float startPosition() const { return m_startPosition; }

private:
    float m_startPosition = 0.0f;
    bool m_measured = false;
    bool m_reached = false;
};
