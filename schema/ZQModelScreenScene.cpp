/*
 * Runs the settings, lookups and child bookkeeping of a 2D world on top of those of a screen.
 * Added and removed children are sorted into level sections, one current forced-movement component
 * and one current deletion-threshold component, and the speed and deletion getters ask the
 * component before the world's own attribute. Searches for contained models and objects reach one
 * level further than in a plain screen, into the sections. A deep copy ends by joining duplicated
 * characters again, and unpacking picks the two components afresh from the children.
 */
#include "schema/ZQModelScreenScene.h"

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeFrameEdgeState.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQAttributeRect.h"
#include "model/ZQAttributeString.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelComponentDeletionThreshold.h"
#include "schema/ZQModelComponentForcedMovement.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectGroup.h"

namespace {

// Used both to declare the four attributes and to find them again in the constructors, so the two
// cannot drift apart. The position is the index of objectFrameState: index 0 reads "Object Frame
// State 1".
const char* const kObjectFrameStateNames[4] = {"Object Frame State 1", "Object Frame State 2",
                                               "Object Frame State 3", "Object Frame State 4"};

// The children of exactly class T, in child order.
template <class T>
std::vector<std::shared_ptr<T>> exactChildrenOf(const ZQModel& model) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& child : model.children())
        if (auto typed = T::castFrom(child)) found.push_back(typed);
    return found;
}

template <class T>
std::shared_ptr<T> firstExactChildOf(const ZQModel& model) {
    for (const auto& child : model.children())
        if (auto typed = T::castFrom(child)) return typed;
    return nullptr;
}

}  // namespace

const ZQAttributeTable& ZQBaseModelScreenScene::attributeTable() {
    using C = ZQBaseModelScreenScene;
    // The frame states have no bind because a C++ member pointer cannot name one element of an
    // array; the constructors fetch them by name.
    static const ZQAttributeTable table = {
        zqattr::point("Gravity", 0.0f, -50.0f).bind(&C::m_gravity),
        zqattr::real("Time Warp", 1.0f).bind(&C::m_timeWarp),
        zqattr::real("Game Speed Min").bind(&C::m_gameSpeedMin),
        zqattr::real("Game Speed Max").bind(&C::m_gameSpeedMax),
        zqattr::real("Speed Increase").bind(&C::m_speedIncrease),
        zqattr::real("Friction").bind(&C::m_friction),
        zqattr::real("Velocity Drag", 1.0f).bind(&C::m_velocityDrag),
        zqattr::real("Bounce").bind(&C::m_bounce),
        zqattr::real("Score Multiplier", 1.0f).bind(&C::m_scoreMultiplier),
        zqattr::real("Game Direction").bind(&C::m_gameDirection),
        zqattr::real("Camera Smooth", 0.2f).bind(&C::m_cameraSmooth),
        zqattr::boolean("Align Camera Borders").bind(&C::m_alignCameraBorders),
        zqattr::real("Back Deletion Threshold", 300.0f).bind(&C::m_backDeletionThreshold),
        zqattr::real("Sides Deletion Threshold", 550.0f).bind(&C::m_sidesDeletionThreshold),
        zqattr::rect("Object Frame Rect", 0.0f, 0.0f, 1.0f, 1.0f).bind(&C::m_objectFrameRect),
        zqattr::frameEdgeState(kObjectFrameStateNames[0]),
        zqattr::frameEdgeState(kObjectFrameStateNames[1]),
        zqattr::frameEdgeState(kObjectFrameStateNames[2]),
        zqattr::frameEdgeState(kObjectFrameStateNames[3]),
    };
    return table;
}

ZQBaseModelScreenScene::ZQBaseModelScreenScene(const std::string& name) : ZQModelScreen(name) {
    declareAttributes(this, attributeTable());
    // Must follow declareAttributes, since the lookup can only find attributes that have been
    // declared.
    for (int i = 0; i < 4; ++i)
        m_objectFrameStates[i] = exactAttribute<ZQAttributeFrameEdgeState>(kObjectFrameStateNames[i]);
}

