#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/3d/NodeData.h"
#include "model/ZQModel.h"

// A bone hierarchy carried in the game data itself: root node records (id, local
// transform, child nodes) that the 3D sprite hands to the engine. The model owns every
// root and, through the records, every descendant. Packed under "nodes", one nested map
// per node.
class ZQBaseModelSkeleton : public ZQModel {
public:
    explicit ZQBaseModelSkeleton(const std::string& name) : ZQModel(name) {}
    // A deep copy: every node is a new record with the same id, transform and children.
    ZQBaseModelSkeleton(const ZQBaseModelSkeleton& source);

    // The roots, in order; the model keeps ownership.
    std::vector<cocos2d::NodeData*> rootNodes() const;
    // Takes ownership of a root and appends it.
    void addRootNode(std::unique_ptr<cocos2d::NodeData> node);

    void collectKeys() override;
    void packAttributes(ZQPackContext& context) override;
    void unpackAttributes(ZQPackContext& context) override;

private:
    std::vector<std::unique_ptr<cocos2d::NodeData>> m_roots;
};

class ZQModelSkeleton : public ZQBaseModelSkeleton {
    ZQ_MODEL_IDENTITY(ZQModelSkeleton, ZQBaseModelSkeleton)

public:
    explicit ZQModelSkeleton(const std::string& name) : ZQBaseModelSkeleton(name) {}
    ZQModelSkeleton(const ZQModelSkeleton& source) = default;
    static std::shared_ptr<ZQModelSkeleton> create(const std::string& name = "") {
        return zqMakeModel<ZQModelSkeleton>(name);
    }
};
