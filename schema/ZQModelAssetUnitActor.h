#pragma once

#include <memory>
#include <string>

#include "schema/ZQModelAsset.h"

// The asset of a unit actor. Adds nothing to the asset.
class ZQBaseModelAssetUnitActor : public ZQModelAsset {
public:
    explicit ZQBaseModelAssetUnitActor(const std::string& name) : ZQModelAsset(name) {}
    ZQBaseModelAssetUnitActor(const ZQBaseModelAssetUnitActor& source) = default;
};

// The unit actor asset as the registry makes it.
class ZQModelAssetUnitActor : public ZQBaseModelAssetUnitActor {
    ZQ_MODEL_IDENTITY(ZQModelAssetUnitActor, ZQBaseModelAssetUnitActor)

public:
    explicit ZQModelAssetUnitActor(const std::string& name) : ZQBaseModelAssetUnitActor(name) {}
    ZQModelAssetUnitActor(const ZQModelAssetUnitActor& source) = default;
    static std::shared_ptr<ZQModelAssetUnitActor> create(const std::string& name = "Unit") {
        return zqMakeModel<ZQModelAssetUnitActor>(name);
    }
};
