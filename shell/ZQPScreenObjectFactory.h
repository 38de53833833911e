#pragma once

#include <memory>

namespace cocos2d {
class Node;
}
class ZQModelObject;

// The runtime object a screen places for a placed-object model that is not a button
// (buttons get menus of their own): images, texts and loading bars; null for every other
// class. Joysticks, event observers, character selectors, swipe controls, entity proxies,
// the accelerometer and unlockers come with the game field, the 3D scene and the input.
cocos2d::Node* zqCreateScreenObject(const std::shared_ptr<ZQModelObject>& model);
