#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"

class ZQModel;
class ZQModelEntityAsset;
class ZQModelLevelSection;

// Builds the models of 3D scenes for tests.
namespace zqtest {

// A straight level section under `scene`, `length` model units long along -Z: its entry
// border at the origin, its exit border at z = -length.
std::shared_ptr<ZQModelLevelSection> addStraightSection(ZQModel& scene, const std::string& name, float length);

// An entity of a new asset (an actor, or a unit actor) at a model position under `parent`.
// The asset is kept in `assets`: entities name their asset, they do not own it.
std::shared_ptr<ZQModelEntityAsset> placeEntity(ZQModel& parent, std::vector<std::shared_ptr<ZQModel>>& assets,
                                                const std::string& assetName, const cocos2d::Vec3& position,
                                                bool actor);

}  // namespace zqtest
