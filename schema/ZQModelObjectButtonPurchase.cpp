/*
 * Implements a store button: the inherited action attribute, renamed, picks the item, and further
 * attributes set its kind, payment, price, quantity and completion sound. The class only stores
 * and returns these choices; it neither compares the option texts nor carries out a purchase. A
 * new button declares the table's attributes, and a copy binds to them.
 */
#include "schema/ZQModelObjectButtonPurchase.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQAttributeSound.h"

namespace {

constexpr const char* kPurchaseSelectionName = "Powerup Selection";

}  // namespace

const ZQAttributeTable& ZQBaseModelObjectButtonPurchase::attributeTable() {
    using C = ZQBaseModelObjectButtonPurchase;
    // Each entry ties an attribute name to the member that an accessor reads, so a new attribute
    // needs its bind here before an accessor may use the member.
    static const ZQAttributeTable table = {
        zqattr::option("Type").bind(&C::m_type),
        zqattr::real("Visibility Threshold").bind(&C::m_visibilityThreshold),
        zqattr::boolean("Buy And Use").bind(&C::m_buyAndUse),
        zqattr::real("Quantity", 1.0f).bind(&C::m_quantity),
        zqattr::of<ZQAttributeSound>("Purchase Complete").bind(&C::m_purchaseComplete),
        zqattr::option("Purchase Method").bind(&C::m_purchaseMethod),
        zqattr::real("Price").bind(&C::m_price),
        zqattr::option("One Time Purchase").bind(&C::m_oneTimePurchase),
        zqattr::text("Store Identifier").bind(&C::m_storeIdentifier),
    };
    return table;
}

ZQBaseModelObjectButtonPurchase::ZQBaseModelObjectButtonPurchase(const std::string& name)
    : ZQModelObjectButton(name) {
    // Relies on the base constructor having set m_action, so the rename can only follow it.
    m_action->setName(kPurchaseSelectionName, false);
    declareAttributes(this, attributeTable());
}

ZQBaseModelObjectButtonPurchase::ZQBaseModelObjectButtonPurchase(const ZQBaseModelObjectButtonPurchase& source)
    : ZQModelObjectButton(source) {
    // Must use the name given in the other constructor, as the copied attribute carries it.
    m_action = exactAttribute<ZQAttributeStringList>(kPurchaseSelectionName);
    bindAttributes(this, attributeTable());
}

// Returns its own copy of the text, where purchaseMethod() and oneTimePurchase() return
// references.
std::string ZQBaseModelObjectButtonPurchase::type() const { return m_type->value(); }
float ZQBaseModelObjectButtonPurchase::visibilityThreshold() const { return m_visibilityThreshold->value(); }
bool ZQBaseModelObjectButtonPurchase::buyAndUse() const { return m_buyAndUse->value(); }
float ZQBaseModelObjectButtonPurchase::quantity() const { return m_quantity->value(); }
std::shared_ptr<ZQModelSound> ZQBaseModelObjectButtonPurchase::purchaseCompleteSound() const {
    return m_purchaseComplete->value();
}
const std::string& ZQBaseModelObjectButtonPurchase::purchaseMethod() const { return m_purchaseMethod->value(); }
float ZQBaseModelObjectButtonPurchase::price() const { return m_price->value(); }
const std::string& ZQBaseModelObjectButtonPurchase::oneTimePurchase() const { return m_oneTimePurchase->value(); }
const std::string& ZQBaseModelObjectButtonPurchase::storeIdentifier() const { return m_storeIdentifier->value(); }
