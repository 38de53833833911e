/*
 * Adds lock, purchase and destination settings to a button and exposes those that have bound
 * members. The locked pictures come out as containers, the purchase settings as text and "Scene"
 * as a number. Nothing here decides whether the button is locked.
 */
#include "schema/ZQModelObjectLockButton.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQReadInteger.h"

const ZQAttributeTable& ZQBaseModelObjectLockButton::attributeTable() {
    using C = ZQBaseModelObjectLockButton;
    // "Price", "Destination", "World" and "Auto Lock" are declared without a member, so this class
    // has no getter for them.
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeSprite>("Locked Image").bind(&C::m_lockedImage),
        zqattr::of<ZQAttributeSprite>("Locked Image Selected").bind(&C::m_lockedImageSelected),
        zqattr::option("Unlock").bind(&C::m_unlock),
        zqattr::real("Price"),
        zqattr::text("Store Identifier").bind(&C::m_storeIdentifier),
        zqattr::option("Destination"),
        zqattr::option("World"),
        zqattr::option("Scene").bind(&C::m_scene),
        zqattr::boolean("Auto Follow").bind(&C::m_autoFollow),
        zqattr::boolean("Auto Lock"),
    };
    return table;
}

ZQBaseModelObjectLockButton::ZQBaseModelObjectLockButton(const std::string& name) : ZQModelObjectButton(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelObjectLockButton::ZQBaseModelObjectLockButton(const ZQBaseModelObjectLockButton& source)
    : ZQModelObjectButton(source) {
    // Runs once the button part is copied, and fills the members, which start as nullptr in a
    // copy.
    bindAttributes(this, attributeTable());
}

std::shared_ptr<ZQModelSpriteContainer> ZQBaseModelObjectLockButton::lockedImage() const {
    return m_lockedImage->value();
}
std::shared_ptr<ZQModelSpriteContainer> ZQBaseModelObjectLockButton::lockedImageSelected() const {
    return m_lockedImageSelected->value();
}
const std::string& ZQBaseModelObjectLockButton::unlockMethod() const { return m_unlock->value(); }
const std::string& ZQBaseModelObjectLockButton::storeIdentifier() const { return m_storeIdentifier->value(); }
// Parsed on each call: "42" gives 42. Callers have to treat 0 as no scene.
int ZQBaseModelObjectLockButton::sceneId() const { return zqReadInteger(m_scene->value()); }
bool ZQBaseModelObjectLockButton::autoFollow() const { return m_autoFollow->value(); }
