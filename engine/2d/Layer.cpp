/*
 * Sizes the layer to the window; its centred anchor serves as scale and turn pivot.
 */
#include "engine/2d/Layer.h"

#include "engine/base/Director.h"

namespace cocos2d {

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace cocos2d
