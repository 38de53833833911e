#pragma once

#include "engine/2d/Node.h"

namespace cocos2d {

// A node that always faces the camera drawing it: at every visit its orientation in the
// world is replaced by one whose +Z axis points from the billboard to the visiting
// camera's position and whose up follows the camera's up (mode 0, the only one); its
// position and scale stay as the scene graph gives them. What it holds is drawn as 3D
// quads.
class BillBoard : public Node {
public:
    enum class Mode { VIEW_POINT_ORIENTED = 0 };

    static BillBoard* create(Mode mode = Mode::VIEW_POINT_ORIENTED);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    // The world transform a billboard at `world` (its transform as the graph gives it)
    // takes for a camera at `cameraWorld`.
    static Mat4 facing(const Mat4& world, const Mat4& cameraWorld);

protected:
    BillBoard() = default;

private:
    Mode _mode = Mode::VIEW_POINT_ORIENTED;
};

}  // namespace cocos2d
