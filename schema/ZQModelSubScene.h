#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/ZQModel.h"

class ZQModelEntityAsset;
class ZQModelSkeleton;

// A group of 3D entity assets with a skeleton: its children are the entity assets (the
// first roots a tree of entity assets) and the skeleton. It owns the assets its entities
// place: they are registered and removed with it, and a deep copy gets copies of them.
class ZQModelSubScene : public ZQModel {
    ZQ_MODEL_IDENTITY(ZQModelSubScene, ZQModel)

public:
    explicit ZQModelSubScene(const std::string& name) : ZQModel(name) {}
    ZQModelSubScene(const ZQModelSubScene& source) = default;
    ~ZQModelSubScene() override;
    static std::shared_ptr<ZQModelSubScene> create(const std::string& name = "Sub Scene") {
        return zqMakeModel<ZQModelSubScene>(name);
    }

    // The first child that is exactly a skeleton, or empty.
    std::shared_ptr<ZQModelSkeleton> skeleton() const;

    // The assets of every entity asset below the sub-scene, depth first.
    std::vector<std::shared_ptr<ZQModel>> treeDependents() const override;
    // A deep copy then points its entity assets (the first one and those below it) to
    // copies of their assets.
    void copyChildren(const std::shared_ptr<ZQModel>& source, bool deep, bool registerClones, bool silent) override;

private:
    // The first entity-asset child and, depth first, the entity assets among its children,
    // theirs and so on.
    std::vector<std::shared_ptr<ZQModelEntityAsset>> entityTree() const;
};
