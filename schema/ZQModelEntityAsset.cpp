/*
 * Manages an entity's reference to its asset together with the list of overrides made for that
 * asset. The list holds plain pointers to attributes that are also in the model's own attribute
 * list, so both must change together. Copying rebuilds the list by name, setting an asset empties
 * it, and reading refills it from the descriptors.
 */
#include "schema/ZQModelEntityAsset.h"

#include "model/ZQPackContext.h"
#include "schema/ZQAttributeAsset.h"
#include "schema/ZQScriptAttributeDescriptor.h"

const ZQAttributeTable& ZQModelEntityAsset::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeAsset>("Asset").bind(&ZQModelEntityAsset::m_asset),
    };
    return table;
}

ZQModelEntityAsset::ZQModelEntityAsset(const std::string& name, const std::shared_ptr<ZQModelAsset>& asset)
    : ZQModelEntity(name) {
    declareAttributes(this, attributeTable());
    setAsset(asset);
}

ZQModelEntityAsset::ZQModelEntityAsset(const ZQModelEntityAsset& source) : ZQModelEntity(source) {
    bindAttributes(this, attributeTable());
    // Pointers taken from the source would make setAsset on the copy delete the source's
    // attributes, so the copy looks up its own by name. The list follows the order of the copy's
    // attributes.
    for (ZQBaseAttribute* attribute : attributes())
        for (const ZQBaseAttribute* sourceOverride : source.m_overrides)
            if (sourceOverride->name() == attribute->name()) m_overrides.push_back(attribute);
}

std::shared_ptr<ZQModelAsset> ZQModelEntityAsset::asset() const { return m_asset->value(); }

void ZQModelEntityAsset::setAsset(const std::shared_ptr<ZQModelAsset>& asset) {
    m_asset->setValue(asset);
    std::vector<ZQBaseAttribute*> dropped;
    // Emptying the member first means that it holds no pointer to a destroyed attribute while the
    // deletes run.
    dropped.swap(m_overrides);
    // The model owns its attributes: a dropped override is destroyed, which also takes it
    // out of the attribute list and drops its links.
    for (ZQBaseAttribute* attribute : dropped) delete attribute;
}

void ZQModelEntityAsset::collectKeys() {
    ZQModelEntity::collectKeys();
    zqCollectKey("overrides");
}

void ZQModelEntityAsset::packAttributes(ZQPackContext& context) {
    ZQModelEntity::packAttributes(context);
    zqPackDescriptors(context, "overrides", m_overrides, ZQScriptAttributeDescriptor::Form::kOverride);
}

void ZQModelEntityAsset::unpackAttributes(ZQPackContext& context) {
    // An override that createOn does not make comes back null and is left out of the list.
    for (const auto& descriptor : zqReadDescriptors(context, "overrides", ZQScriptAttributeDescriptor::Form::kOverride))
        if (ZQBaseAttribute* made = descriptor.createOn(*this, ZQScriptAttributeDescriptor::Form::kOverride))
            m_overrides.push_back(made);
    ZQModelEntity::unpackAttributes(context);
}
