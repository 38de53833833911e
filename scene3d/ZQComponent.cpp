/*
 * Gives components their attribute lookup, their links to other components and a way to send
 * values. The model has to be set before attach, which reads it to register ports with the
 * compound and to fill the name index that lookups and port queries share. Outgoing values go to
 * the compound, which calls the receivers' inputs.
 */
#include "scene3d/ZQComponent.h"

#include <cfloat>

#include <js/RootingAPI.h>
#include <js/Value.h>

#include "model/ZQBaseAttribute.h"
#include "model/ZQModel.h"
#include "scene3d/ZQCompound.h"
#include "scene3d/ZQScriptHostHooks.h"
#include "schema/ZQModelEntityAsset.h"

namespace {

// A function-local static is ready at its first use, so setMaker works even during another file's
// static initialisation.
ZQComponent::Maker& installedMaker() {
    static ZQComponent::Maker maker = nullptr;
    return maker;
}

}  // namespace

ZQComponent* ZQComponent::createFromModel(const std::shared_ptr<ZQModel>& model) {
    ZQComponent::Maker maker = installedMaker();
    return maker ? maker(model) : nullptr;
}

void ZQComponent::setMaker(Maker maker) { installedMaker() = maker; }

ZQComponent::ZQComponent() { createJsObject(ZQJsClassId::kComponent, this); }

ZQComponent::~ZQComponent() {
    // The index holds bare pointers to attributes, so it is emptied before the model reference
    // goes.
    m_attributeIndex.clear();
    m_model.reset();
}

void ZQComponent::setModel(const std::shared_ptr<ZQModel>& model) { m_model = model; }

void ZQComponent::setOwner(ZQPObject* owner) { m_owner = owner; }

void ZQComponent::setEnabled(bool enabled) { m_enabled = enabled; }

bool ZQComponent::isEnabled() const { return m_enabled; }

float ZQComponent::setGlobalDepth(float depth) {
    m_globalDepth = depth;
    return depth;
}

float ZQComponent::globalDepth() const { return FLT_MAX; }

void ZQComponent::attach(ZQCompound* compound) {
    m_compound = compound;
    // Without a compound or a model, no ports are registered and the index keeps what it had.
    if (!compound || !m_model) return;
    for (int i = 0; i < m_model->attributeCount(); ++i) {
        ZQBaseAttribute* attribute = m_model->attributeAt(static_cast<unsigned>(i));
        if (attribute && attribute->connectionType() == 1) compound->addComponent(attribute, this);
    }
    indexAttributes(compound->owner().entityModel, m_model);
}

void ZQComponent::indexAttributes(const std::shared_ptr<ZQModelEntityAsset>& entityModel, const std::shared_ptr<ZQModel>& model) {
    for (ZQBaseAttribute* attribute : model->attributes()) m_attributeIndex[attribute->name()] = attribute;
    if (!entityModel) return;
    // The placement's own values for the components of its asset.
    for (ZQBaseAttribute* attribute : entityModel->overrides()) m_attributeIndex[attribute->name()] = attribute;
}

std::string ZQComponent::scopedName(const std::string& name) const {
    // Model id 12 and "speed" give "zq_12_speed"; without a model the id is 0.
    return "zq_" + std::to_string(m_model ? m_model->id() : 0) + "_" + name;
}

ZQBaseAttribute* ZQComponent::attribute(const std::string& name) const {
    auto scoped = m_attributeIndex.find(scopedName(name));
    if (scoped != m_attributeIndex.end()) return scoped->second;
    auto plain = m_attributeIndex.find(name);
    return plain == m_attributeIndex.end() ? nullptr : plain->second;
}

bool ZQComponent::isAttributeNamed(const ZQBaseAttribute* attribute, const std::string& name) const {
    if (!attribute) return false;
    if (attribute->name() == scopedName(name)) return true;
    // The plain name stops matching only when both flags are set: an overridable attribute that is
    // not overridden still counts.
    return attribute->name() == name && !(attribute->overridable && attribute->overridden);
}

std::vector<ZQComponent::Connection> ZQComponent::connectedComponents(const std::string& portName) const {
    std::vector<Connection> connections;
    auto port = m_attributeIndex.find(portName);
    if (port == m_attributeIndex.end() || !m_compound) return connections;
    for (ZQBaseAttribute* linked : port->second->links()) {
        for (ZQComponent* other : m_compound->components()) {
            // A linked attribute leads to its component through the model they share. The first
            // match ends the search, and a link whose model has no other component here adds
            // nothing.
            if (other == this || other->getModel().get() != linked->model()) continue;
            connections.emplace_back(other, linked);
            break;
        }
    }
    return connections;
}

void ZQComponent::emitOutput(const std::string& name, JS::HandleValue value) {
    if (!m_model || !m_compound) return;
    // Looked up in the model, not in the index, so placement overrides play no part here.
    if (ZQBaseAttribute* output = m_model->attribute(name)) m_compound->routeSignalValue(this, output, value);
}

ZQEntityAssetCc* ZQComponent::entity() const { return m_compound ? m_compound->asEntityAsset() : nullptr; }

ZQScreenScene3D* ZQComponent::scene() const { return m_compound ? m_compound->asScreenScene3D() : nullptr; }

void ZQComponent::onValue(ZQComponent* sender, ZQBaseAttribute* port, JS::HandleValue value) {
    // Only the script host reads a raw script value; without one there is none to sort.
    if (auto sortValue = ZQScriptHostHooks::get().sortValue) sortValue(this, sender, port, value);
}
