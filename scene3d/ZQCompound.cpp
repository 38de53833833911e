/*
 * Owns the components built from a model tree and routes signals between them. Each component
 * registers its input ports in a shared map as it is attached; init, start and update then walk
 * the component list. A signal follows an output's links, finds each receiver through the port map
 * and calls its typed input. Removal has two stages: the ports go at once, the object at the next
 * update.
 */
#include "scene3d/ZQCompound.h"

#include <algorithm>
#include <utility>

#include <js/RootingAPI.h>
#include <js/Value.h>

#include "common/ZQLog.h"
#include "model/ZQBaseAttribute.h"
#include "model/ZQModel.h"
#include "scene3d/ZQComponent.h"
#include "schema/ZQModelComponent.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelComponentCollision.h"
#include "schema/ZQModelComponentPhysics3D.h"

namespace {

bool isPhysics(const ZQComponent* component) {
    const auto& model = component->getModel();
    return model && model->classId() == ZQModelComponentPhysics3D::staticClassId();
}

// A new model of one of the three types that can be added by name.
std::shared_ptr<ZQModel> modelOfType(const std::string& typeName, const std::string& name) {
    if (typeName == "Animation") return ZQModelComponentAnimation::create(name);
    if (typeName == "3D Model") return ZQModelComponentAnimation3D::create(name);
    if (typeName == "If Collide") return ZQModelComponentCollision::create(name);
    return nullptr;
}

}  // namespace

ZQCompound::ZQCompound(std::shared_ptr<ZQModel> model, Owner owner) : m_model(std::move(model)), m_owner(std::move(owner)) {
    if (!m_model) return;
    // The owner is already stored here, which attach needs for the entity model. Each direct child
    // is tried, while deeper levels take component models only.
    for (const auto& child : m_model->children()) addComponentFromModel(child);
}

ZQCompound::~ZQCompound() {
    // One by one, each out of the list and its ports before it goes: a component's last
    // words (a script's onRemove) may still look at, or signal, the ones left.
    while (!m_components.empty()) {
        ZQComponent* component = m_components.front();
        m_components.erase(m_components.begin());
        forgetPorts(component);
        delete component;
    }
}

void ZQCompound::forgetPorts(const ZQComponent* component) {
    for (auto it = m_inputPorts.begin(); it != m_inputPorts.end();) {
        if (it->second == component) it = m_inputPorts.erase(it);
        else ++it;
    }
}

ZQComponent* ZQCompound::addComponentFromModel(const std::shared_ptr<ZQModel>& model) {
    if (!model) return nullptr;
    ZQComponent* component = ZQComponent::createFromModel(model);
    if (component) {
        // Attached before it joins the list, so during attach the component cannot yet be found by
        // name, by model or as a connection.
        component->attach(this);
        m_components.push_back(component);
    }
    // A group (or any model with component children) contributes its children.
    for (const auto& child : model->childrenOfType<ZQModelComponent>()) addComponentFromModel(child);
    // Null when this model builds no component itself, even if its children were added.
    return component;
}

ZQComponent* ZQCompound::addComponentByType(const std::string& typeName, const std::string& name) {
    std::shared_ptr<ZQModel> model = modelOfType(typeName, name);
    if (!model) return nullptr;
    ZQComponent* component = addComponentFromModel(model);
    if (component) {
        // initComponents and startComponents cover only what the list holds when they run, so a
        // component added by type gets its calls here.
        component->init();
        component->start();
        component->setEnabled(true);
    }
    return component;
}

void ZQCompound::removeComponent(ZQComponent* component) {
    if (!component || isPhysics(component)) return;
    if (std::find(m_components.begin(), m_components.end(), component) == m_components.end()) return;
    component->setRemoved(true);
    // Deletion waits for updateComponents, so a component can remove itself or another during an
    // update walk or a signal without freeing an object still in use. Its ports go now, so later
    // link lookups miss it.
    m_removalPending = true;
    forgetPorts(component);
}

void ZQCompound::addComponent(ZQBaseAttribute* port, ZQComponent* component) { m_inputPorts.emplace(port, component); }

// The first match in list order wins; a component marked removed is still found until the next
// update deletes it.
ZQComponent* ZQCompound::componentByName(const std::string& name) const {
    for (ZQComponent* component : m_components)
        if (component->getModel() && component->getModel()->name() == name) return component;
    return nullptr;
}

ZQComponent* ZQCompound::componentByModel(const ZQModel* model) const {
    for (ZQComponent* component : m_components)
        if (component->getModel().get() == model) return component;
    return nullptr;
}

void ZQCompound::initComponents() {
    // A copy, because an init may add components and so reallocate the list; those added meanwhile
    // are not reached by this walk.
    const std::vector<ZQComponent*> components = m_components;
    for (ZQComponent* component : components) component->init();
}

