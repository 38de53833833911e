#pragma once

#include <memory>

namespace cocos2d {
class Node;
}
class ZQModelObject;

// The runtime object a screen places for a placed-object model that is not a button
// (buttons get menus of their own): images, texts and loading bars. Two models act
// instead of making a node: an accelerometer model binds the accelerometer control, an
// unlocker applies its unlocks (each time a screen is built). Null for those and for
// every other class. Joysticks, event observers, character selectors, swipe controls and
// entity proxies come with the shop's controls and the 3D scene; until then each one met
// makes a log line naming its class and model.
cocos2d::Node* zqCreateScreenObject(const std::shared_ptr<ZQModelObject>& model);
