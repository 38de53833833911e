/*
 * Declares the size and padding of an atlas page and derives its image and property list paths
 * from the data folder and the model's id.
 */
#include "schema/ZQModelAtlas.h"

#include "model/ZQModelController.h"
#include "schema/ZQResourcePath.h"

const ZQAttributeTable& ZQBaseModelAtlas::attributeTable() {
    // No entry is bound to a member, so a copy has no pointers to rebind and the defaulted copy
    // constructor suffices.
    static const ZQAttributeTable table = {
        zqattr::real("width", 2048).limits(128, 4096),
        zqattr::real("height", 2048).limits(128, 4096),
        zqattr::real("padding", 4),
    };
    return table;
}

ZQBaseModelAtlas::ZQBaseModelAtlas(const std::string& name)
    : ZQChildTrackingModel(name, zqIsExactly<ZQModelSprite>) {
    declareAttributes(this, attributeTable());
}

std::string ZQBaseModelAtlas::filePath() const {
    return zqResourcePath(ZQModelController::getInstance()->dataFolder(), "/atlases/atlas_ID", id(), "png");
}

std::string ZQBaseModelAtlas::plistFilePath() const {
    return zqResourcePath(ZQModelController::getInstance()->dataFolder(), "/atlases/atlas_ID", id(), "plist");
}
