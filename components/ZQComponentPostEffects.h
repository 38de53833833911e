#pragma once

#include "scene3d/ZQComponent.h"

// Switches the 3D scene's post-effect pass on with this component's effect models, or off.
// The scene is the one the component's compound belongs to (its own scene or the scene of
// its placed asset); an entity of a UI screen has none, and acts on the world the screen
// runner shows, which the UI screen is shown over.
class ZQComponentPostEffects : public ZQComponent {
public:
    void start() override;
    void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) override;

private:
    void apply(bool on);
};
