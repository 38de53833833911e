/*
 * Keeps a shared reference to a sprite container and registers this attribute with it for as long
 * as it is the target. Each change of target or flag goes through applyExcludedFlag, so the
 * container follows the attribute. Data stores the target's id alone, and loading resolves it
 * through the model controller.
 */
#include "schema/ZQAttributeSprite.h"

#include "model/ZQModelController.h"
#include "model/ZQPackContext.h"

ZQAttributeSprite::ZQAttributeSprite(const ZQKeyName& name, ZQModel* model) : ZQAttribute(name, model, 0) {}

ZQAttributeSprite::ZQAttributeSprite(const ZQKeyName& name, ZQModel* model, const ZQAttributeSprite& source)
    : ZQAttribute(name, model, source), m_excludedFromAtlas(source.m_excludedFromAtlas), m_target(source.m_target) {
    if (m_target) {
        // The copy registers itself, because its destructor will remove it separately from the
        // source.
        m_target->addReferencingAttribute(this);
        applyExcludedFlag();
    }
}

ZQAttributeSprite::~ZQAttributeSprite() {
    if (m_target) m_target->removeReferencingAttribute(this);
}

void ZQAttributeSprite::setValue(const std::shared_ptr<ZQModelSpriteContainer>& container, bool silent) {
    // Keeps the new target alive should the old registration hold its last reference.
    std::shared_ptr<ZQModelSpriteContainer> target = container;
    if (m_target) m_target->removeReferencingAttribute(this);
    m_target = target;
    if (m_target) {
        m_target->addReferencingAttribute(this);
        applyExcludedFlag();
    }
    if (!silent) valueChanged(kValueChanged);
}

void ZQAttributeSprite::setExcludedFromAtlas(bool excluded) {
    m_excludedFromAtlas = excluded;
    applyExcludedFlag();
}

void ZQAttributeSprite::applyExcludedFlag() {
    if (m_target) m_target->setExcludedFromAtlas(m_excludedFromAtlas);
}

void ZQAttributeSprite::collectKeys() {
    ZQAttribute::collectKeys();
    // The same condition as in packConnections, so the key is collected just when it will be
    // written.
    if (m_target) zqCollectKey("value");
}

void ZQAttributeSprite::packConnections(ZQPackContext& context) {
    ZQAttribute::packConnections(context);
    if (m_target) context.putUInt("value", static_cast<unsigned>(m_target->id()));
}

void ZQAttributeSprite::unpackConnections(ZQPackContext& context) {
    ZQAttribute::unpackConnections(context);
    unsigned id = 0;
    if (!context.getUInt("value", id)) return;
    auto container = ZQModelController::getInstance()->modelById<ZQModelSpriteContainer>(static_cast<int>(id));
    if (!container) return;
    // The attribute takes over the container's flag before setValue applies it. In the other
    // order, an attribute at false would clear a container loaded with true.
    setExcludedFromAtlas(container->isExcludedFromAtlas());
    setValue(container, true);
}
