#pragma once

#include <memory>

#include "game2d/ZQPObjectAsset.h"

class ZQModelObjectAsset;

// Thin assets whose behaviour comes entirely from their behaviour components. An actor is
// a controlled character for the input controller (actions and character queries see it)
// without the character logic; it leaves the controller's list when it is removed. A unit
// actor is a passive unit: its fixtures are sensors and it damages nothing.
class ZQPObjectAssetActor : public ZQPObjectAsset {
public:
    static ZQPObjectAssetActor* create(const std::shared_ptr<ZQModelObjectAsset>& model);

    void update(float dt) override;
    void setState(int state) override;
    void createBodyInWorld(b2World* world) { createBody(world, true); }

protected:
    explicit ZQPObjectAssetActor(const std::shared_ptr<ZQModelObjectAsset>& model);
};

class ZQPObjectAssetUnitActor : public ZQPObjectAsset {
public:
    static ZQPObjectAssetUnitActor* create(const std::shared_ptr<ZQModelObjectAsset>& model);

    void update(float dt) override;
    void createBodyInWorld(b2World* world) { createBody(world, true); }

protected:
    explicit ZQPObjectAssetUnitActor(const std::shared_ptr<ZQModelObjectAsset>& model);
};
