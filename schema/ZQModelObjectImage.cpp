/*
 * Reads, replaces and renames the picture through the one bound "Image" attribute. While that
 * member is unbound, reading gives null and the other two do nothing to the picture.
 */
#include "schema/ZQModelObjectImage.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "schema/ZQAttributeSprite.h"

const ZQAttributeTable& ZQBaseModelObjectImage::attributeTable() {
    using C = ZQBaseModelObjectImage;
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeSprite>("Image").bind(&C::m_image),
        zqattr::real("Autohide").bind(&C::m_autohide),
        zqattr::boolean("Stick To Edge", true).bind(&C::m_stickToEdge),
        zqattr::boolean("Additive Blending"),
    };
    return table;
}

ZQBaseModelObjectImage::ZQBaseModelObjectImage(const std::string& name) : ZQModelObject(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelObjectImage::ZQBaseModelObjectImage(const ZQBaseModelObjectImage& source) : ZQModelObject(source) {
    // The copy does not take over the source's pointers, so its members are nullptr until this
    // call binds them for the new object.
    bindAttributes(this, attributeTable());
}

std::shared_ptr<ZQModelSpriteContainer> ZQBaseModelObjectImage::mainVisual() const {
    return m_image ? m_image->value() : nullptr;
}

void ZQBaseModelObjectImage::setImage(const std::shared_ptr<ZQModelSpriteContainer>& container) {
    if (m_image) m_image->setValue(container);
}

float ZQBaseModelObjectImage::autohide() const { return m_autohide ? m_autohide->value() : 0.0f; }

bool ZQBaseModelObjectImage::stickToEdge() const { return m_stickToEdge->value(); }

void ZQBaseModelObjectImage::setStickToEdge(bool stick) { m_stickToEdge->setValue(stick); }

void ZQBaseModelObjectImage::notifyAttributeChanged(ZQBaseAttribute* attribute, int kind) {
    ZQModelObject::notifyAttributeChanged(attribute, kind);
    // Compares the attribute's identity, not its name. Without the null test, a null argument
    // would equal a failed "Name" lookup and pass for a rename.
    if (!attribute || attribute != stringAttribute("Name") || !m_image) return;
    // An object without a picture is simply left with its new name.
    if (auto picture = m_image->value()) picture->setName(name());
}
