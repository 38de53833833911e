#pragma once

#include "scene3d/physics/ZQBullet.h"

struct ZQBodyOwner;

// Decides which pairs of collision objects of a 3D scene's world may meet: groups and masks
// first; then, when either mask asks for filtering by affected asset (bit 8), the first such
// object (a sensor or a physics body) filters the other by the asset it is after.
class ZQOverlapFilterCallback : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// Whether an object with that owner record passes a filter after `affectedAsset`: a physics
// body when its entity shows that asset, a level-path piece only for the path code, anything
// else (the ground, a sensor) always.
bool zqAffectedAssetAdmits(int affectedAsset, const ZQBodyOwner& other);
