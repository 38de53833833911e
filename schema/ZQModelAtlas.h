#pragma once

#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQChildTrackingModel.h"
#include "schema/ZQModelSprite.h"

// One packed atlas page: an image and a property list naming the frames in it
// ("data/atlases/atlas_ID<id>.png" and ".plist" in the data folder). Its sprite children
// are the pictures packed into the page; the shell adds every atlas's frames to the
// engine's sprite-frame cache after loading.
class ZQBaseModelAtlas : public ZQChildTrackingModel<ZQModelSprite> {
public:
    explicit ZQBaseModelAtlas(const std::string& name);
    ZQBaseModelAtlas(const ZQBaseModelAtlas& source) = default;

    virtual std::string filePath() const;
    virtual std::string plistFilePath() const;

    // The children that are exactly sprites, in the order they were added.
    const std::vector<std::shared_ptr<ZQModelSprite>>& sprites() const { return trackedChildren(); }

private:
    static const ZQAttributeTable& attributeTable();
};

class ZQModelAtlas : public ZQBaseModelAtlas {
    ZQ_MODEL_IDENTITY(ZQModelAtlas, ZQBaseModelAtlas)

public:
    explicit ZQModelAtlas(const std::string& name) : ZQBaseModelAtlas(name) {}
    ZQModelAtlas(const ZQModelAtlas& source) = default;
    static std::shared_ptr<ZQModelAtlas> create(const std::string& name = "") {
        return zqMakeModel<ZQModelAtlas>(name);
    }
};
