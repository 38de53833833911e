#pragma once

#include <memory>

namespace cocos2d {
class Node;
}
class ZQModelObject;

// The runtime object a screen places for a placed-object model that is not a button
// (buttons get menus of their own): images, texts, loading bars, joysticks, event
// observers, character selectors, swipe controls, and the 3D entity of an entity proxy (not
// yet activated: the screen does that once it is placed). Two models act instead of making
// a node: an accelerometer model binds the accelerometer control, an unlocker applies its
// unlocks (each time a screen is built). Null for those and for every other class.
cocos2d::Node* zqCreateScreenObject(const std::shared_ptr<ZQModelObject>& model);
