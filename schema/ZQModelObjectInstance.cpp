/*
 * Answers picture and spawner questions by asking the referenced asset on each call; nothing is
 * cached here, so a changed "Reference" shows in the next answer.
 */
#include "schema/ZQModelObjectInstance.h"

#include "schema/ZQAttributeObjectAsset.h"

const ZQAttributeTable& ZQBaseModelObjectInstance::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeObjectAsset>("Reference").bind(&ZQBaseModelObjectInstance::m_reference),
    };
    return table;
}

ZQBaseModelObjectInstance::ZQBaseModelObjectInstance(const std::string& name) : ZQModelObject(name) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelObjectInstance::ZQBaseModelObjectInstance(const ZQBaseModelObjectInstance& source)
    : ZQModelObject(source) {
    bindAttributes(this, attributeTable());
}

std::shared_ptr<ZQModelObjectAsset> ZQBaseModelObjectInstance::reference() const {
    // Null stands both for an unbound member and for an attribute without a target, so callers
    // need just one test.
    return m_reference ? m_reference->value() : nullptr;
}

std::shared_ptr<ZQModelSpriteContainer> ZQBaseModelObjectInstance::mainVisual() const {
    // Held in a local shared_ptr so that the test and the call use the same object, which stays
    // alive meanwhile.
    auto referenced = reference();
    return referenced ? referenced->mainVisual() : nullptr;
}

bool ZQBaseModelObjectInstance::hasSpawner() const {
    auto referenced = reference();
    return referenced && referenced->hasSpawner();
}

float ZQBaseModelObjectInstance::spawnerValue() const {
    auto referenced = reference();
    // The referenced object may itself answer 0; hasSpawner() tells the cases apart.
    return referenced ? referenced->spawnerValue() : 0.0f;
}
