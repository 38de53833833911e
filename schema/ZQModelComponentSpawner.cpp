/*
 * Declares the spawner's trigger, its object port and the three settings that its getters and
 * setters work on.
 */
#include "schema/ZQModelComponentSpawner.h"

const ZQAttributeTable& ZQModelComponentSpawner::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::boolean("Enabled").input(),
        zqattr::port("Object", 2),
        zqattr::real("Spawn Rate", 1.0f).withFlags(1).bind(&ZQModelComponentSpawner::m_spawnRate),
        zqattr::option("Spawn Action").bind(&ZQModelComponentSpawner::m_spawnAction),
        zqattr::option("Spawn Asset").bind(&ZQModelComponentSpawner::m_spawnAsset),
    };
    return table;
}

ZQModelComponentSpawner::ZQModelComponentSpawner(const std::string& name) : ZQModelComponent(name) {
    declareAttributes(this, attributeTable());
}

// The setters write through the bound pointers, so a copy that kept the source's pointers would
// change the source's rate or action instead of its own.
ZQModelComponentSpawner::ZQModelComponentSpawner(const ZQModelComponentSpawner& source) : ZQModelComponent(source) {
    bindAttributes(this, attributeTable());
}
