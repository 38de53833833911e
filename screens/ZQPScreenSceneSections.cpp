// Level sections and the object creation queue of the game field: which section comes
// next, where it goes, how its objects are made 20 a frame, how linkers join them, and the
// characters of the initial sections.
#include <cmath>

#include "common/ZQLog.h"
#include "engine/2d/Menu.h"
#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectAsset.h"
#include "game2d/ZQPObjectAssetMirror.h"
#include "game2d/ZQPObjectAssetPowerup.h"
#include "game2d/ZQPObjectButton.h"
#include "game2d/ZQPObjectGroup.h"
#include "game2d/ZQPObjectText.h"
#include "game2d/physics/ZQBox2DNumbers.h"
#include "model/ZQModelController.h"
#include "platform/ZQRandom.h"
#include "schema/ZQGameFieldSettings.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelLinker.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectAssetPowerup.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectGroup.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/ZQModelScreenScene.h"
#include "screens/ZQPScreenNavigator.h"
#include "screens/ZQPScreenScene.h"
#include "services/ZQScoreStore.h"

namespace {

// The choice of a section gives up after this many recomputations.
constexpr int kSectionChoiceRetries = 21;
// A checkpoint powerup counts as taken within this distance of the checkpoint's placement.
constexpr float kCheckpointTolerance = 0.5f;

}  // namespace

// Returns indexes into m_levelSections, not ids. Sections that streamSections refused for having
// no width are left out here, which keeps them out of later choices.
std::vector<int> ZQPScreenScene::eligibleSections(float distance, bool respectCooldown) const {
    std::vector<int> indexes;
    for (size_t i = 0; i < m_levelSections.size(); ++i) {
        const auto& section = m_levelSections[i];
        if (m_refusedSections.count(section->id())) continue;
        if (section->isEligibleAt(distance, respectCooldown)) indexes.push_back(static_cast<int>(i));
    }
    return indexes;
}

void ZQPScreenScene::tickSectionCooldowns() {
    for (const auto& section : m_levelSections)
        if (section->cooldownCounter() > 0) section->setCooldownCounter(section->cooldownCounter() - 1);
}

// Draws at random among the sections allowed at this distance. If there are none, it winds the
// cooldowns down a step and asks again, up to 21 times, before giving up with null. The drawn
// section's cooldown starts here, so a call counts as a play even if the caller places nothing.
std::shared_ptr<ZQModelLevelSection> ZQPScreenScene::nextLevelSection(float distance) {
    if (m_levelSections.empty()) return nullptr;
    std::vector<int> candidates = eligibleSections(distance, true);
    for (int tries = 0; candidates.empty() && tries < kSectionChoiceRetries; ++tries) {
        tickSectionCooldowns();
        candidates = eligibleSections(distance, true);
    }
    if (candidates.empty()) return nullptr;
    const auto& section = m_levelSections[static_cast<size_t>(candidates[static_cast<size_t>(zqRand()) % candidates.size()])];
    section->setCooldownCounter(section->playCooldown());
    return section;
}

// Queues the section; updateObjectCreationQueue makes its objects later. The caller must add the
// returned width to m_nextSectionDistance, or the next section lands on top of this one. A null
// section adds 0.
float ZQPScreenScene::addLevelSection(const std::shared_ptr<ZQModelLevelSection>& section, float distance) {
    if (!section) return 0.0f;
    zqLog("add level section: %u", static_cast<unsigned>(section->id()));
    section->setPlacementDistance(distance);
    SectionRecord record;
    record.origin = m_settings->gameplayDirection() * distance;
    record.section = section;
    m_creationQueue.push_back(std::move(record));
    return section->width();
}

// Places at most one section a call, once the reach passes the end of what is placed. With a reach
// of 1400, an end at 1500 and a scroll of 120 along the direction, the reach becomes 1520 and a
// section 600 wide goes in at 1500, moving the end to 2100.
void ZQPScreenScene::streamSections() {
    m_progressReach += m_settings->gameplayDirection().dot(m_cameraNode->scrollDelta());
    if (m_progressReach <= m_nextSectionDistance) return;
    std::shared_ptr<ZQModelLevelSection> section = nextLevelSection(m_nextSectionDistance);
    if (!section) return;
    if (section->width() <= 0.0f) {
        // Placed again at every step, a section that takes no room would fill the field
        // without end: it is left out of this field's choices.
        zqLog("level section %u has no width and is not placed", static_cast<unsigned>(section->id()));
        m_refusedSections.insert(section->id());
        return;
    }
    m_nextSectionDistance += addLevelSection(section, m_nextSectionDistance);
}

