/*
 * Lets a placed 2D object present a 3D entity held as its child. Each query looks the child up
 * afresh, so attributes() and mainVisual() follow a child that is added or replaced later.
 */
#include "schema/ZQModelObjectEntityProxy.h"

#include <algorithm>

#include "model/ZQBaseAttribute.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelEntityAsset.h"

namespace {

// The proxy's own attributes that stand for the entity's of the same names.
const char* const kProxyPlacement[] = {"Name", "Position", "Rotation", "Scale"};

}  // namespace

std::shared_ptr<ZQModelEntityAsset> ZQModelObjectEntityProxy::entityAsset() const {
    return firstChildOfType<ZQModelEntityAsset>();
}

std::vector<ZQBaseAttribute*> ZQModelObjectEntityProxy::attributes() const {
    auto entity = entityAsset();
    if (!entity) return ZQModelObjectAsset::attributes();
    std::vector<ZQBaseAttribute*> list;
    for (const char* name : kProxyPlacement)
        if (ZQBaseAttribute* own = attribute(name)) list.push_back(own);
    // These are pointers to the entity's own attributes, so a change made through the list reaches
    // the entity. An entity with "Name", "Scale" and "Speed" adds just "Speed".
    for (ZQBaseAttribute* theirs : entity->attributes()) {
        const bool standsIn = std::any_of(std::begin(kProxyPlacement), std::end(kProxyPlacement),
                                          [&](const char* name) { return theirs->name() == name; });
        if (!standsIn) list.push_back(theirs);
    }
    return list;
}

std::shared_ptr<ZQModelSpriteContainer> ZQModelObjectEntityProxy::mainVisual() const {
    auto entity = entityAsset();
    auto asset = entity ? entity->asset() : nullptr;
    return asset ? asset->mainVisual() : nullptr;
}
