/*
 * Filters pairs in the broadphase, before any contact is computed. Groups and masks can refuse a
 * pair outright; after that one object of the pair, found by its mask, judges the other through
 * the owner records behind their proxies.
 */
#include "scene3d/physics/ZQOverlapFilterCallback.h"

#include "scene3d/ZQComponent.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/physics/ZQCollisionGroup.h"
#include "scene3d/physics/ZQContactListener.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelEntityAsset.h"

namespace {

// The id of the asset that the physics component's entity shows; 0 for none.
int shownAssetId(ZQBodyContactListener* physics) {
    const ZQComponent* component = physics ? physics->listeningComponent() : nullptr;
    ZQEntityAssetCc* entity = component ? component->entity() : nullptr;
    const auto model = entity ? entity->entityAssetModel() : nullptr;
    const auto asset = model ? model->asset() : nullptr;
    return asset ? asset->id() : 0;
}

const ZQBodyOwner* ownerOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object ? zqbt::ownerOf(object->getUserPointer()) : nullptr;
}

}  // namespace

bool zqAffectedAssetAdmits(int affectedAsset, const ZQBodyOwner& other) {
    // An entity without an asset has id 0, so it passes only a filter whose code is 0.
    if (other.physics) return affectedAsset == shownAssetId(other.physics);
    if (other.node) return affectedAsset == zqaffected::kPath;
    return true;
}

bool ZQOverlapFilterCallback::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0)
        return false;
    btBroadphaseProxy* filtering = nullptr;
    btBroadphaseProxy* other = nullptr;
    // Only one side filters: when both masks carry the bit, proxy0 decides and proxy1's affected
    // asset is not asked.
    if (proxy0->m_collisionFilterMask & kPhysicsBody) {
        filtering = proxy0;
        other = proxy1;
    } else if (proxy1->m_collisionFilterMask & kPhysicsBody) {
        filtering = proxy1;
        other = proxy0;
    } else {
        return true;
    }
    const ZQBodyOwner* a = ownerOf(filtering);
    const ZQBodyOwner* b = ownerOf(other);
    // Without both owner records there is no asset to compare, so the group and mask result
    // stands.
    if (!a || !b) return true;
    if (a->collision) return zqAffectedAssetAdmits(a->collision->affectedAsset(), *b);
    if (a->physics) return zqAffectedAssetAdmits(a->physics->affectedAsset(), *b);
    return true;
}
