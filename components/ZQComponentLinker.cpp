#include "components/ZQComponentLinker.h"

#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQNodeTransform.h"

void ZQComponentLinker::onEntity(ZQComponent*, ZQBaseAttribute*, ZQEntityCc* received) {
    ZQEntityAssetCc* own = entity();
    if (!own || !received) return;
    for (const cocos2d::Node* up = own; up; up = up->getParent())
        if (up == received) return;
    // An entity made this step has no parent yet: its place is then its place in the scene,
    // and the scene leaves it where the linker put it when it joins.
    reparentKeepingWorld(received, own);
}
