#pragma once

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelComponent.h"

// Placed in a 2D game world, replaces the world's game speed settings: "Froce Min" (the
// data's spelling), "Force Max" and "Force Increase" stand for "Game Speed Min", "Game
// Speed Max" and "Speed Increase".
class ZQModelComponentForcedMovement : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentForcedMovement, ZQModelComponent)

public:
    explicit ZQModelComponentForcedMovement(const std::string& name);
    ZQModelComponentForcedMovement(const ZQModelComponentForcedMovement& source) = default;
    static std::shared_ptr<ZQModelComponentForcedMovement> create(const std::string& name = "Forced Movement") {
        return zqMakeModel<ZQModelComponentForcedMovement>(name);
    }

private:
    static const ZQAttributeTable& attributeTable();
};
