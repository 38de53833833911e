// Objects re-created or added while the field runs: the spawn queue (processed after the
// physics step), the linkers of what it rebuilds, objects made by spawners, powerups
// activated from outside, and the search for an active powerup.
#include <cmath>
#include <map>
#include <optional>

#include "common/ZQLog.h"
#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectAsset.h"
#include "game2d/ZQPObjectAssetCharacter.h"
#include "game2d/ZQPObjectAssetPowerup.h"
#include "game2d/ZQPObjectText.h"
#include "game2d/physics/ZQBox2DNumbers.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelLinker.h"
#include "schema/ZQModelObjectAsset.h"
#include "schema/ZQModelObjectAssetPowerup.h"
#include "schema/ZQModelObjectLabel.h"
#include "screens/ZQPScreenScene.h"

namespace {

// A place, turn and size read from an affine transform.
struct Placement {
    // In the space of the node that will hold the object; decompose copies it straight from the
    // transform's tx and ty.
    cocos2d::Vec2 position;
    float rotation;  // degrees, clockwise
    // Factors along the object's own axes. They are negative only when decompose was asked for
    // signed scales.
    float scaleX, scaleY;
};

// The transform's place, turn and size; nothing for a transform that collapses an axis or
// holds a value that is not a number, which must never reach a body. The turn is taken
// from both components of the x axis's image, so every quadrant comes out right.
std::optional<Placement> decompose(const cocos2d::AffineTransform& t, bool signedScales) {
    // isfinite turns away infinities as well as NaN, and the translation is tested too, so a bad
    // position is caught like a bad axis.
    for (float value : {t.a, t.b, t.c, t.d, t.tx, t.ty})
        if (!std::isfinite(value)) return std::nullopt;
    // Each size is the length of an axis's image: a = 3, b = 4 gives a scaleX of 5, whatever the
    // turn.
    const float scaleX = std::sqrt(t.a * t.a + t.b * t.b), scaleY = std::sqrt(t.c * t.c + t.d * t.d);
    if (scaleX == 0.0f || scaleY == 0.0f) return std::nullopt;
    Placement placement;
    placement.position = cocos2d::Vec2(t.tx, t.ty);
    // b is negated because cocos2d turns clockwise while atan2 counts counterclockwise. With a = 0
    // and b = 1, a quarter turn counterclockwise, the result is -90.
    placement.rotation = std::atan2(-t.b, t.a) * zqb2::kDegreesPerRadian;
    placement.scaleX = signedScales && t.a < 0.0f ? -scaleX : scaleX;
    placement.scaleY = signedScales && t.d < 0.0f ? -scaleY : scaleY;
    return placement;
}

void place(cocos2d::Node* node, const Placement& placement) {
    node->setPosition(placement.position);
    node->setRotation(placement.rotation);
    node->setScale(placement.scaleX, placement.scaleY);
}

}  // namespace

// Box2D does not allow bodies to be made while the world is stepping, so this only records what to
// rebuild, and processSpawnQueue does the work. The retain keeps the object alive in between, and
// each path there must release it exactly once. A null object is ignored.
void ZQPScreenScene::queueSpawn(ZQPObject* object, cocos2d::Node* parent, const cocos2d::Vec2& position, float rotation) {
    if (!object) return;
    object->retain();
    SpawnRequest request{object, 0.0f, cocos2d::Vec2::ZERO, parent, position, rotation};
    // The motion is copied now, so the rebuild does not depend on the old body still existing
    // later. An object without a body keeps zero velocity and zero damping.
    if (b2Body* body = object->physicsBody()) {
        request.linearDamping = body->GetLinearDamping();
        request.velocity = cocos2d::Vec2(body->GetLinearVelocity().x, body->GetLinearVelocity().y);
    }
    m_spawnQueue.push_back(request);
}

