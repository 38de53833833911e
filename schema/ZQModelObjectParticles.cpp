/*
 * Keeps a typed list of emitters in step with the object's children: each child notice goes to the
 * base class first and then to m_emitters, which emitters() reads.
 */
#include "schema/ZQModelObjectParticles.h"

#include "model/ZQAttributeParticlesEmitters.h"
#include "schema/ZQBoxPolygon.h"

namespace {

const cocos2d::Size kParticlesBoxSize(10.0f, 10.0f);
const cocos2d::Size kParticlesContentSize(60.0f, 60.0f);

}  // namespace

const ZQAttributeTable& ZQBaseModelObjectParticles::attributeTable() {
    static const ZQAttributeTable table = {
        zqattr::of<ZQAttributeParticlesEmitters>("Emitters"),
    };
    return table;
}

ZQBaseModelObjectParticles::ZQBaseModelObjectParticles(const std::string& name)
    : ZQModelObjectAsset(name), m_polygon(zqMakeBoxPolygon(kParticlesBoxSize)) {
    declareAttributes(this, attributeTable());
}

// No binding is needed, as the table ties no member to "Emitters". m_emitters is left out of the
// initialisers, so the copy starts with an empty list instead of holding the source's emitters.
ZQBaseModelObjectParticles::ZQBaseModelObjectParticles(const ZQBaseModelObjectParticles& source)
    : ZQModelObjectAsset(source), m_polygon(zqMakeBoxPolygon(kParticlesBoxSize)) {}

cocos2d::Size ZQBaseModelObjectParticles::contentSize(float /*time*/) const { return kParticlesContentSize; }

void ZQBaseModelObjectParticles::notifyChildAdded(const std::shared_ptr<ZQModel>& child) {
    ZQModelObjectAsset::notifyChildAdded(child);
    m_emitters.added(child);
}

void ZQBaseModelObjectParticles::notifyChildRemoved(const std::shared_ptr<ZQModel>& child) {
    ZQModelObjectAsset::notifyChildRemoved(child);
    m_emitters.removed(child);
}

// The list is dropped whole whatever the value, since this notice carries no child to add or
// remove.
void ZQBaseModelObjectParticles::notifyChildChanged(int value) {
    ZQModelObjectAsset::notifyChildChanged(value);
    m_emitters.clear();
}
