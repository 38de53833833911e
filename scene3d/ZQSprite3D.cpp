#include "scene3d/ZQSprite3D.h"

#include <new>

ZQSprite3D* ZQSprite3D::create() {
    auto* sprite = new (std::nothrow) ZQSprite3D();
    if (!sprite || !sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void ZQSprite3D::makeOverlay() {
    m_overlay = true;
    setForce2DQueue(true);
}
