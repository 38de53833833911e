#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <js/TypeDecls.h>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

class ZQBaseAttribute;
class ZQComponent;
class ZQEntityAssetCc;
class ZQEntityCc;
class ZQJsObject;
class ZQModel;
class ZQModelEntityAsset;
class ZQScreenScene3D;

namespace cocos2d {
class Node;
}

// The container of one owner's behaviour components and the router of the typed signals
// they send each other. Its owners carry it as a base: the 3D scene screen (its own
// components) and the placed asset (the components of the asset it shows). A component
// never calls another: it hands a value from one of its output ports to the compound,
// which delivers it at once, on the main thread, to every component whose input port is
// connected to that output; nothing while the owning 3D scene is paused.
//
// Routing is synchronous and re-entrant (a receiver may send on); a chain deeper than
// kMaxRoutingDepth, which only a connection cycle makes, is cut with a log line instead
// of running the stack out. Main thread only.
class ZQCompound {
public:
    static constexpr int kMaxRoutingDepth = 32;

    // Who holds the compound. The owner says so before the compound builds anything.
    struct Owner {
        // The 3D scene: the owner itself for the scene's own compound, else the scene a
        // placed asset belongs to (none on a 2D screen).
        ZQScreenScene3D* scene = nullptr;
        // That scene's own compound, which answers whether the scene is paused.
        ZQCompound* sceneCompound = nullptr;
        // The placed asset that holds the compound; null for the scene's own.
        ZQEntityAssetCc* entity = nullptr;
        // The placed asset's entity model, whose overrides the components' attributes see.
        std::shared_ptr<ZQModelEntityAsset> entityModel;
    };

    // Builds and attaches a component for every child model of the model (and, within
    // them, of every component model), neither initialised nor started.
    ZQCompound(std::shared_ptr<ZQModel> model, Owner owner);
    virtual ~ZQCompound();
    ZQCompound(const ZQCompound&) = delete;
    ZQCompound& operator=(const ZQCompound&) = delete;

    // A component of a new model of the type named "Animation", "3D Model" or "If
    // Collide", initialised, started and enabled; null for any other name.
    virtual ZQComponent* addComponentByType(const std::string& typeName, const std::string& name);
    // Marks the component removed and unregisters its input ports at once; it is deleted
    // by the next updateComponents. Physics components and strangers are ignored.
    virtual void removeComponent(ZQComponent* component);

    // The owner's answers: whether the scene is paused (the scene's own compound), its
    // script object, and its node (a placed asset: its visibility gates touches).
    virtual bool isPaused() const { return false; }
    virtual ZQJsObject* ownerScriptObject() const { return nullptr; }
    virtual cocos2d::Node* ownerNode() const { return nullptr; }

    // Builds, attaches and appends the model's component (if it yields one), then does the
    // same for the model's component children.
    ZQComponent* addComponentFromModel(const std::shared_ptr<ZQModel>& model);
    // Registers an input port of a component; a port registered twice keeps its first.
    void addComponent(ZQBaseAttribute* port, ZQComponent* component);
    ZQComponent* componentByName(const std::string& name) const;
    ZQComponent* componentByModel(const ZQModel* model) const;

    void initComponents();
    // Physics components start after all others, in list order.
    void startComponents();
    // Deletes the removed components, then updates the others.
    void updateComponents(float dt);

    void routeSignalBool(ZQComponent* sender, ZQBaseAttribute* output, bool value);
    void routeSignalNumber(ZQComponent* sender, ZQBaseAttribute* output, float value);
    void routeSignalVec2(ZQComponent* sender, ZQBaseAttribute* output, cocos2d::Vec2 value);
    void routeSignalVec3(ZQComponent* sender, ZQBaseAttribute* output, cocos2d::Vec3 value);
    void routeSignalValue(ZQComponent* sender, ZQBaseAttribute* output, JS::HandleValue value);
    void routeSignalCurve(ZQComponent* sender, ZQBaseAttribute* output, ZQComponent* curve);
    void routeSignalEntity(ZQComponent* sender, ZQBaseAttribute* output, ZQEntityCc* entity);

    ZQScreenScene3D* asScreenScene3D() const { return m_owner.entity ? nullptr : m_owner.scene; }
    ZQEntityAssetCc* asEntityAsset() const { return m_owner.entity; }
    ZQScreenScene3D* screenScene3D() const { return m_owner.scene; }
    const Owner& owner() const { return m_owner; }
    const std::shared_ptr<ZQModel>& model() const { return m_model; }
    const std::vector<ZQComponent*>& components() const { return m_components; }

private:
    template <class Deliver>
    void route(ZQBaseAttribute* output, const Deliver& deliver);
    void forgetPorts(const ZQComponent* component);

    std::shared_ptr<ZQModel> m_model;
    Owner m_owner;
    std::vector<ZQComponent*> m_components;
    std::unordered_map<ZQBaseAttribute*, ZQComponent*> m_inputPorts;
    // Some component was marked removed since the last update.
    bool m_removalPending = false;
    int m_routingDepth = 0;
};