void ZQCompound::startComponents() {
    // Bodies are made only once every other component of the owner has started.
    const std::vector<ZQComponent*> components = m_components;
    // A list of body, curve, body starts as curve, body, body.
    std::vector<ZQComponent*> physics;
    for (ZQComponent* component : components) {
        if (isPhysics(component)) physics.push_back(component);
        else component->start();
    }
    for (ZQComponent* component : physics) component->start();
}

void ZQCompound::updateComponents(float dt) {
    if (m_removalPending) {
        // Cleared before any deletion, so a removal requested by a destructor sets it again for
        // the next update.
        m_removalPending = false;
        // Backwards, so an erase shifts only entries already visited: taking out position 3 of 5
        // moves 4 down and leaves 0 to 2 in place.
        for (size_t i = m_components.size(); i-- > 0;) {
            if (!m_components[i]->isRemoved()) continue;
            ZQComponent* removed = m_components[i];
            m_components.erase(m_components.begin() + static_cast<std::ptrdiff_t>(i));
            delete removed;
        }
    }
    // By position, without a copy of the list: during the walk components are only
    // marked removed (deleted at the next update) or appended (updated from the next
    // update on), so every position below the starting size stays valid.
    const size_t count = m_components.size();
    for (size_t i = 0; i < count && i < m_components.size(); ++i) m_components[i]->update(dt);
}

// The delivery that the routeSignal functions share; `deliver` picks the typed input. Nothing is
// sent while the scene's compound is paused, and an owner without a scene compound is not held
// back.
template <class Deliver>
void ZQCompound::route(ZQBaseAttribute* output, const Deliver& deliver) {
    if (!output) return;
    if (m_owner.sceneCompound && m_owner.sceneCompound->isPaused()) return;
    // A copy: a receiver may change the links while the signal is delivered.
    const std::vector<ZQBaseAttribute*> links = output->links();
    for (ZQBaseAttribute* input : links) {
        // Searched anew for each link, so a receiver removed by an earlier delivery is skipped, as
        // is a link to a port not registered here.
        auto registered = m_inputPorts.find(input);
        if (registered == m_inputPorts.end()) continue;
        // Receivers run inside this call, so answers nest: A signalling B is depth 1, and B
        // signalling back from its input is depth 2. At the limit the output's remaining links are
        // dropped before a cycle can exhaust the stack.
        if (m_routingDepth >= kMaxRoutingDepth) {
            zqLog("[ZQCompound] signal from \"%s\" dropped: routing is %d calls deep (a connection cycle?)",
                  output->name().c_str(), m_routingDepth);
            return;
        }
        ++m_routingDepth;
        deliver(registered->second, input);
        --m_routingDepth;
    }
}

void ZQCompound::routeSignalBool(ZQComponent* sender, ZQBaseAttribute* output, bool value) {
    route(output, [&](ZQComponent* receiver, ZQBaseAttribute* input) { receiver->onBool(sender, input, value); });
}

void ZQCompound::routeSignalNumber(ZQComponent* sender, ZQBaseAttribute* output, float value) {
    route(output, [&](ZQComponent* receiver, ZQBaseAttribute* input) { receiver->onNumber(sender, input, value); });
}

void ZQCompound::routeSignalVec2(ZQComponent* sender, ZQBaseAttribute* output, cocos2d::Vec2 value) {
    route(output, [&](ZQComponent* receiver, ZQBaseAttribute* input) { receiver->onVec2(sender, input, value); });
}

void ZQCompound::routeSignalVec3(ZQComponent* sender, ZQBaseAttribute* output, cocos2d::Vec3 value) {
    route(output, [&](ZQComponent* receiver, ZQBaseAttribute* input) { receiver->onVec3(sender, input, value); });
}

// The handle refers to the caller's rooted value, so it stays valid when a receiver's script
// triggers garbage collection.
void ZQCompound::routeSignalValue(ZQComponent* sender, ZQBaseAttribute* output, JS::HandleValue value) {
    route(output, [&](ZQComponent* receiver, ZQBaseAttribute* input) { receiver->onValue(sender, input, value); });
}

void ZQCompound::routeSignalCurve(ZQComponent* sender, ZQBaseAttribute* output, ZQComponent* curve) {
    route(output, [&](ZQComponent* receiver, ZQBaseAttribute* input) { receiver->onCurve(sender, input, curve); });
}

void ZQCompound::routeSignalEntity(ZQComponent* sender, ZQBaseAttribute* output, ZQEntityCc* entity) {
    route(output, [&](ZQComponent* receiver, ZQBaseAttribute* input) { receiver->onEntity(sender, input, entity); });
}