ZQBaseModelScreenScene::ZQBaseModelScreenScene(const ZQBaseModelScreenScene& source) : ZQModelScreen(source) {
    bindAttributes(this, attributeTable());
    // The array starts with null pointers in the copy too, so the four states are looked up again
    // on the copy's own attributes.
    for (int i = 0; i < 4; ++i)
        m_objectFrameStates[i] = exactAttribute<ZQAttributeFrameEdgeState>(kObjectFrameStateNames[i]);
}

float ZQBaseModelScreenScene::ownOrComponent(const std::shared_ptr<ZQModel>& component,
                                             const char* componentAttribute, const ZQAttributeFloat* own) const {
    // A component's value wins even when it is 0. With an own threshold of 300 and a component
    // holding 120 the result is 120; with no component, or one that lacks a float attribute of
    // that name, it is 300.
    if (component)
        if (auto* value = component->exactAttribute<ZQAttributeFloat>(componentAttribute)) return value->value();
    return own->value();
}

const cocos2d::Vec2& ZQBaseModelScreenScene::gravity() const { return m_gravity->value(); }
float ZQBaseModelScreenScene::timeWarp() const { return m_timeWarp->value(); }
float ZQBaseModelScreenScene::gameSpeedMin() const {
    // The lookup goes by text, so "Froce Min" has to be spelled just as the component declares it.
    // On a mismatch no error appears: the world's own minimum is returned.
    return ownOrComponent(m_forcedMovement, "Froce Min", m_gameSpeedMin);
}
float ZQBaseModelScreenScene::gameSpeedMax() const {
    return ownOrComponent(m_forcedMovement, "Force Max", m_gameSpeedMax);
}
float ZQBaseModelScreenScene::speedIncrease() const {
    return ownOrComponent(m_forcedMovement, "Force Increase", m_speedIncrease);
}
float ZQBaseModelScreenScene::friction() const { return m_friction->value(); }
float ZQBaseModelScreenScene::velocityDrag() const { return m_velocityDrag->value(); }
float ZQBaseModelScreenScene::bounce() const { return m_bounce->value(); }
float ZQBaseModelScreenScene::scoreMultiplier() const { return m_scoreMultiplier->value(); }
float ZQBaseModelScreenScene::gameDirection() const { return m_gameDirection->value(); }
float ZQBaseModelScreenScene::cameraSmooth() const { return m_cameraSmooth->value(); }
float ZQBaseModelScreenScene::backDeletionThreshold() const {
    return ownOrComponent(m_deletionThreshold, "Back Deletion Threshold", m_backDeletionThreshold);
}
float ZQBaseModelScreenScene::sidesDeletionThreshold() const {
    return ownOrComponent(m_deletionThreshold, "Sides Deletion Threshold", m_sidesDeletionThreshold);
}
bool ZQBaseModelScreenScene::alignCameraBorders() const { return m_alignCameraBorders->value(); }
const cocos2d::Rect& ZQBaseModelScreenScene::objectFrameRect() const { return m_objectFrameRect->value(); }

int ZQBaseModelScreenScene::objectFrameState(int index) const {
    // The range is tested before the array is indexed. A state whose attribute was not found also
    // reads as 0, so 0 does not prove that the edge exists.
    if (index < 0 || index > 3 || !m_objectFrameStates[index]) return 0;
    return m_objectFrameStates[index]->intValue();
}

bool ZQBaseModelScreenScene::contains(const std::shared_ptr<ZQModel>& model) const {
    if (ZQModelScreen::contains(model)) return true;
    // Looks only at direct children of a section, so a model inside a group of that section is not
    // found.
    for (const auto& section : m_sections.items())
        if (section->hasChild(model, false)) return true;
    return false;
}

std::vector<std::shared_ptr<ZQModelObject>> ZQBaseModelScreenScene::allObjects() const {
    std::vector<std::shared_ptr<ZQModelObject>> objects = ZQModelScreen::allObjects();
    for (const auto& section : m_sections.items())
        objects.insert(objects.end(), section->objects().begin(), section->objects().end());
    return objects;
}

