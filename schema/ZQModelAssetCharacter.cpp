/*
 * Declares the animations, sounds, effect values and purchase settings of a character asset in one
 * table and exposes them through plain getters. Both constructors run the base class first and
 * then connect the member pointers through that table. The getters dereference these pointers
 * without a null test, so they rely on each member they read having a row in the table. An
 * animation or sound getter returns whatever its reference attribute currently holds.
 */
#include "schema/ZQModelAssetCharacter.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQWebAddress.h"

const ZQAttributeTable& ZQBaseModelAssetCharacter::attributeTable() {
    using C = ZQBaseModelAssetCharacter;
    // The first row fills the pointer inherited from ZQModelAsset, which is what makes mainVisual,
    // setDefaultAnimation and setDefaultAnimationAndShape work on a character. That member is
    // protected, so its address has to be taken through this class; naming it through ZQModelAsset
    // would not compile.
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeAnimation>("Default Animation").bind(&C::m_firstAnimation),
        zqattr::of<ZQAttributeAnimation>("Shooting Animation").bind(&C::m_shootingAnimation),
        zqattr::of<ZQAttributeAnimation>("Bullet Animation").bind(&C::m_bulletAnimation),
        zqattr::of<ZQAttributeAnimation>("Jump Animation").bind(&C::m_jumpAnimation),
        zqattr::of<ZQAttributeAnimation>("Move Animation").bind(&C::m_moveAnimation),
        zqattr::of<ZQAttributeAnimation>("Defeated Animation").bind(&C::m_defeatedAnimation),
        zqattr::of<ZQAttributeSound>("Jump Sound").bind(&C::m_jumpSound),
        zqattr::of<ZQAttributeSound>("Shoot Sound").bind(&C::m_shootSound),
        zqattr::of<ZQAttributeSound>("Defeated Sound").bind(&C::m_defeatedSound),
        zqattr::of<ZQAttributeSound>("Ground Collision").bind(&C::m_groundCollisionSound),
        zqattr::boolean("Cast Shadow", true).bind(&C::m_castShadow),
        zqattr::boolean("Auto Tilt").bind(&C::m_autoTilt),
        zqattr::real("Game Over Delay").bind(&C::m_gameOverDelay),
        zqattr::real("Camera Shake").bind(&C::m_cameraShake),
        zqattr::real("Camera Flash").bind(&C::m_cameraFlash),
        zqattr::real("Fall Attribute").bind(&C::m_fallAttribute),
        zqattr::option("Purchase Method").bind(&C::m_purchaseMethod),
        zqattr::option("Ad Network").bind(&C::m_adNetwork),
        zqattr::text("Store Identifier").bind(&C::m_storeIdentifier),
        zqattr::text("Web Link").bind(&C::m_webLink),
        zqattr::real("Price").bind(&C::m_price),
    };
    return table;
}

ZQBaseModelAssetCharacter::ZQBaseModelAssetCharacter(const std::string& name) : ZQModelAsset(name) {
    declareAttributes(this, attributeTable());
}

// The copy's pointers begin as null, the inherited first animation included, because neither class
// copies them. Binding with the same table fills them, so a pointer member added without a row
// would stay null in copies.
ZQBaseModelAssetCharacter::ZQBaseModelAssetCharacter(const ZQBaseModelAssetCharacter& source) : ZQModelAsset(source) {
    bindAttributes(this, attributeTable());
}

// Reads the same reference that setDefaultAnimation in the base class re-points, so a change made
// there shows here at once.
std::shared_ptr<ZQModelAnimation> ZQBaseModelAssetCharacter::defaultAnimation() const { return m_firstAnimation->value(); }
std::shared_ptr<ZQModelAnimation> ZQBaseModelAssetCharacter::shootingAnimation() const {
    return m_shootingAnimation->value();
}
std::shared_ptr<ZQModelAnimation> ZQBaseModelAssetCharacter::bulletAnimation() const { return m_bulletAnimation->value(); }
std::shared_ptr<ZQModelAnimation> ZQBaseModelAssetCharacter::jumpAnimation() const { return m_jumpAnimation->value(); }
std::shared_ptr<ZQModelAnimation> ZQBaseModelAssetCharacter::moveAnimation() const { return m_moveAnimation->value(); }
std::shared_ptr<ZQModelAnimation> ZQBaseModelAssetCharacter::defeatedAnimation() const {
    return m_defeatedAnimation->value();
}
std::shared_ptr<ZQModelSound> ZQBaseModelAssetCharacter::jumpSound() const { return m_jumpSound->value(); }
std::shared_ptr<ZQModelSound> ZQBaseModelAssetCharacter::shootSound() const { return m_shootSound->value(); }
std::shared_ptr<ZQModelSound> ZQBaseModelAssetCharacter::defeatedSound() const { return m_defeatedSound->value(); }
std::shared_ptr<ZQModelSound> ZQBaseModelAssetCharacter::groundCollisionSound() const {
    return m_groundCollisionSound->value();
}
bool ZQBaseModelAssetCharacter::castShadow() const { return m_castShadow->value(); }
bool ZQBaseModelAssetCharacter::autoTilt() const { return m_autoTilt->value(); }
float ZQBaseModelAssetCharacter::gameOverDelay() const { return m_gameOverDelay->value(); }
float ZQBaseModelAssetCharacter::cameraShake() const { return m_cameraShake->value(); }
float ZQBaseModelAssetCharacter::cameraFlash() const { return m_cameraFlash->value(); }
float ZQBaseModelAssetCharacter::fallAttribute() const { return m_fallAttribute->value(); }
float ZQBaseModelAssetCharacter::price() const { return m_price->value(); }
// This getter and the next two return references instead of copies, so a caller that needs the
// text beyond the character's lifetime must copy it.
const std::string& ZQBaseModelAssetCharacter::purchaseMethod() const { return m_purchaseMethod->value(); }
const std::string& ZQBaseModelAssetCharacter::adNetwork() const { return m_adNetwork->value(); }
const std::string& ZQBaseModelAssetCharacter::storeIdentifier() const { return m_storeIdentifier->value(); }
// Returned by value, unlike the other texts, because the result can be an empty text in place of
// the stored one: a "Web Link" holding just a word comes back empty, while the attribute keeps
// that word.
std::string ZQBaseModelAssetCharacter::webLink() const { return zqWebAddressOrEmpty(m_webLink->value()); }
