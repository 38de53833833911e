#pragma once

#include <string>
#include <vector>

#include "engine/math/Mat4.h"

namespace cocos2d {

// One node of a skeleton as the skeleton model hands it to 3D drawing: a name, the local
// transform and the child nodes, which this record owns.
struct NodeData {
    std::string id;
    Mat4 transform;
    std::vector<NodeData*> children;

    NodeData() = default;
    NodeData(const NodeData&) = delete;
    NodeData& operator=(const NodeData&) = delete;
    virtual ~NodeData() { resetData(); }

    void resetData() {
        id.clear();
        transform.setIdentity();
        for (NodeData* child : children) delete child;
        children.clear();
    }
};

}  // namespace cocos2d
