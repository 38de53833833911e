/*
 * Declares the five settings of an actor asset and binds each to a member pointer. The header's
 * getters dereference those pointers without a null test, so both constructors must run their
 * attribute step before a getter is called.
 */
#include "schema/ZQModelAssetActor.h"

const ZQAttributeTable& ZQModelAssetActor::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Can Be Selected", true).bind(&ZQModelAssetActor::m_canBeSelected),
        zqattr::option("Purchase Method").bind(&ZQModelAssetActor::m_purchaseMethod),
        zqattr::text("Web Link").bind(&ZQModelAssetActor::m_webLink),
        zqattr::real("Price").bind(&ZQModelAssetActor::m_price),
        zqattr::text("Store Identifier").bind(&ZQModelAssetActor::m_storeIdentifier),
    };
    return table;
}

ZQModelAssetActor::ZQModelAssetActor(const std::string& name) : ZQModelAsset(name) {
    declareAttributes(this, attributeTable());
}

ZQModelAssetActor::ZQModelAssetActor(const ZQModelAssetActor& source) : ZQModelAsset(source) {
    bindAttributes(this, attributeTable());
}
