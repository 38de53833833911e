#pragma once

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeString.h"
#include "model/ZQAttributeStringList.h"
#include "schema/ZQModelAsset.h"

// The actor asset of 3D scenes: an entity that places one is an actor. It carries the
// settings under which the actor is offered: whether it may be chosen, how it is obtained,
// its link, price and store product.
class ZQModelAssetActor : public ZQModelAsset {
    ZQ_MODEL_IDENTITY(ZQModelAssetActor, ZQModelAsset)

public:
    explicit ZQModelAssetActor(const std::string& name);
    ZQModelAssetActor(const ZQModelAssetActor& source);
    static std::shared_ptr<ZQModelAssetActor> create(const std::string& name = "Actor") {
        return zqMakeModel<ZQModelAssetActor>(name);
    }

    bool canBeSelected() const { return m_canBeSelected->value(); }
    std::string purchaseMethod() const { return m_purchaseMethod->value(); }
    std::string webLink() const { return m_webLink->value(); }
    float price() const { return m_price->value(); }
    std::string storeIdentifier() const { return m_storeIdentifier->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_purchaseMethod = nullptr;
    ZQAttributeString* m_storeIdentifier = nullptr;
    ZQAttributeString* m_webLink = nullptr;
    ZQAttributeFloat* m_price = nullptr;
    ZQAttributeBool* m_canBeSelected = nullptr;
};
