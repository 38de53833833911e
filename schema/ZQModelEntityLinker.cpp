/*
 * Joins two placed assets by references that are restored from model ids in the connections pass,
 * after the base class has done its own part.
 */
#include "schema/ZQModelEntityLinker.h"

#include "model/ZQModelController.h"
#include "model/ZQPackContext.h"

const ZQAttributeTable& ZQModelEntityLinker::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeEntityAsset>("Entity A").bind(&ZQModelEntityLinker::m_entityA),
        zqattr::of<ZQAttributeEntityAsset>("Entity B").bind(&ZQModelEntityLinker::m_entityB),
        zqattr::option("Type").bind(&ZQModelEntityLinker::m_type),
        zqattr::option("Hinge Axis").bind(&ZQModelEntityLinker::m_hingeAxis),
    };
    return table;
}

ZQModelEntityLinker::ZQModelEntityLinker(const std::string& name) : ZQModelEntity(name) {
    declareAttributes(this, attributeTable());
}

ZQModelEntityLinker::ZQModelEntityLinker(const ZQModelEntityLinker& source) : ZQModelEntity(source) {
    bindAttributes(this, attributeTable());
}

void ZQModelEntityLinker::unpackConnections(ZQPackContext& context) {
    ZQModelEntity::unpackConnections(context);
    const std::pair<const char*, ZQAttributeEntityAsset*> ends[] = {{"entityA", m_entityA}, {"entityB", m_entityB}};
    for (const auto& [key, end] : ends) {
        unsigned id = 0;
        // A missing key leaves that end as it was and the loop goes on: with just "entityB"
        // holding 12, end A is untouched and end B gets the result of looking up id 12.
        if (!context.getUInt(key, id)) continue;
        // The lookup asks the controller for a model by id, so the entity must be registered there
        // by now.
        end->setValue(ZQModelController::getInstance()->modelById<ZQModelEntityAsset>(static_cast<int>(id)));
    }
}
