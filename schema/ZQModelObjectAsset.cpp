/*
 * Forwards questions about picture and outline to the linked asset, asking for the link anew at
 * each call so that a changed asset takes effect at once. Without an asset the answers are empty
 * or false.
 */
#include "schema/ZQModelObjectAsset.h"

#include "schema/ZQAttributeAsset.h"

const ZQAttributeTable& ZQModelObjectAsset::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeAsset>("Asset").bind(&ZQModelObjectAsset::m_asset),
    };
    return table;
}

ZQModelObjectAsset::ZQModelObjectAsset(const std::string& name) : ZQModelObject(name) {
    declareAttributes(this, attributeTable());
}

ZQModelObjectAsset::ZQModelObjectAsset(const ZQModelObjectAsset& source) : ZQModelObject(source) {
    bindAttributes(this, attributeTable());
}

std::shared_ptr<ZQModelAsset> ZQModelObjectAsset::asset() const { return m_asset ? m_asset->value() : nullptr; }

void ZQModelObjectAsset::setAsset(const std::shared_ptr<ZQModelAsset>& asset) {
    if (m_asset) m_asset->setValue(asset);
}

bool ZQModelObjectAsset::hasValidCollisionShape() const {
    auto linked = asset();
    if (!linked) return false;
    // This is the stored scale plus the offset of animation id 0 at time 0, so a curve there
    // counts too.
    const cocos2d::Vec2 scale = scaleAt(0.0f, 0);
    return linked->hasValidCollisionShape(scale.x, scale.y);
}

// The inherited contentSize calls this method, so the object's size also follows the linked asset.
std::shared_ptr<ZQModelSpriteContainer> ZQModelObjectAsset::mainVisual() const {
    auto linked = asset();
    return linked ? linked->mainVisual() : nullptr;
}

std::shared_ptr<ZQModelPolygon> ZQModelObjectAsset::collisionShape() const {
    auto linked = asset();
    return linked ? linked->collisionShape() : nullptr;
}