void ZQBaseModelScreenScene::shareInitialSectionCharacters() {
    std::shared_ptr<ZQModelLevelSection> initial;
    // The first section flagged as initial counts, and later flagged ones are treated like
    // ordinary sections. Without any, nothing is changed.
    for (const auto& section : m_sections.items())
        if (section->initSection()) {
            initial = section;
            break;
        }
    if (!initial) return;
    const auto initialCharacters = exactChildrenOf<ZQModelObjectAssetCharacter>(*initial);
    // A copy of the list, not a reference: the edits below change the model tree, and the loop
    // must stay valid if a notification alters m_sections meanwhile.
    const auto sections = m_sections.items();
    for (const auto& section : sections) {
        if (section == initial) continue;
        for (const auto& group : exactChildrenOf<ZQModelObjectGroup>(*section)) {
            for (const auto& character : exactChildrenOf<ZQModelObjectAssetCharacter>(*group)) {
                for (const auto& original : initialCharacters) {
                    // Depth is the only link between a copied character and its original. If
                    // several initial characters share a depth, the first in child order is taken;
                    // a character with no match stays as it is.
                    if (original->zDepth() != character->zDepth()) continue;
                    // A group that holds the initial character itself keeps it.
                    if (original != character) {
                        // The original goes in first because the position is read from the
                        // character it replaces, which must still be a child. With the character
                        // at index 2, the original takes index 2, the character moves to 3 and is
                        // then removed, so the group's order is kept.
                        group->insertChild(original, group->childIndex(character), true);
                        group->removeChild(character, true);
                    }
                    break;
                }
            }
        }
    }
}

// Hides the screen version of the same name, so the class named in the call decides whether
// screens or worlds are searched.
std::shared_ptr<ZQModelScreenScene> ZQBaseModelScreenScene::findScreenModel(const std::string& key) {
    for (const auto& world : ZQModelController::getInstance()->modelsOfType<ZQModelScreenScene>())
        if (world->key() == key) return world;
    return nullptr;
}

std::shared_ptr<ZQModelScreenScene> ZQBaseModelScreenScene::findOrCreateScreenModel(const std::string& key) {
    if (auto found = findScreenModel(key)) return found;
    auto world = ZQModelScreenScene::create();
    // Goes through the attribute's name because the pointer to "Key" is private to the base class.
    world->stringAttribute("Key")->setValue(key, true);
    ZQModelController::getInstance()->addModel(world);
    return world;
}

void ZQBaseModelScreenScene::notifyChildAdded(const std::shared_ptr<ZQModel>& child) {
    ZQModelScreen::notifyChildAdded(child);
    if (m_sections.added(child)) return;
    // The latest component added replaces the one held before, which stays a child but no longer
    // supplies values.
    if (auto forced = ZQModelComponentForcedMovement::castFrom(child)) m_forcedMovement = forced;
    else if (auto threshold = ZQModelComponentDeletionThreshold::castFrom(child)) m_deletionThreshold = threshold;
}

void ZQBaseModelScreenScene::notifyChildRemoved(const std::shared_ptr<ZQModel>& child) {
    ZQModelScreen::notifyChildRemoved(child);
    if (m_sections.removed(child)) return;
    // Only the component in use is let go; removing another of the same class leaves the pointer
    // alone. The null test keeps a null child from matching an empty pointer.
    if (child && child == m_forcedMovement) m_forcedMovement.reset();
    else if (child && child == m_deletionThreshold) m_deletionThreshold.reset();
}

void ZQBaseModelScreenScene::notifyChildChanged(int value) {
    ZQModelScreen::notifyChildChanged(value);
    m_sections.clear();
    m_forcedMovement.reset();
    m_deletionThreshold.reset();
}

void ZQBaseModelScreenScene::copyChildren(const std::shared_ptr<ZQModel>& source, bool deep, bool registerClones,
                                          bool silent) {
    ZQModelScreen::copyChildren(source, deep, registerClones, silent);
    // Needs the sections and groups of the copy in place, so it follows the base call. A copy that
    // is not deep skips it.
    if (deep) shareInitialSectionCharacters();
}

void ZQBaseModelScreenScene::unpackConnections(ZQPackContext& context) {
    ZQModelScreen::unpackConnections(context);
    // Overwrites whatever the notifications had set, and leaves the pointer empty when there is no
    // such child.
    m_forcedMovement = firstExactChildOf<ZQModelComponentForcedMovement>(*this);
    m_deletionThreshold = firstExactChildOf<ZQModelComponentDeletionThreshold>(*this);
}
