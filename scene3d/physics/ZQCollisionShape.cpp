/*
 * Turns shape settings and mesh corners into Bullet shapes and takes them apart again.
 * createCollisionShape scales and checks the settings, builds the bare shape, through the mesh or
 * hull builder if need be, and wraps it in a compound when it is offset or turned. Bullet's
 * compound and triangle mesh shapes do not own what they refer to, so results must be freed with
 * destroyCollisionShape, once no body uses them.
 */
#include "scene3d/physics/ZQCollisionShape.h"

#include <cmath>
#include <vector>

#include "scene3d/ZQPackedMeshFile.h"
#include "scene3d/physics/ZQBullet.h"
#include "scene3d/physics/ZQBulletNumbers.h"

namespace {

cocos2d::Vec3 absolute(const cocos2d::Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

cocos2d::Vec3 times(const cocos2d::Vec3& a, const cocos2d::Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Offset (NaN counts as offset) or turned (neither the identity nor the zero quaternion).
bool needsCompound(const cocos2d::Vec3& position, const cocos2d::Quaternion& q) {
    // Exact comparisons: even an offset of 0.0001 gets a compound.
    const bool atOrigin = position.x == 0.0f && position.y == 0.0f && position.z == 0.0f;
    const bool identity = q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
    const bool zero = q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f;
    return !atOrigin || !(identity || zero);
}

// Every corner, scaled, within reach.
bool usableCorners(const std::vector<cocos2d::Vec3>& corners, const cocos2d::Vec3& scale) {
    // Tested after scaling, since a corner in range can leave it: 1e6 scaled by 20 is 2e7, above
    // the limit of 1e7.
    for (const cocos2d::Vec3& corner : corners)
        if (!zqbt::usable(zqbt::toBt(times(corner, scale)), zqbt::kMaxPosition)) return false;
    return true;
}

const char* const kCornerRefusal = "a mesh corner that is not a number within reach";

}  // namespace

btCollisionShape* createMeshShape(const std::vector<cocos2d::Vec3>& corners, const cocos2d::Vec3& scale) {
    // Whole triangles only: 8 corners make 2 triangles and the last two corners are dropped.
    const size_t triangles = corners.size() / 3;
    if (triangles == 0 || !usableCorners(corners, scale)) return nullptr;
    // 32-bit indices: a mesh of more than 65,535 corners must not wrap around.
    auto* mesh = new btTriangleMesh(true, false);
    for (size_t t = 0; t < triangles; ++t)
        mesh->addTriangle(zqbt::toBt(times(corners[3 * t], scale)), zqbt::toBt(times(corners[3 * t + 1], scale)),
                          zqbt::toBt(times(corners[3 * t + 2], scale)), false);
    return new btBvhTriangleMeshShape(mesh, true, true);
}

btCollisionShape* createHullShape(const std::vector<cocos2d::Vec3>& corners, const cocos2d::Vec3& scale) {
    if (corners.empty() || !usableCorners(corners, scale)) return nullptr;
    auto* hull = new btConvexHullShape(nullptr, 0, sizeof(btVector3));
    // Only the last point asks Bullet to recompute the hull's bounds. Doing so for each point
    // would rescan all earlier ones, and never doing so would leave the bounds stale.
    for (size_t i = 0; i < corners.size(); ++i)
        hull->addPoint(zqbt::toBt(times(corners[i], scale)), i + 1 == corners.size());
    return hull;
}

btCollisionShape* createCollisionShape(const std::string& type, const cocos2d::Vec3& position,
                                       const cocos2d::Quaternion& rotation, const cocos2d::Vec3& scale,
                                       const std::shared_ptr<ZQModelMesh>& mesh, const cocos2d::Vec3& worldScale,
                                       const char** refusal) {
    // Mirroring is dropped from sizes, but an offset keeps its own sign: with a world scale of -2
    // in x, a shape scale of 3 gives size 6 and an offset of -1 becomes -2.
    const cocos2d::Vec3 e = absolute(worldScale);
    const cocos2d::Vec3 size = times(e, absolute(scale));
    if (const char* why = zqbt::shapeRefusal(size, times(position, e), rotation)) {
        if (refusal) *refusal = why;
        return nullptr;
    }
    btCollisionShape* shape = nullptr;
    if (type == "kCubeShape") {
        // Bullet takes half extents, so a size of 6 makes a box 12 wide.
        shape = new btBoxShape(zqbt::toBt(size));
    } else if (type == "kSphereShape") {
        // The radius is the mean of the three sizes: (1, 2, 3) gives 2.
        shape = new btSphereShape((size.x + size.y + size.z) / 3.0f);
    } else if (type == "kCylinderShape") {
        shape = new btCylinderShape(zqbt::toBt(size));
    } else if (type == "kMeshShape" || type == "kHullShape") {
        if (!mesh) return nullptr;
        const std::vector<cocos2d::Vec3> corners = meshTriangleList(mesh);
        shape = type == "kMeshShape" ? createMeshShape(corners, size) : createHullShape(corners, size);
        // A mesh that yields no corners returns null without a reason.
        if (!shape && !corners.empty() && refusal) *refusal = kCornerRefusal;
    }
    if (!shape || !needsCompound(position, rotation)) return shape;
    auto* compound = new btCompoundShape(true);
    compound->addChildShape(btTransform(zqbt::toBt(rotation), zqbt::toBt(times(position, e))), shape);
    return compound;
}

void destroyCollisionShape(btCollisionShape* shape) {
    if (!shape) return;
    if (auto* compound = dynamic_cast<btCompoundShape*>(shape)) {
        while (compound->getNumChildShapes() > 0) {
            btCollisionShape* child = compound->getChildShape(0);
            // Detached before it is destroyed, so the compound never holds a dead pointer. Taking
            // index 0 until none is left stays correct however Bullet reorders the rest.
            compound->removeChildShapeByIndex(0);
            destroyCollisionShape(child);
        }
    } else if (auto* triangles = dynamic_cast<btBvhTriangleMeshShape*>(shape)) {
        // The triangle data made in createMeshShape is reachable only through the shape, so it has
        // to go before the shape does.
        delete triangles->getMeshInterface();
    }
    delete shape;
}
