#pragma once

#include <memory>

#include "game2d/ZQPObjectAsset.h"

class ZQModelObjectLogic;

// An invisible trigger that changes the units of one asset touching it: their linear and
// angular velocity, position, rotation and scale, each by adding, multiplying or replacing
// ("kAdd", "kMultiply", "kReplace"). Each contact is handled once, when it begins.
// One modifier unit of linear velocity is 32 design units a second (1.6 m/s); one unit of
// angular velocity is 1/32 radian a second. A unit that drives itself takes the values as
// they are.
class ZQPObjectAssetLogic : public ZQPObjectAsset {
public:
    static ZQPObjectAssetLogic* create(const std::shared_ptr<ZQModelObjectLogic>& model);

    void createBody(b2World* world, bool allowSkip) override;
    void beginContact(ZQPObject* other, b2Contact* contact, bool began) override;

private:
    explicit ZQPObjectAssetLogic(const std::shared_ptr<ZQModelObjectLogic>& model);

    std::shared_ptr<ZQModelObjectLogic> m_logic;
};
