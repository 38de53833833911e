/*
 * Ties an asset's outline, its collision group number and its first animation reference together.
 * A sprite container given to setDefaultAnimationAndShape feeds both the animation reference and
 * the collision box, and mainVisual later hands that container back. The group is stored as text
 * and cached as a number, which is refreshed after unpacking and on change notifications.
 */
#include "schema/ZQModelAsset.h"

#include "model/ZQAttributeStringList.h"
#include "model/ZQModelController.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeShape.h"
#include "schema/ZQModelSpriteContainer.h"
#include "schema/ZQReadInteger.h"

namespace {

const cocos2d::Size kAssetDefaultBoxSize(10.0f, 10.0f);

}  // namespace

const ZQAttributeTable& ZQModelAsset::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeShape>("Collision Shape").bind(&ZQModelAsset::m_collisionShape),
        zqattr::option("Collision Group").bind(&ZQModelAsset::m_collisionGroup),
    };
    return table;
}

ZQModelAsset::ZQModelAsset(const std::string& name) : ZQModelCompound(name) {
    declareAttributes(this, attributeTable());
}

// The cached number is copied because nothing here reads the text again. m_firstAnimation is not
// copied: it starts null, and a subclass that has one binds its own.
ZQModelAsset::ZQModelAsset(const ZQModelAsset& source)
    : ZQModelCompound(source), m_collisionGroupNumber(source.m_collisionGroupNumber) {
    bindAttributes(this, attributeTable());
}

std::shared_ptr<ZQModelSpriteContainer> ZQModelAsset::mainVisual() const {
    if (!m_firstAnimation) return nullptr;
    // Only setSpriteContainer gives the reference a container, and only a sprite container.
    return std::static_pointer_cast<ZQModelSpriteContainer>(m_firstAnimation->spriteContainer());
}

std::shared_ptr<ZQModelPolygon> ZQModelAsset::collisionShape() const {
    return m_collisionShape ? m_collisionShape->value() : nullptr;
}

bool ZQModelAsset::hasValidCollisionShape(float scaleX, float scaleY) const {
    auto shape = collisionShape();
    // The null test must come first, and an outline without points is turned down before its shape
    // is tried at the given scale.
    return shape && !shape->isEmpty() && shape->hasValidShape(scaleX, scaleY);
}

void ZQModelAsset::fitCollisionShape(const std::shared_ptr<ZQModelSpriteContainer>& container) {
    if (container) setCollisionBox(container->frameSizeAt(0.0f), container->shapeOffset());
}

void ZQModelAsset::setCollisionBox(const cocos2d::Size& size, const cocos2d::Vec2& offset) {
    if (!m_collisionShape) return;
    // The next line dereferences the outline, so a missing one is created before the box is added.
    if (!m_collisionShape->value()) m_collisionShape->setValue(ZQModelController::getInstance()->createRegisteredModel<ZQModelPolygon>(""));
    m_collisionShape->value()->addBoxPoints(size, offset, false);
}

void ZQModelAsset::setDefaultAnimation(const std::shared_ptr<ZQModelAnimation>& animation) {
    if (m_firstAnimation) m_firstAnimation->setValue(animation);
}

void ZQModelAsset::setDefaultAnimationAndShape(const std::shared_ptr<ZQModelSpriteContainer>& container) {
    // Without a container the first animation reference stays as it is; only the outline gets a
    // box.
    if (!container) {
        setCollisionBox(kAssetDefaultBoxSize, cocos2d::Vec2::ZERO);
        return;
    }
    if (m_firstAnimation) m_firstAnimation->setSpriteContainer(container);
    fitCollisionShape(container);
}

void ZQModelAsset::unpackAttributes(ZQPackContext& context) {
    // The base class has to read the attributes first, since the number is derived from the text
    // they then hold.
    ZQModelCompound::unpackAttributes(context);
    readCollisionGroup();
}

void ZQModelAsset::notifyAttributeChanged(ZQBaseAttribute* attribute, int kind) {
    ZQModelCompound::notifyAttributeChanged(attribute, kind);
    // The null test keeps a notification without an attribute from matching a group pointer that
    // is not bound yet.
    if (attribute && attribute == m_collisionGroup) readCollisionGroup();
}

void ZQModelAsset::readCollisionGroup() {
    // Read leniently: a text that does not begin with a number (the empty default among
    // them) is group 0, and a number out of range is the nearest int, rather than an error
    // that would stop the game from loading.
    if (m_collisionGroup) m_collisionGroupNumber = zqReadInteger(m_collisionGroup->value());
}
