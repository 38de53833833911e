#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

class btCollisionShape;
class ZQModelMesh;

// Builds the Bullet shape of a physics or collision component's shape settings, in physics
// units: "kCubeShape", "kSphereShape", "kCylinderShape" (Y axis), "kMeshShape" (the mesh's
// triangles) or "kHullShape" (their convex hull), sized by the shape scale times the
// entity's world scale (both taken as absolute values). A shape offset from the body's
// origin or turned in it comes wrapped in a compound. Null for any other type, or a mesh or
// hull without a readable mesh, and for sizes, offsets or corners Bullet cannot take
// (zqbt::shapeRefusal), whose reason goes to `refusal` when given. Free the result with
// destroyCollisionShape, which frees what the shape wraps too.
btCollisionShape* createCollisionShape(const std::string& type, const cocos2d::Vec3& position,
                                       const cocos2d::Quaternion& rotation, const cocos2d::Vec3& scale,
                                       const std::shared_ptr<ZQModelMesh>& mesh, const cocos2d::Vec3& worldScale,
                                       const char** refusal = nullptr);

// Triangle corners (three per triangle) as a mesh or hull shape, each corner scaled; null
// when a scaled corner is not a number within zqbt::kMaxPosition (a track's mesh lies in
// the scene's own space).
btCollisionShape* createMeshShape(const std::vector<cocos2d::Vec3>& corners, const cocos2d::Vec3& scale);
btCollisionShape* createHullShape(const std::vector<cocos2d::Vec3>& corners, const cocos2d::Vec3& scale);

void destroyCollisionShape(btCollisionShape* shape);
