#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelCompound.h"
#include "schema/ZQNavigationPorts.h"

class ZQAttribute;
class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributeInt;
class ZQAttributeVector3D;
class ZQModelLevelSection;

// One 3D world: its children are the world's entities, level sections and components;
// its attributes the settings the 3D scene reads when it is built and while it runs. "UI"
// leads to the UI screen shown over the world, "Load" is where other nodes lead into it,
// and the navigation ports ("zq-nav_" names) lead on from its event components' menu jumps.
class ZQBaseModelScene : public ZQModelCompound {
public:
    explicit ZQBaseModelScene(const std::string& name);
    ZQBaseModelScene(const ZQBaseModelScene& source);

    bool is2DMode() const;
    bool isEssentialMode() const;
    bool isFogEnabled() const;
    bool isMuted() const;
    // The level path's starting rate of advance: 0 after every loading.
    float speed() const;
    float timeWarp() const;
    float fogStartDistance() const;
    float fogEndDistance() const;
    int subSteps() const;
    int addingThreshold() const;
    int deletionThreshold() const;
    const cocos2d::Vec3& pathRotation() const;
    ZQAttribute* uiPort() const { return m_ui; }
    ZQAttribute* load() const { return m_load; }

    // The port through which a menu jump of the model (by its id) leads on, or null.
    ZQBaseAttribute* navigationPort(const std::shared_ptr<ZQModel>& model) const;
    const ZQNavigationPorts& navigationPorts() const { return m_navigationPorts; }
    // The registered level sections that are direct children of the scene, in the
    // controller's order.
    std::vector<std::shared_ptr<ZQModelLevelSection>> levelSections() const;

    // "navAttrs" beside the attributes; reading also sets "Speed" back to 0.
    void collectKeys() override;
    void packAttributes(ZQPackContext& context) override;
    void unpackAttributes(ZQPackContext& context) override;
    void copyChildren(const std::shared_ptr<ZQModel>& source, bool deep, bool registerClones, bool silent) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttribute* m_ui = nullptr;
    ZQAttribute* m_load = nullptr;
    ZQAttributeBool* m_2DMode = nullptr;
    ZQAttributeBool* m_essentialMode = nullptr;
    ZQAttributeFloat* m_speed = nullptr;
    ZQAttributeFloat* m_timeWarp = nullptr;
    ZQAttributeInt* m_subSteps = nullptr;
    ZQAttributeInt* m_addingThreshold = nullptr;
    ZQAttributeInt* m_deletionThreshold = nullptr;
    ZQAttributeBool* m_fog = nullptr;
    ZQAttributeFloat* m_fogStartDistance = nullptr;
    ZQAttributeFloat* m_fogEndDistance = nullptr;
    ZQAttributeBool* m_muted = nullptr;
    ZQAttributeVector3D* m_pathRotation = nullptr;

    ZQNavigationPorts m_navigationPorts;
};

class ZQModelScene : public ZQBaseModelScene {
    ZQ_MODEL_IDENTITY(ZQModelScene, ZQBaseModelScene)

public:
    explicit ZQModelScene(const std::string& name) : ZQBaseModelScene(name) {}
    ZQModelScene(const ZQModelScene& source) = default;
    static std::shared_ptr<ZQModelScene> create(const std::string& name = "") {
        return zqMakeModel<ZQModelScene>(name);
    }
};
