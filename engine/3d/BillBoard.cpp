/*
 * Turns a node toward the visiting camera by changing the parent transform handed to Node::visit.
 * visit works out the facing world matrix and derives that parent transform from it; with no
 * visiting camera the graph's own orientation stays.
 */
#include "engine/3d/BillBoard.h"

#include "engine/2d/Camera.h"

namespace cocos2d {

BillBoard* BillBoard::create(Mode mode) {
    auto* billboard = new BillBoard();
    billboard->_mode = mode;
    billboard->autorelease();
    return billboard;
}

Mat4 BillBoard::facing(const Mat4& world, const Mat4& cameraWorld) {
    const Vec3 position = world.getTranslation();
    // The lengths of the first three columns are the world scale; the new axes are multiplied by
    // them below.
    const Vec3 scale(Vec3(world.m[0], world.m[1], world.m[2]).length(), Vec3(world.m[4], world.m[5], world.m[6]).length(),
                     Vec3(world.m[8], world.m[9], world.m[10]).length());
    Vec3 forward = cameraWorld.getTranslation() - position;
    // A camera exactly at the billboard gives no direction to face, so the orientation stays.
    if (forward.isZero()) return world;
    forward.normalize();
    Vec3 up(cameraWorld.m[4], cameraWorld.m[5], cameraWorld.m[6]);
    Vec3 right = up.cross(forward);
    // Looking straight along the camera's up: take its -Z as the up instead.
    if (right.lengthSquared() < 1e-12f) right = Vec3(-cameraWorld.m[8], -cameraWorld.m[9], -cameraWorld.m[10]).cross(forward);
    right.normalize();
    // Recomputed because the camera's up need not be perpendicular to forward. A billboard at the
    // origin and an unrotated camera at (0, 0, 5) give right (1, 0, 0), up (0, 1, 0), forward (0,
    // 0, 1).
    up = forward.cross(right);
    Mat4 result;
    const Vec3 axes[3] = {right * scale.x, up * scale.y, forward * scale.z};
    for (int c = 0; c < 3; ++c) {
        result.m[c * 4] = axes[c].x;
        result.m[c * 4 + 1] = axes[c].y;
        result.m[c * 4 + 2] = axes[c].z;
        result.m[c * 4 + 3] = 0.0f;
    }
    result.m[12] = position.x;
    result.m[13] = position.y;
    result.m[14] = position.z;
    return result;
}

void BillBoard::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const Camera* camera = Camera::getVisitingCamera();
    const uint32_t flags = parentFlags | FLAGS_RENDER_AS_3D;
    if (!camera) {
        Node::visit(renderer, parentTransform, flags);
        return;
    }
    // The node's visit multiplies the parent's transform with the node's own: hand it the
    // parent transform that yields the facing one.
    const Mat4& local = getNodeToParentTransform();
    const Mat4 facingWorld = facing(parentTransform * local, camera->getNodeToWorldTransform());
    Node::visit(renderer, facingWorld * local.getInversed(), flags);
}

}  // namespace cocos2d