void ZQPScreenScene::startFirstSection() {
    if (m_levelSections.empty()) return;
    const auto& first = m_levelSections.front();
    // Set before the queue is worked, because createObjectFromModel drops characters whose section
    // is not the destination; in the other order this section's characters could be lost.
    ZQPScreenNavigator::getInstance().setDestinationId(first->id());
    m_nextSectionDistance += addLevelSection(first, m_nextSectionDistance);
    drainCreationQueue("[start] updaing object creation queue");
}

// Repeats batches until a section is finished or nothing waits, without spreading the work over
// frames. With several sections queued it returns at the first one finished, and the rest stay
// queued.
void ZQPScreenScene::drainCreationQueue(const char* logLine) {
    do {
        zqLog("%s", logLine);
    } while (!updateObjectCreationQueue());
}

// Does one batch for the section at the front and returns true when that section is finished or
// the queue was empty. A section of 45 models takes three calls: 20, 20 and 5.
bool ZQPScreenScene::updateObjectCreationQueue() {
    if (m_creationQueue.empty()) return true;
    SectionRecord record = std::move(m_creationQueue.front());
    m_creationQueue.erase(m_creationQueue.begin());
    const auto& objects = record.section->objects();
    const int first = record.nextIndex;
    // Hidden models count among the 20 too; a record whose last model ends a batch is
    // finished by the next call.
    for (int i = first; static_cast<size_t>(i) < objects.size();) {
        placeSectionObject(record, objects[static_cast<size_t>(i)]);
        if (++i == first + kCreationBatch) {
            record.nextIndex = i;
            // An unfinished section goes to the back, so that sections waiting together take
            // turns.
            m_creationQueue.push_back(std::move(record));
            return false;
        }
    }
    finishSectionRecord(record);
    return true;
}

// Chooses the kind of node by the exact class id, which the static casts rely on; other classes go
// to createObjectFromModel.
void ZQPScreenScene::placeSectionObject(SectionRecord& record, const std::shared_ptr<ZQModelObject>& model) {
    if (!model || model->isHidden()) return;
    const unsigned classId = model->classId();
    cocos2d::Node* made = nullptr;
    if (classId == ZQModelObjectLabel::staticClassId()) {
        ZQPObjectText* text = ZQPObjectText::create(std::static_pointer_cast<ZQModelObjectLabel>(model));
        if (!text) return;
        text->setPosition(text->getPosition() + record.origin);
        text->setTag(model->id());
        m_cameraNode->addChild(text, model->zDepth());
        text->setGameFieldLayer(m_cameraNode);
        text->update(0.0f);
        made = text;
    } else if (classId == ZQModelObjectButton::staticClassId()) {
        made = placeWorldButton(model);
    } else if (classId == ZQModelObjectGroup::staticClassId()) {
        ZQPObjectGroup* group = ZQPObjectGroup::create(std::static_pointer_cast<ZQModelObjectGroup>(model));
        m_cameraNode->addChild(group, model->zDepth());
        group->setGameFieldLayer(m_cameraNode);
        made = group;
    } else if (ZQPObjectAsset* object = createObjectFromModel(model, record.section->id(), record.origin, true)) {
        // Held still until finishSectionRecord, since the rest of the section may arrive in a
        // later batch and the linkers join objects where they stand.
        object->setMovementEnabled(false);
        made = object;
    }
    if (!made) return;
    // The record can outlive this frame, and a node may leave the field before it is finished; the
    // reference keeps the pointer valid. finishSectionRecord or reset gives it back.
    made->retain();
    record.createdObjects.push_back(made);
}

// The button needs a Menu around it to receive touches; the menu sits at the origin with a zero
// anchor so that it adds no shift to the button's position. The menu is what goes into the record,
// and the linker lookup, which wants a ZQPObject, passes it over.
cocos2d::Node* ZQPScreenScene::placeWorldButton(const std::shared_ptr<ZQModelObject>& model) {
    auto buttonModel = std::static_pointer_cast<ZQModelObjectButton>(model);
    ZQPObjectButton* button = ZQPObjectButton::createInWorld(buttonModel);
    if (!button) return nullptr;
    cocos2d::Menu* menu = cocos2d::Menu::create(buttonModel->blockTouch());
    menu->setAnchorPoint(cocos2d::Vec2::ZERO);
    menu->setPosition(cocos2d::Vec2::ZERO);
    menu->setTag(kMenuTag);
    button->setCallback([this](cocos2d::Ref* sender) { onButtonActivated(static_cast<ZQPObjectButton*>(sender)); });
    button->update(0.0f);
    menu->addChild(button, 0);
    m_cameraNode->addChild(menu, model->zDepth());
    return menu;
}

