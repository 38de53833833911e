/*
 * Works out the collision shape of a component from its settings and the world scale of its
 * entity, and supplies the model name under which a refused shape is logged.
 */
#include "components/ZQEntityShape.h"

#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/physics/ZQBulletNumbers.h"
#include "scene3d/physics/ZQCollisionShape.h"
#include "schema/ZQModelEntity.h"

btCollisionShape* zqBuildEntityShape(const ZQEntityAssetCc* entity, const std::string& type,
                                     const cocos2d::Vec3& position, const cocos2d::Quaternion& rotation,
                                     const cocos2d::Vec3& scale, const std::shared_ptr<ZQModelMesh>& mesh) {
    cocos2d::Vec3 translation, worldScale(1, 1, 1);
    cocos2d::Quaternion worldRotation;
    // Only the scale is passed on from here; without an entity it stays 1, so the settings alone
    // size the shape.
    if (entity) decomposeTransform(entity->getNodeToWorldTransform(), &translation, &worldRotation, &worldScale);
    const char* refusal = nullptr;
    btCollisionShape* shape = createCollisionShape(type, position, rotation, scale, mesh, worldScale, &refusal);
    if (refusal) zqbt::reportLeftOut(zqEntityModelName(entity, "a component's entity"), refusal);
    return shape;
}

std::string zqEntityModelName(const ZQEntityAssetCc* entity, const char* fallback) {
    // An entity that has no model yet also gets the fallback.
    return entity && entity->model() ? entity->model()->name() : std::string(fallback);
}
