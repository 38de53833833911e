#pragma once

#include <memory>
#include <vector>

class ZQModel;
class ZQModelScene;
class ZQNodeScene;

// The two worlds the world-entry fuzz target enters, made afresh for each input from the
// same recipe (so the same numbers sit in the same places every time), with every model of
// each listed, roots first, then each model's descendants.

// A 2D world: a ground, the character on it, a box under physics, a platform moving on its
// own, a spawner, a gameplay powerup and a coin, two objects joined by a motor.
struct ZQFuzzWorld2D {
    std::shared_ptr<ZQNodeScene> node;
    std::vector<std::shared_ptr<ZQModel>> models;
};
ZQFuzzWorld2D zqMakeFuzzWorld2D();

// A 3D scene: a static floor, a falling box, a rolling ball, a kinematic block and a sensor,
// in one straight section, and a script that reads back every value of each of them.
struct ZQFuzzWorld3D {
    std::shared_ptr<ZQModelScene> scene;
    std::vector<std::shared_ptr<ZQModel>> assets;
    std::vector<std::shared_ptr<ZQModel>> models;
};
ZQFuzzWorld3D zqMakeFuzzWorld3D();
