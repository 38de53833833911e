#pragma once

// A component of a placed asset that answers the scene's shadow switch: a mesh stops
// receiving shadows while the scene's shadows are off and takes its own setting again when
// they come back; a sub-scene passes the switch on to the entities it holds. The entity
// asset tells its components through this face (it knows no component class).
class ZQSceneShadowReceiver {
public:
    virtual void applySceneShadows(bool enabled) = 0;

protected:
    ~ZQSceneShadowReceiver() = default;
};
