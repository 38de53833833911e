#pragma once

#include <memory>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

class btCollisionShape;
class ZQEntityAssetCc;
class ZQModelMesh;

// The Bullet shape of a component's shape settings on its entity, at the entity's world
// scale (createCollisionShape), or null; a shape Bullet cannot take is logged against the
// entity's model. Physics and collision components build their shapes here.
btCollisionShape* zqBuildEntityShape(const ZQEntityAssetCc* entity, const std::string& type,
                                     const cocos2d::Vec3& position, const cocos2d::Quaternion& rotation,
                                     const cocos2d::Vec3& scale, const std::shared_ptr<ZQModelMesh>& mesh);

// The name of the entity's model for log lines, or `fallback` without one.
std::string zqEntityModelName(const ZQEntityAssetCc* entity, const char* fallback);