// Rebuilds each queued object from its model, gives it the old one's motion, tag and behaviour
// states, then remakes the objects linked to it and joins them.
void ZQPScreenScene::processSpawnQueue() {
    std::vector<SpawnRequest> requests;
    // The swap empties the member first, so a spawn queued while this loop runs waits for the next
    // call and cannot disturb the iteration.
    requests.swap(m_spawnQueue);
    for (const SpawnRequest& request : requests) {
        ZQPObject* old = request.object;
        ZQPObjectAsset* made = createSpawnedObject(old->model(), request.parent, request.position, request.rotation);
        if (!made) {
            old->release();
            continue;
        }
        if (b2Body* body = made->physicsBody()) {
            zqb2::setLinearDamping(body, request.linearDamping);
            // A static body has no velocity to restore. Any other is woken here only when the
            // recorded velocity is not zero.
            if (body->GetType() != b2_staticBody) {
                if (request.velocity.lengthSquared() > 0.0f && !body->IsAwake()) body->SetAwake(true);
                zqb2::setLinearVelocity(body, b2Vec2(request.velocity.x, request.velocity.y));
            }
        }
        // The tag serves as a model id in the look-up below. Carrying it over lets the new object
        // be found and rebuilt in the same way later.
        made->setTag(old->getTag());
        made->copyBehaviourStates(*old);
        auto placed = ZQModelController::getInstance()->modelOfKindById<ZQModelObjectAsset>(old->getTag());
        const auto linkers = placed ? ZQModel::linkedModels(placed, true) : std::vector<std::shared_ptr<ZQModel>>();
        // Also taken when no placed model has the tag. The rebuilt object stays in the field; only
        // the linking is skipped.
        if (linkers.empty()) {
            old->release();
            continue;
        }
        // Maps a model to its live object. Seeding it with the new object makes linkers join that
        // one and not the old, and an asset shared by several linkers is made only once.
        std::map<const ZQModel*, ZQPObject*> objects{{placed.get(), made}};
        std::vector<std::pair<std::shared_ptr<ZQModelLinker>, std::pair<ZQPObject*, ZQPObject*>>> joined;
        // How far the new object stands from its model's own place. If the model says (100, 50)
        // and the object stands at (160, 50), the offset is (60, 0), and a partner placed at (120,
        // 50) is made at (180, 50), which keeps the group's layout.
        const cocos2d::Vec2 offset = made->getPosition() - (made->model() ? made->model()->positionAt(0.0f, 0) : cocos2d::Vec2::ZERO);
        // Finds or makes the object for one end of a linker. Null means it could not be made, and
        // the joining loop then skips that linker.
        auto objectFor = [&](const std::shared_ptr<ZQModelObject>& end) -> ZQPObject* {
            auto found = objects.find(end.get());
            if (found != objects.end()) return found->second;
            if (end->classId() == ZQModelObjectLabel::staticClassId()) {
                ZQPObjectText* text = ZQPObjectText::create(std::static_pointer_cast<ZQModelObjectLabel>(end));
                if (!text) return nullptr;
                text->setPosition(end->positionAt(0.0f, 0) + offset);
                text->setTag(end->id());
                m_cameraNode->addChild(text, end->zDepth());
                text->setGameFieldLayer(m_cameraNode);
                text->update(0.0f);
                return text;
            }
            ZQPObjectAsset* object = createObjectFromModel(end, 0, offset, true);
            if (!object) return nullptr;
            // Movement stays off until the joining loop has applied a linker to this object.
            object->setMovementEnabled(false);
            objects[end.get()] = object;
            return object;
        };
        // First pass: every end is made before any linker is applied, so the joining loop works on
        // a complete set. A linker lacking either end model is passed over.
        for (const auto& model : linkers) {
            auto linker = ZQModelLinker::castFrom(model);
            if (!linker || !linker->objectA() || !linker->objectB()) continue;
            ZQPObject* a = objectFor(linker->objectA());
            ZQPObject* b = objectFor(linker->objectB());
            joined.push_back({linker, {a, b}});
        }
        for (const auto& [linker, ends] : joined) {
            auto [a, b] = ends;
            if (!a || !b) continue;
            applyLinker(linker, a, b, false);
            a->setMovementEnabled(true);
            b->setMovementEnabled(true);
        }
        old->release();
    }
}

// Makes an object from the model, places it and gives it a body. With a parent, the place comes
// from the transforms and the position and rotation arguments are ignored. On failure it returns
// null and leaves nothing in the camera node.
ZQPObjectAsset* ZQPScreenScene::createSpawnedObject(const std::shared_ptr<ZQModelObject>& model, cocos2d::Node* parent,
                                                    const cocos2d::Vec2& position, float rotation) {
    ZQPObjectAsset* object = ZQPObjectAsset::createFromModel(model);
    if (!object) return nullptr;
    // Cleared so that the object's own position does not add to the parent's in the product below.
    object->setPosition(cocos2d::Vec2::ZERO);
    m_cameraNode->addChild(object, object->zDepth());
    if (parent) {
        // The object's transform applies first, then the parent's. Only that one level is
        // composed, so the result is in camera node space when the parent stands directly on the
        // camera node.
        const cocos2d::AffineTransform t =
            cocos2d::AffineTransformConcat(object->getNodeToParentAffineTransform(), parent->getNodeToParentAffineTransform());
        std::optional<Placement> placement = decompose(t, false);
        if (!placement) {
            zqLog("[ZQPScreenScene] a spawned object's place collapses; it is not made");
            object->setState(kZQPObjectStateRemoved);
            m_cameraNode->removeChild(object, true);
            return nullptr;
        }
        place(object, *placement);
    } else {
        object->setPosition(position);
        object->setRotation(rotation);
    }
    object->setSpawner(model->hasSpawner());
    object->setGameFieldLayer(m_cameraNode);
    object->createBody(m_world, true);
    // A character is withdrawn if it got no body; other kinds may stay without one.
    if (object->objectKind() == kZQPObjectCharacter && !object->physicsBody()) {
        object->setState(kZQPObjectStateRemoved);
        m_cameraNode->removeChild(object, true);
        return nullptr;
    }
    // An update with no time passed, before the object is handed back.
    object->update(0.0f);
    return object;
}

