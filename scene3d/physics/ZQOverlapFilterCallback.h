#pragma once

#include "scene3d/physics/ZQBullet.h"

// Decides which pairs of collision objects of a 3D scene's world may meet: groups and masks
// first; then, when either mask asks for filtering by affected asset (bit 8), a sensor or
// body meets a physics body only when that body's entity shows the asset it is after.
class ZQOverlapFilterCallback : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};
