#pragma once

#include <memory>

#include "game2d/ZQPObject.h"

class ZQModelObjectGroup;

// Keeps the drawing order of its members in step with their positions: each frame it sorts
// them by one coordinate and gives them consecutive z orders from the smallest they had (at
// most 10000). Members are the objects of the field placed from the group's child models,
// and plain characters when the group holds a character model. Top-down games use it so
// that objects lower on the screen are drawn over those higher up.
class ZQPObjectGroup : public ZQPObject {
public:
    static constexpr int kHighestFirstZ = 10000;

    static ZQPObjectGroup* create(const std::shared_ptr<ZQModelObjectGroup>& model);

    // The sorting pass.
    void update(float dt) override;

private:
    explicit ZQPObjectGroup(const std::shared_ptr<ZQModelObjectGroup>& model);

    std::shared_ptr<ZQModelObjectGroup> m_group;
};