// Lets the objects move, joins them through the section's linkers and then gives the references
// back. The release comes last because the linkers still look the objects up in the record.
void ZQPScreenScene::finishSectionRecord(SectionRecord& record) {
    for (cocos2d::Node* node : record.createdObjects)
        if (auto* object = dynamic_cast<ZQPObject*>(node)) object->setMovementEnabled(true);
    // Looks within this record, so that a section on the field twice links the objects of its own
    // placement. A model that is null, hidden or not created gives null.
    auto findCreated = [&record](const std::shared_ptr<ZQModelObject>& model) -> ZQPObject* {
        ZQPObject* found = nullptr;
        if (!model) return nullptr;
        for (cocos2d::Node* node : record.createdObjects)
            if (node->getTag() == model->id()) found = dynamic_cast<ZQPObject*>(node);
        return found;
    };
    for (const auto& linker : record.section->childrenOfType<ZQModelLinker>()) {
        auto modelA = linker->objectA(), modelB = linker->objectB();
        ZQPObject* a = findCreated(modelA);
        ZQPObject* b = findCreated(modelB);
        if (modelA && modelB && a && b) {
            applyLinker(linker, a, b, true);
        } else if (modelA && modelA->classId() == ZQModelObjectAssetPowerup::staticClassId() && !a && b) {
            // A powerup that did not appear takes the objects linked to it along.
            if (b->getParent() == m_cameraNode) m_cameraNode->removeChild(b, true);
        }
    }
    for (cocos2d::Node* node : record.createdObjects) node->release();
    record.createdObjects.clear();
}

// Joins two objects in one of two ways: text, linear-drive assets and spawners become children of
// A, others are held by a Box2D revolute joint at B's position. If either ends up without a body,
// no joint is made.
void ZQPScreenScene::applyLinker(const std::shared_ptr<ZQModelLinker>& linker, ZQPObject* a, ZQPObject* b,
                                 bool logMotor) {
    auto* assetA = dynamic_cast<ZQPObjectAsset*>(a);
    auto* assetB = dynamic_cast<ZQPObjectAsset*>(b);
    const bool attach = (b->objectKind() & kZQPObjectText) || (assetB && assetB->linearDrive()) || b->isSpawner();
    if (attach) {
        // B joins A as a child and keeps its place on screen.
        const cocos2d::AffineTransform t = cocos2d::AffineTransformConcat(
            b->getNodeToWorldAffineTransform(), cocos2d::AffineTransformInvert(a->getNodeToWorldAffineTransform()));
        // Leaving its parent could free B, so a reference spans the move. Cleanup is off so that
        // its running actions survive.
        b->retain();
        b->removeFromParentAndCleanup(false);
        // B's own transform is set to neutral because t already holds all of it: with A at (100,
        // 50) and B at (130, 70), both unrotated and unscaled, t is a shift of (30, 20), and a
        // position left in place would be added on top.
        b->setPosition(cocos2d::Vec2::ZERO);
        b->setRotation(0.0f);
        b->setScale(1.0f);
        a->addChild(b);
        b->release();
        b->setAdditionalTransform(t);
        if (!(b->objectKind() & kZQPObjectText) && assetB) assetB->setNodeDriven(true);
        return;
    }
    if (!a->physicsBody() && assetA) assetA->createBody(m_world, false);
    if (!b->physicsBody() && assetB) assetB->createBody(m_world, false);
    b2Body* bodyA = a->physicsBody();
    b2Body* bodyB = b->physicsBody();
    if (!bodyA || !bodyB) return;
    b2RevoluteJointDef definition;
    const cocos2d::Vec2 anchor = b->getPosition() * zqb2::kMetresPerUnit;
    definition.Initialize(bodyA, bodyB, b2Vec2(anchor.x, anchor.y));
    definition.maxMotorTorque = linker->torque();
    if (linker->isButtonActivated()) {
        // The motor speed stays at Box2D's default of 0, so the motor resists turning, up to its
        // torque, until the joint is driven through the input controller.
        definition.enableMotor = true;
    } else {
        // Speed 0 leaves the joint to swing freely. The sign is turned because Box2D counts
        // counter-clockwise as positive and cocos2d rotation clockwise.
        definition.enableMotor = linker->speed() != 0.0f;
        definition.motorSpeed = -linker->speed();
    }
    auto* joint = static_cast<b2RevoluteJoint*>(zqb2::createJoint(m_world, definition, linker->name()));
    if (!joint) return;
    if (linker->isButtonActivated()) m_inputController->addMotor(joint, linker);
    if (logMotor) zqLog("Created motor at: %f %f", static_cast<double>(b->getPositionX()), static_cast<double>(b->getPositionY()));
}

