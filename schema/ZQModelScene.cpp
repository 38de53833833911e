/*
 * Holds a world's settings as attributes and adds navigation ports to what its base class stores.
 * The packing, reading and copying methods each let ZQModelCompound do its part first and then
 * pass the same step on to m_navigationPorts. That member gets scenePortName at construction,
 * which gives port names their common form. The plain getters read through pointers bound from the
 * attribute table, so they need a finished constructor.
 */
#include "schema/ZQModelScene.h"

#include "model/ZQAttribute.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeVector3D.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelLevelSection.h"

namespace {

// A navigation port of a scene is named "zq-nav_" and the event model's name; data may
// hold the name with or without that prefix.
std::string scenePortName(const std::string& stored) {
    // Compares only the part before the first underscore, or the whole text when there is none.
    // "zq-nav_Door" is returned as it is, "Door_1" becomes "zq-nav_Door_1", and "zq-navX_1" gets
    // the prefix too, since "zq-navX" is not an exact match.
    static const std::string prefix = "zq-nav";
    if (stored.compare(0, stored.find('_'), prefix) == 0) return stored;
    return prefix + "_" + stored;
}

}  // namespace

const ZQAttributeTable& ZQBaseModelScene::attributeTable() {
    using C = ZQBaseModelScene;
    // One table serves all scenes. "Gravity" and "Background Color" are bound to no member and
    // have no getter here, so they must be looked up by name.
    static const ZQAttributeTable table = {
        zqattr::port("UI", 2).singleLink().bind(&C::m_ui),
        zqattr::port("Load", 1).bind(&C::m_load),
        zqattr::boolean("2D Mode").bind(&C::m_2DMode),
        zqattr::boolean("Essential Mode").bind(&C::m_essentialMode),
        zqattr::vector3("Gravity", 0.0f, -9.8f, 0.0f),
        zqattr::real("Speed").bind(&C::m_speed),
        zqattr::real("Time Warp", 1.0f).limits(0.1, 10.0).bind(&C::m_timeWarp),
        zqattr::integer("Sub Steps", 1).limits(0, 20).bind(&C::m_subSteps),
        zqattr::integer("Adding Threshold", 3000).bind(&C::m_addingThreshold),
        zqattr::integer("Deletion Threshold", 1000).bind(&C::m_deletionThreshold),
        zqattr::color("Background Color", 37.0f, 37.0f, 37.0f, 255.0f),
        zqattr::boolean("Fog").bind(&C::m_fog),
        zqattr::real("Fog Start Distance", 3500.0f).min(0.0).bind(&C::m_fogStartDistance),
        zqattr::real("Fog End Distance", 4000.0f).bind(&C::m_fogEndDistance),
        zqattr::boolean("Muted").bind(&C::m_muted),
        zqattr::vector3("Path Rotation").bind(&C::m_pathRotation),
    };
    return table;
}

ZQBaseModelScene::ZQBaseModelScene(const std::string& name)
    : ZQModelCompound(name), m_navigationPorts(scenePortName, true) {
    declareAttributes(this, attributeTable());
}

ZQBaseModelScene::ZQBaseModelScene(const ZQBaseModelScene& source)
    : ZQModelCompound(source), m_navigationPorts(source.m_navigationPorts) {
    // The source's pointers are not copied, since they lead to the source's own attributes. They
    // are null until this call, and a getter used before it would dereference null.
    bindAttributes(this, attributeTable());
}

bool ZQBaseModelScene::is2DMode() const { return m_2DMode->value(); }
bool ZQBaseModelScene::isEssentialMode() const { return m_essentialMode->value(); }
bool ZQBaseModelScene::isFogEnabled() const { return m_fog->value(); }
bool ZQBaseModelScene::isMuted() const { return m_muted->value(); }
float ZQBaseModelScene::speed() const { return m_speed->value(); }
float ZQBaseModelScene::timeWarp() const { return m_timeWarp->value(); }
float ZQBaseModelScene::fogStartDistance() const { return m_fogStartDistance->value(); }
float ZQBaseModelScene::fogEndDistance() const { return m_fogEndDistance->value(); }
int ZQBaseModelScene::subSteps() const { return m_subSteps->value(); }
int ZQBaseModelScene::addingThreshold() const { return m_addingThreshold->value(); }
int ZQBaseModelScene::deletionThreshold() const { return m_deletionThreshold->value(); }
const cocos2d::Vec3& ZQBaseModelScene::pathRotation() const { return m_pathRotation->value(); }

ZQBaseAttribute* ZQBaseModelScene::navigationPort(const std::shared_ptr<ZQModel>& model) const {
    return m_navigationPorts.port(*this, model);
}

std::vector<std::shared_ptr<ZQModelLevelSection>> ZQBaseModelScene::levelSections() const {
    std::vector<std::shared_ptr<ZQModelLevelSection>> sections;
    // Goes through every registered section and keeps the scene's own, so the cost grows with all
    // sections in the controller, and the result need not follow the order of the children. A
    // section that is not registered does not appear.
    for (const auto& section : ZQModelController::getInstance()->modelsOfType<ZQModelLevelSection>())
        if (hasChild(section, false)) sections.push_back(section);
    return sections;
}

void ZQBaseModelScene::collectKeys() {
    ZQModelCompound::collectKeys();
    ZQNavigationPorts::collectKeys();
}

void ZQBaseModelScene::packAttributes(ZQPackContext& context) {
    ZQModelCompound::packAttributes(context);
    m_navigationPorts.pack(context);
}

void ZQBaseModelScene::unpackAttributes(ZQPackContext& context) {
    ZQModelCompound::unpackAttributes(context);
    // The level path always starts at rest, whatever the data holds.
    m_speed->setValue(0.0f);
    m_navigationPorts.unpack(*this, context);
}

void ZQBaseModelScene::copyChildren(const std::shared_ptr<ZQModel>& source, bool deep, bool registerClones,
                                    bool silent) {
    ZQModelCompound::copyChildren(source, deep, registerClones, silent);
    // Runs after the base class has copied the children, so that the ports can be matched to the
    // copies. In a shallow copy, or with a null source, the ports stay as they were.
    if (deep && source) m_navigationPorts.followDeepCopy(*source, *this);
}
