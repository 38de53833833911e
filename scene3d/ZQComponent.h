#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <js/TypeDecls.h>

#include "engine/base/Ref.h"
#include "engine/math/AABB.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "scene3d/ZQJsObject.h"

class ZQBaseAttribute;
class ZQCompound;
class ZQEntityAssetCc;
class ZQEntityCc;
class ZQModel;
class ZQModelAnimation;
class ZQModelAsset;
class ZQModelEntityAsset;
class ZQModelMesh;
class ZQPObject;
class ZQScreenScene3D;

// Base of every runtime behaviour component: the components that the factory builds from
// component models, the script component among them. A component belongs to one owner:
// a compound (of a placed 3D asset or of the 3D scene itself), which initialises, starts,
// updates and signals it; or a 2D asset object, whose behaviours it is (they hear the
// object's state changes, resets and updates and never take part in signal routing). The
// owner deletes its components outright. The base sits with the compound that holds it;
// the component classes sit above, in components/ (and the script component with the
// script host), and reach the scene freely.
//
// Each component mirrors itself as a script object of the class "Component" (subclasses
// with a script class of their own replace it), so that scripts can reach it. Main
// thread only.
class ZQComponent : public cocos2d::Ref, public ZQJsObject {
public:
    // A connected component and the attribute of its model that the link ends at.
    using Connection = std::pair<ZQComponent*, ZQBaseAttribute*>;

    ZQComponent();
    ~ZQComponent() override;

    // The runtime component of a component model, chosen by the model's exact class; null
    // for a model of no listed class (and for a script that fails to build). The caller
    // owns the component, which already holds its model.
    static ZQComponent* createFromModel(const std::shared_ptr<ZQModel>& model);
    // What createFromModel builds with: the components' factory, above, installs it as a
    // program loads; until then (a program without the components) it builds nothing.
    using Maker = ZQComponent* (*)(const std::shared_ptr<ZQModel>& model);
    static void setMaker(Maker maker);

    virtual void setModel(const std::shared_ptr<ZQModel>& model);
    virtual void setOwner(ZQPObject* owner);
    // The 2D owner stored a new state.
    virtual void onOwnerStateChanged() {}
    virtual void update(float dt) {}
    virtual void reset() {}
    virtual void init() {}
    virtual void start() {}
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const;
    // Stores the depth and returns it. Components that show a node answer their node's z.
    virtual float setGlobalDepth(float depth);
    // The largest finite float: components without a node sort last.
    virtual float globalDepth() const;
    // The depth the last setGlobalDepth stored (0 until then).
    float storedGlobalDepth() const { return m_globalDepth; }
    // Visual components: their box through their own node's placement, and in the world,
    // in script units (scene units / 50). Empty for every other component.
    virtual cocos2d::AABB transformedAabb() const { return {}; }
    virtual cocos2d::AABB worldAabb() const { return {}; }
    // Registers the model's input ports with the compound and indexes its attributes,
    // with the placement's overrides.
    virtual void attach(ZQCompound* compound);

    // Typed signal inputs; `port` is the receiving input attribute of this component's
    // model, `sender` the component whose output sent the value. onValue sorts a raw script
    // value into the typed inputs by its kind.
    virtual void onValue(ZQComponent* sender, ZQBaseAttribute* port, JS::HandleValue value);
    virtual void onBool(ZQComponent* sender, ZQBaseAttribute* port, bool value) {}
    virtual void onNumber(ZQComponent* sender, ZQBaseAttribute* port, float value) {}
    virtual void onVec2(ZQComponent* sender, ZQBaseAttribute* port, cocos2d::Vec2 value) {}
    virtual void onVec3(ZQComponent* sender, ZQBaseAttribute* port, cocos2d::Vec3 value) {}
    virtual void onString(ZQComponent* sender, ZQBaseAttribute* port, const std::string& value) {}
    // An animation curve component handed over to be driven by the receiver.
    virtual void onCurve(ZQComponent* sender, ZQBaseAttribute* port, ZQComponent* curve) {}
    virtual void onEntity(ZQComponent* sender, ZQBaseAttribute* port, ZQEntityCc* entity) {}
    virtual void onAnimationModel(ZQComponent* sender, ZQBaseAttribute* port,
                                  const std::shared_ptr<ZQModelAnimation>& model) {}
    virtual void onAssetModel(ZQComponent* sender, ZQBaseAttribute* port, const std::shared_ptr<ZQModelAsset>& model) {}
    virtual void onMeshModel(ZQComponent* sender, ZQBaseAttribute* port, const std::shared_ptr<ZQModelMesh>& model) {}

    // The attribute to use for a name: the placement's override "zq_<model id>_<name>"
    // when there is one, else the model's own; null when neither is indexed (always for
    // a 2D behaviour, which is never attached).
    ZQBaseAttribute* attribute(const std::string& name) const;
    // Whether a (changed) attribute is this component's attribute of that name: the
    // scoped override name, or the plain name unless the attribute is overridden.
    bool isAttributeNamed(const ZQBaseAttribute* attribute, const std::string& name) const;
    // The components of the same compound connected to this component's port, in the
    // port's connection order.
    std::vector<Connection> connectedComponents(const std::string& portName) const;
    // Sends a raw script value from the model's output of that name through the
    // compound's router; nothing for a name the model does not have.
    void emitOutput(const std::string& name, JS::HandleValue value);

    // The placed asset whose compound holds this component; null otherwise.
    ZQEntityAssetCc* entity() const;
    // The 3D scene when the component belongs to the scene's own compound; null otherwise.
    ZQScreenScene3D* scene() const;
    // By reference: the script host reads it on every call into a component's script.
    const std::shared_ptr<ZQModel>& getModel() const { return m_model; }
    ZQCompound* compound() const { return m_compound; }
    ZQPObject* owner() const { return m_owner; }

    // Set by the compound when it removes the component; the deletion follows at its next
    // update.
    bool isRemoved() const { return m_removed; }
    void setRemoved(bool removed) { m_removed = removed; }

private:
    void indexAttributes(const std::shared_ptr<ZQModelEntityAsset>& entityModel, const std::shared_ptr<ZQModel>& model);
    std::string scopedName(const std::string& name) const;

    std::shared_ptr<ZQModel> m_model;
    bool m_enabled = false;
    ZQPObject* m_owner = nullptr;
    ZQCompound* m_compound = nullptr;
    float m_globalDepth = 0.0f;
    std::unordered_map<std::string, ZQBaseAttribute*> m_attributeIndex;
    bool m_removed = false;
};