// Tells whether a powerup about to be made is the checkpoint already taken, so that it does not
// appear again. For direction (1, 0), an offset of (3000, 0) gives 3000 and can match a checkpoint
// stored at 3000; the same section placed again at 4200 is 1200 off, and its powerup does appear.
bool ZQPScreenScene::isTakenCheckpoint(const std::shared_ptr<ZQModelObject>& model, int sectionId,
                                       const cocos2d::Vec2& offset) const {
    ZQCheckpoint* checkpoint = ZQScoreStore::getInstance().currentCheckpoint();
    if (!checkpoint || checkpoint->pointA.length() == 0.0f || checkpoint->sectionId != sectionId) return false;
    // The same powerup of the same placement of its section: its model, and the distance
    // the section was placed at.
    const float placed = m_settings->gameplayDirection().dot(offset);
    if (std::fabs(placed - checkpoint->distance) > kCheckpointTolerance) return false;
    if (checkpoint->modelId != 0) return checkpoint->modelId == model->id();
    // A record kept before model ids were: its position, within the tolerance.
    return (model->positionAt(0.0f, 0) + offset).distance(checkpoint->pointA) <= kCheckpointTolerance;
}

// Null comes back when no object can be made, for a character outside the destination section if
// the flag is set, and for a checkpoint already taken; all three are settled before the object
// joins the field.
ZQPObjectAsset* ZQPScreenScene::createObjectFromModel(const std::shared_ptr<ZQModelObject>& model, int sectionId,
                                                      const cocos2d::Vec2& offset, bool onlyDestinationCharacters) {
    ZQPObjectAsset* object = ZQPObjectAsset::createFromModel(model);
    if (!object) return nullptr;
    if (onlyDestinationCharacters && object->objectKind() == kZQPObjectCharacter &&
        sectionId != ZQPScreenNavigator::getInstance().getDestinationId()) {
        object->setState(kZQPObjectStateRemoved);
        return nullptr;
    }
    object->setSpawner(model->hasSpawner());
    object->setSectionId(sectionId);
    object->setPosition(object->getPosition() + offset);
    // findCreated matches linkers to objects by this tag.
    object->setTag(model->id());
    if (object->objectKind() == kZQPObjectPowerup) {
        auto powerup = std::static_pointer_cast<ZQModelObjectAssetPowerup>(object->model());
        if (powerup->powerupType() == "kPowerupCheckpoint" && isTakenCheckpoint(model, sectionId, offset)) return nullptr;
    }
    m_cameraNode->addChild(object, object->zDepth());
    object->setGameFieldLayer(m_cameraNode);
    object->createBody(m_world, true);
    object->update(0.0f);
    if (auto* mirror = dynamic_cast<ZQPObjectAssetMirror*>(object); mirror && object->objectKind() == kZQPObjectMirror)
        m_mirrors.push_back(mirror);
    return object;
}

// Fallback for a field without characters: makes those of the initial sections under the same
// world as the given section. It passes false so that the destination test does not drop them, and
// a zero offset so that they stand at their model's own position.
void ZQPScreenScene::createInitSectionCharacters(int sectionId) {
    if (!m_inputController->characters().empty()) return;
    ZQModelController* controller = ZQModelController::getInstance();
    auto section = controller->modelById<ZQModelLevelSection>(sectionId);
    if (!section) return;
    std::shared_ptr<ZQModel> world;
    for (const auto& parent : section->parents())
        if (parent->classId() == ZQModelScreenScene::staticClassId()) {
            world = parent;
            break;
        }
    if (!world) return;
    for (const auto& initial : controller->modelsOfType<ZQModelLevelSection>()) {
        if (!initial->initSection() || !initial->hasParent(world.get())) continue;
        for (const auto& character : initial->childrenOfType<ZQModelObjectAssetCharacter>())
            if (!character->isHidden()) createObjectFromModel(character, initial->id(), cocos2d::Vec2::ZERO, false);
    }
}