// Takes an object laid out in its spawner's space and moves it to the camera node at the same
// visible place. The object must not have a parent yet, since addChild requires that.
void ZQPScreenScene::addSpawnedObject(ZQPObject* object, cocos2d::Node* spawner) {
    if (!object || !m_cameraNode) return;
    // Depth for an object that comes without a spawner; it also keeps its own position as it
    // stands.
    int zOrder = 1000;
    if (spawner) {
        // Goes from the spawner's space to the world and back into the camera node's. With plain
        // shifts, a spawner at world x 100, a camera node at 40 and an object at 10 give 100 - 40
        // + 10 = 70.
        const cocos2d::AffineTransform m = cocos2d::AffineTransformConcat(
            spawner->getNodeToWorldAffineTransform(),
            cocos2d::AffineTransformInvert(m_cameraNode->getNodeToWorldAffineTransform()));
        const cocos2d::AffineTransform t = cocos2d::AffineTransformConcat(object->getNodeToParentAffineTransform(), m);
        std::optional<Placement> placement = decompose(t, true);
        if (!placement) {
            zqLog("[ZQPScreenScene] a spawned object's place collapses; it is not made");
            // The object has not been added to anything at this point, so it stays with the
            // caller.
            return;
        }
        place(object, *placement);
        zOrder = object->getLocalZOrder();
        // Leaving a nested spawner loses its parent's depth, so that is added back: an object at 3
        // under a parent at 20 goes in at 23. Only one level up is counted.
        if (spawner->getParent() && spawner->getParent() != m_cameraNode) zOrder += spawner->getParent()->getLocalZOrder();
    }
    m_cameraNode->addChild(object, zOrder);
    object->setGameFieldLayer(m_cameraNode);
    // Made last, once the object is placed and in the field. An object that is not an asset gets
    // no body here.
    if (auto* asset = dynamic_cast<ZQPObjectAsset*>(object)) asset->createBody(m_world, true);
}

// Starts a powerup that was never placed in the field, through a model made just for it. It needs
// the input controller and the camera node to exist.
void ZQPScreenScene::activatePowerup(const std::shared_ptr<ZQModelAssetPowerup>& powerup, bool inFront) {
    if (!powerup) return;
    auto model = ZQModelObjectAssetPowerup::create("");
    model->setAsset(powerup);
    ZQPObjectAssetPowerup* object = ZQPObjectAssetPowerup::create(model);
    if (!object) return;
    object->setPosition(m_inputController->focusPoint());
    // One step from the first character's depth: with the character at 10, the powerup goes in at
    // 11 in front or at 9 behind.
    m_cameraNode->addChild(object, m_inputController->firstCharacterZOrder() + (inFront ? 1 : -1));
    object->setGameFieldLayer(m_cameraNode);
    // The first character is reported as touching the powerup before it turns active. Without
    // characters it is activated with no contact.
    if (!m_inputController->characters().empty())
        object->beginContact(m_inputController->characters().front(), nullptr, true);
    object->setState(kZQPObjectStateActive);
    object->createBody(m_world, true);
    object->update(0.0f);
}

// Looks through the camera node's direct children and returns the first match, or null. A powerup
// can pass itself as excluded to look for another of its type.
ZQPObjectAssetPowerup* ZQPScreenScene::findActivePowerup(const std::string& typeName,
                                                         const ZQPObjectAssetPowerup* excluded) const {
    for (cocos2d::Node* child : m_cameraNode->getChildren()) {
        auto* powerup = dynamic_cast<ZQPObjectAssetPowerup*>(child);
        // The cast alone does not settle it: the object's kind must also say powerup.
        if (!powerup || powerup == excluded || powerup->objectKind() != kZQPObjectPowerup) continue;
        if (powerup->state() == kZQPObjectStateActive && powerup->powerupTypeName() == typeName) return powerup;
    }
    return nullptr;
}
