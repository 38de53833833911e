/*
 * Runs a unit from its idle animation through dying to removed, and ties its physics body,
 * spawning and contacts to those states. Changes to the body that may be asked for during a
 * physics step, such as waking, are kept as flags or pending values and carried out in update(). A
 * spawner stays hidden and static while update() calls spawn() for it once it is triggered and
 * activated. For one-way shapes beginContact() decides whether the other object passes and stores
 * its model id, preSolve() switches the contact off at each step, and endContact() drops the id
 * again.
 */
#include "game2d/ZQPObjectAssetUnit.h"

#include <algorithm>
#include <cmath>

#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPGameField.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectAssetCharacter.h"
#include "game2d/physics/ZQBox2DNumbers.h"
#include "platform/ZQRandom.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelPolygon.h"
#include "game2d/ZQPSoundOwners.h"
#include "schema/ZQModelSound.h"
#include "services/ZQSound.h"

namespace {

constexpr float kNeverByDistance = -3000.0f;
constexpr float kDefaultActivation = 3000.0f;
// The single-precision epsilon: vector parts up to this size count as zero.
constexpr float kTiny = 1.1920929e-7f;
// Slightly below a real quarter turn, so a contact exactly at right angles to the one-way vector
// falls outside the limit and lets the object pass.
constexpr float kQuarterTurnUnit = 1.570796f;
constexpr float kHalfTurn = 3.14159265f;

// A uniform draw in [-1, 1] from the game's 15-bit generator.
float uniformSpread() { return static_cast<float>(zqRand()) / static_cast<float>(kZQRandMax) * 2.0f - 1.0f; }

// An unknown operation returns the current value, so "kNone" leaves an axis alone. With a current
// value of 10 and a value of 3, "kAdd" gives 13, "kMultiply" 30 and "kReplace" 3.
float applyOperation(float current, const std::string& operation, float value) {
    if (operation == "kAdd") return value + current;
    if (operation == "kMultiply") return value * current;
    if (operation == "kReplace") return value;
    return current;
}

struct OptionRow {
    const char* text;
    int value;
};
constexpr OptionRow kObjectTypes[] = {{"kPlatformObjectType", 1}, {"kEnemyObjectType", 2}, {"kDecorationObjectType", 3}};
constexpr OptionRow kCollisionTypes[] = {{"kNoCollision", 0}, {"kCharacterCollision", 1}};
constexpr OptionRow kDestroyTypes[] = {{"kDestroyNo", 0},
                                       {"kDestroyCollision", 1},
                                       {"kDestroyEnemyCollision", 2},
                                       {"kDestroyAllCollision", 3}};
constexpr OptionRow kWakeUpModes[] = {{"kNoWakeup", 0}, {"kTimeBasedWakeup", 1}, {"kCollisionBasedWakeup", 2}};

template <size_t N>
int optionValue(const OptionRow (&rows)[N], const std::string& text, int fallback) {
    for (const OptionRow& row : rows)
        if (text == row.text) return row.value;
    return fallback;
}

// Tells an unknown text from one whose value equals the fallback: optionValue() alone gives 0 both
// for "kNoWakeup" and for a text that is not in the table.
template <size_t N>
bool isOption(const OptionRow (&rows)[N], const std::string& text) {
    return std::any_of(std::begin(rows), std::end(rows), [&text](const OptionRow& row) { return text == row.text; });
}

}  // namespace

ZQPObjectAssetUnit* ZQPObjectAssetUnit::create(const std::shared_ptr<ZQModelObjectAssetUnit>& model) {
    if (!model) return nullptr;
    auto* unit = new ZQPObjectAssetUnit(model);
    unit->autorelease();
    return unit;
}

ZQPObjectAssetUnit::ZQPObjectAssetUnit(const std::shared_ptr<ZQModelObjectAssetUnit>& model) : ZQPObjectAsset(model) {
    setObjectKind(kZQPObjectUnit);
    // The types come first because drawMovement() below reads m_linearDrive; the bounds come last
    // because they need the idle animation.
    readTypes();
    const float opacity = model->opacityAt(0.0f, 0);
    if (auto idle = model->idleAnimation()) {
        m_idleAnimation = ZQPAnimationObject::create(idle);
        // Being a child is not enough to keep the animation: setState() detaches it when the unit
        // dies, and later calls still use the pointer.
        m_idleAnimation->retain();
        m_idleAnimation->setAlpha(opacity);
        addChild(m_idleAnimation, zDepth());
    }
    if (auto defeated = model->defeatedAnimation()) {
        m_deathAnimation = ZQPAnimationObject::create(defeated);
        // This animation stays without a parent until the unit dies, so this reference is what
        // keeps it alive. Its z order is stored now and read back when it is added.
        m_deathAnimation->retain();
        m_deathAnimation->setAlpha(opacity);
        m_deathAnimation->setLocalZOrder(zDepth());
        m_deathAnimation->onFinished = [this] {
            // The state is checked because the unit may already have been removed while the
            // animation was playing.
            if (state() == kZQPObjectStateDying) setState(kZQPObjectStateRemoved);
        };
    }
    if (auto sound = model->wakeUpSound()) m_wakeUpSound = new ZQSound(sound, kZQFieldSoundOwner);
    drawMovement();
    computeLocalBounds();
}

ZQPObjectAssetUnit::~ZQPObjectAssetUnit() {
    // The controller was given a raw pointer to this spawner, so it must be taken back before the
    // object goes. hasInstance() keeps the destructor from asking for a controller that is already
    // gone.
    if (isSpawner() && ZQPInputController::hasInstance()) ZQPInputController::getInstance()->removeSpawner(this);
    if (m_idleAnimation) m_idleAnimation->release();
    if (m_deathAnimation) {
        // The callback captures this. Someone else may still hold the animation after the release,
        // so the link is cut first.
        m_deathAnimation->onFinished = nullptr;
        m_deathAnimation->release();
    }
    delete m_wakeUpSound;
}

std::shared_ptr<ZQModelObjectAssetUnit> ZQPObjectAssetUnit::unitModel() const {
    return std::static_pointer_cast<ZQModelObjectAssetUnit>(model());
}

// Turns the model's texts into the numbers the rest of the class tests. An unknown object type
// becomes 0, which is none of the table's values, and an unknown collision or destroy type becomes
// the harmless "no" choice.
void ZQPObjectAssetUnit::readTypes() {
    auto model = unitModel();
    m_objectType = optionValue(kObjectTypes, model->objectType(), 0);
    m_collisionType = optionValue(kCollisionTypes, model->collisionType(), 0);
    m_destroyMode = optionValue(kDestroyTypes, model->destroyType(), kDestroyNo);
    m_linearDrive = model->movementType() == "kMovementLinear";
    const std::string wakeUp = model->wakeUpMode();
    if (isOption(kWakeUpModes, wakeUp)) {
        m_wakeUpMode = optionValue(kWakeUpModes, wakeUp, kNoWakeup);
    } else {
        // An unknown wake-up makes an inert decoration.
        m_destroyMode = kDestroyNo;
        m_collisionType = 0;
        m_objectType = kDecorationObject;
        m_linearDrive = false;
        m_wakeUpMode = kNoWakeup;
    }
    m_travelMode = model->sleepMode() == "kDistanceBasedSleep" ? 1 : 0;
}

void ZQPObjectAssetUnit::drawMovement() {
    auto model = unitModel();
    const cocos2d::Vec2 velocity = model->linearVelocity(), variance = model->linearVelocityVariance();
    // Physics-driven units get their spin in wake() instead.
    if (m_linearDrive) m_angularSpeed = model->angularVelocity() + uniformSpread() * model->angularVelocityVariance();
    else m_angularSpeed = 0.0f;
    // Separate statements fix the order of the two draws: the first goes to y and the second to x.
    // A velocity of 100 with a variance of 20 ends up between 80 and 120.
    const float u1 = uniformSpread();
    const float u2 = uniformSpread();
    m_movement = velocity + cocos2d::Vec2(u2 * variance.x, u1 * variance.y);
}

// The box is centred on the unit and takes no account of rotation. The absolute scale keeps a
// mirrored unit's size positive: a width of 200 at scale -0.5 gives 100, starting at -50. Without
// an idle animation the box is empty.
void ZQPObjectAssetUnit::computeLocalBounds() {
    const cocos2d::Size size = m_idleAnimation ? m_idleAnimation->getContentSize() : cocos2d::Size();
    const float w = size.width * std::fabs(getScaleX()), h = size.height * std::fabs(getScaleY());
    m_localBounds = cocos2d::Rect(-w / 2.0f, -h / 2.0f, w, h);
}

cocos2d::Rect ZQPObjectAssetUnit::boundingRect() const {
    const cocos2d::Vec2 position = layerPosition();
    return cocos2d::Rect(m_localBounds.origin + position, m_localBounds.size);
}

// Despite its name, the time-based mode is the one that takes its distance from the model. The
// collision mode returns a negative distance because beginContact() does the waking there.
float ZQPObjectAssetUnit::activationDistance() const {
    if (state() == kZQPObjectStateRemoved) return kDefaultActivation;
    if (m_wakeUpMode == kTimeBasedWakeup) return unitModel()->wakeupDistance();
    if (m_wakeUpMode == kCollisionBasedWakeup) return kNeverByDistance;
    return kDefaultActivation;
}

float ZQPObjectAssetUnit::travelLimit() const { return m_travelMode == 1 ? unitModel()->sleepDistance() : 0.0f; }

void ZQPObjectAssetUnit::setAlpha(float alpha) {
    ZQPObjectAsset::setAlpha(alpha);
    // Both animations are kept in step, so the death animation already has the right opacity when
    // it appears. A model opacity of 0.5 and an alpha of 0.5 give 0.25.
    const float opacity = model()->opacityAt(0.0f, 0) * alpha;
    if (m_idleAnimation) m_idleAnimation->setAlpha(opacity);
    if (m_deathAnimation) m_deathAnimation->setAlpha(opacity);
}

void ZQPObjectAssetUnit::setObjectKind(int kind) {
    ZQPObjectAsset::setObjectKind(kind);
    // A spawned copy must not spawn in turn through the parts of its idle animation. During
    // construction this returns early, since the animation does not exist yet.
    if (!(kind & kZQPObjectSpawned) || !m_idleAnimation) return;
    for (int i = 0; i < m_idleAnimation->frameCount(); ++i)
        if (auto* part = dynamic_cast<ZQPObject*>(m_idleAnimation->partAt(i))) part->setSpawner(false);
}

void ZQPObjectAssetUnit::createBody(b2World* world, bool allowSkip) {
    // A unit without an idle animation gets no body, and activate() then does nothing for it.
    if (!m_idleAnimation) return;
    ZQPObjectAsset::createBody(world, allowSkip);
    // A sensor reports touches but pushes nothing, so the hidden spawner does not get in the way
    // of its own copies.
    if (isSpawner() && physicsBody() && physicsBody()->GetFixtureList()) physicsBody()->GetFixtureList()->SetSensor(true);
}

// ---- spawning and waking ----

void ZQPObjectAssetUnit::setSpawner(bool spawner) {
    ZQPObjectAsset::setSpawner(spawner);
    ZQPInputController* input = ZQPInputController::getInstance();
    // Copies made by spawn() also take this branch: they share the spawner's model and have to
    // become visible, ordinary units.
    if (!spawner) {
        input->removeSpawner(this);
        if (m_idleAnimation) m_idleAnimation->setVisible(true);
        if (m_deathAnimation) m_deathAnimation->setVisible(false);
        return;
    }
    if (m_idleAnimation) m_idleAnimation->setVisible(false);
    if (m_deathAnimation) m_deathAnimation->setVisible(false);
    // Permanent spawning is triggered here at once, while the other actions register with the
    // input controller and wait for the shoot or jump action. An unknown action does neither.
    const std::string action = unitModel()->spawnAction();
    if (action == "kPermanentSpawning") {
        setSpawnTriggered(true);
    } else if (action == "kShootingSpawning") {
        m_resetCooldownOnTrigger = true;
        input->addSpawner(this, ZQPInputController::kActionShoot);
    } else if (action == "kJumpingSpawning") {
        input->addSpawner(this, ZQPInputController::kActionJump);
    } else if (action == "kNonResetShootingSpawning") {
        m_resetCooldownOnTrigger = false;
        input->addSpawner(this, ZQPInputController::kActionShoot);
    }
}

void ZQPObjectAssetUnit::activate() {
    // Waking happens once, and a unit without a body is refused before it is marked as activated,
    // so a later call can still succeed.
    if (state() == kZQPObjectStateRemoved || isActivated() || !physicsBody()) return;
    ZQPObjectAsset::activate();
    if (m_wakeUpMode != kNoWakeup && m_wakeUpSound) m_wakeUpSound->play(false, false);
    // The body's type is not changed here because this call can come from beginContact(), and
    // Box2D does not allow that change during a step. A spawner is activated too, as update()
    // requires, but its body stays static.
    const std::string movement = unitModel()->movementType();
    if ((movement == "kMovementPhysics" || movement == "kMovementLinear") &&
        physicsBody()->GetType() == b2_staticBody && !isSpawner())
        m_wakePending = true;
}

void ZQPObjectAssetUnit::wake() {
    m_wakePending = false;
    b2Body* body = physicsBody();
    if (!body) return;
    if (m_linearDrive) {
        // Kinematic bodies do not collide with static or other kinematic ones in Box2D. A unit
        // that enemies or everything can destroy therefore becomes dynamic, with bullet mode to
        // stop it from tunnelling through thin bodies at speed.
        const bool bullet = m_destroyMode == kDestroyEnemyCollision || m_destroyMode == kDestroyAllCollision;
        body->SetType(bullet ? b2_dynamicBody : b2_kinematicBody);
        body->SetBullet(bullet);
        // Without these two settings a dynamic body would be turned by impacts and pulled down by
        // gravity, off its straight course.
        body->SetFixedRotation(true);
        zqb2::setGravityScale(body, 0.0f);
        return;
    }
    body->SetType(b2_dynamicBody);
    auto model = unitModel();
    const cocos2d::Vec2 variance = model->linearVelocityVariance();
    const float u1 = uniformSpread();
    const float u2 = uniformSpread();
    // m_movement already holds one random draw and a second is added here, so 100 with a variance
    // of 20 can land between 60 and 140. The push is turned from the unit's frame into the world's
    // and added to the velocity the body already has.
    const b2Vec2 push = b2Mul(body->GetTransform().q, b2Vec2(m_movement.x + u2 * variance.x, m_movement.y + u1 * variance.y));
    zqb2::setLinearVelocity(body, body->GetLinearVelocity() + push);
    zqb2::setAngularVelocity(body, model->angularVelocity() + uniformSpread() * model->angularVelocityVariance());
}

void ZQPObjectAssetUnit::spawn() {
    ZQPGameField* field = ZQPGameField::current();
    // Bodies cannot be created while the world is locked in a step, so the spawn waits; the
    // cooldown is left untouched in that case.
    if (m_spawnCooldown > 0.0f || !field || !field->world() || field->world()->IsLocked()) return;
    // Set before the copy is made, so a failed copy also has to wait out the full cooldown.
    m_spawnCooldown = unitModel()->spawnerValue();
    ZQPObjectAsset* copy = ZQPObjectAsset::createFromModel(model());
    if (!copy) return;
    // The spawned flag makes setVisible() remove the copy as soon as it is hidden.
    copy->setObjectKind(copy->objectKind() | kZQPObjectSpawned);
    copy->setSpawner(false);
    copy->setSpawnedShot(m_firesShots);
    copy->setLocalZOrder(nodeDriven() ? getLocalZOrder() : zDepth());
    // The copy leaves from the spawner itself: its model's place in the world is the
    // spawner's, which the spawner's transform already holds.
    copy->setPosition(cocos2d::Vec2::ZERO);
    field->addSpawnedObject(copy, this);
    // This comes after the field has taken the copy in, because activate() gives up on a unit that
    // has no body.
    copy->activate();
}

// ---- the frame ----

void ZQPObjectAssetUnit::update(float dt) {
    // The unit's animations are its children: the base update runs them once a frame.
    ZQPObjectAsset::update(dt);
    if (m_wakePending) wake();
    b2Body* body = physicsBody();
    // A dying unit stops blocking others while its death animation plays.
    if (state() == kZQPObjectStateDying && body && body->GetFixtureList()) body->GetFixtureList()->SetSensor(true);
    if (m_spawnTriggered && isSpawner() && isActivated()) spawn();
    // The countdown runs after the spawn, so the spawning frame counts too. A cooldown of 0.5 with
    // a dt of 0.125 reaches zero after four frames, and the next copy comes in the fifth.
    if (m_spawnCooldown > 0.0f) m_spawnCooldown -= dt;
    applyPendingOperations();
    // Most units carry no behaviour: nothing to reset.
    if (!behaviours().empty()) resetBehaviours();
}

void ZQPObjectAssetUnit::setPendingPositionXOperation(float value, const std::string& operation) {
    // A later request in the same frame replaces the earlier one: two "kAdd" calls of 5 move the
    // unit by 5, not 10.
    m_pendingX = PendingOperation{value, operation};
    m_anyPending = true;
}

void ZQPObjectAssetUnit::setPendingPositionYOperation(float value, const std::string& operation) {
    m_pendingY = PendingOperation{value, operation};
    m_anyPending = true;
}

void ZQPObjectAssetUnit::setPendingRotationOperation(float value, const std::string& operation) {
    m_pendingRotation = PendingOperation{value, operation};
    m_anyPending = true;
}

void ZQPObjectAssetUnit::applyPendingOperations() {
    // Most frames nothing was asked for: no texts to compare.
    if (!m_anyPending) return;
    m_anyPending = false;
    if (m_pendingX.operation == "kNone" && m_pendingY.operation == "kNone" && m_pendingRotation.operation == "kNone")
        return;
    const float x = applyOperation(getPositionX(), m_pendingX.operation, m_pendingX.value);
    const float y = applyOperation(getPositionY(), m_pendingY.operation, m_pendingY.value);
    const float r = applyOperation(getRotation(), m_pendingRotation.operation, m_pendingRotation.value);
    // Cleared so that an "kAdd" or "kMultiply" is not applied again when another axis is changed
    // later.
    m_pendingX = m_pendingY = m_pendingRotation = PendingOperation{};
    setPosition(x, y);
    setRotation(r);
    // The body is moved along with the node, or the two would part. The angle changes sign because
    // node rotation is clockwise and Box2D's is counterclockwise: 90 degrees becomes minus half
    // pi.
    if (b2Body* body = physicsBody())
        zqb2::setTransform(body, b2Vec2(x * zqb2::kMetresPerUnit, y * zqb2::kMetresPerUnit), -r * zqb2::kRadiansPerDegree);
}

// ---- states and visibility ----

void ZQPObjectAssetUnit::setState(int newState) {
    // The base goes first, so state() already gives the new state to the nested setState() and
    // setVisible() calls below.
    ZQPObjectAsset::setState(newState);
    if (newState == kZQPObjectStateDying) {
        if (m_idleAnimation) m_idleAnimation->removeFromParentAndCleanup(true);
        if (auto sound = unitModel()->deathSound()) ZQSound::playAutoRelease(sound, kZQFieldSoundOwner, false, false);
        if (m_deathAnimation) {
            if (!m_deathAnimation->getParent()) addChild(m_deathAnimation, m_deathAnimation->getLocalZOrder());
            m_deathAnimation->play();
        } else {
            // With no death animation there is no onFinished to end the dying state, so the unit
            // goes straight on to removed.
            setState(kZQPObjectStateRemoved);
            return;
        }
        // Applies the unchanged visibility again to bring up the death animation. For a spawned
        // copy that is hidden, this call removes it at once.
        setVisible(isVisible());
    } else if (newState == kZQPObjectStateRemoved) {
        if (isSpawner() && ZQPInputController::hasInstance()) ZQPInputController::getInstance()->removeSpawner(this);
        if (m_deathAnimation) m_deathAnimation->removeFromParentAndCleanup(true);
        if (m_wakeUpSound) m_wakeUpSound->stop();
    }
}

void ZQPObjectAssetUnit::setVisible(bool visible) {
    ZQPObjectAsset::setVisible(visible);
    // The test for the removed state ends the recursion, since setState() can lead back here.
    if ((objectKind() & kZQPObjectSpawned) && !visible && state() != kZQPObjectStateRemoved) {
        // A spawned copy that leaves the screen is done.
        setState(kZQPObjectStateRemoved);
        return;
    }
    if (visible && !currentStateAnimation()) {
        // A spawner keeps both animations hidden even when it is made visible itself.
        if (state() == kZQPObjectStateRemoved || isSpawner()) return;
        const bool dying = state() == kZQPObjectStateDying;
        if (m_idleAnimation) m_idleAnimation->setVisible(!dying);
        if (m_deathAnimation) m_deathAnimation->setVisible(dying);
        return;
    }
    if (m_idleAnimation) m_idleAnimation->setVisible(false);
    if (m_deathAnimation) m_deathAnimation->setVisible(false);
}

// ---- contacts ----

void ZQPObjectAssetUnit::setJoinedCharactersOnGround(bool onGround) {
    b2Body* body = physicsBody();
    if (!body) return;
    // Characters are found through Box2D's joint list, where edge->other is the body at the far
    // end of the joint. Bodies whose owner is not a character are passed over.
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        auto* character = dynamic_cast<ZQPObjectAssetCharacter*>(zqb2::bodyOwner(edge->other));
        if (character) character->setOnGround(onGround);
    }
}

void ZQPObjectAssetUnit::beginContact(ZQPObject* other, b2Contact* contact, bool began) {
    if (!other || !isVisible() || !other->isVisible() || other->state() == kZQPObjectStateDying ||
        other->state() == kZQPObjectStateRemoved)
        return;
    ZQPObjectAsset::beginContact(other, contact, began);
    auto* otherAsset = dynamic_cast<ZQPObjectAsset*>(other);
    // It is enough that one of the two can be destroyed by a collision.
    if (destroyMode() != kDestroyNo || (otherAsset && otherAsset->destroyMode() != kDestroyNo))
        applyCollisionDamage(this, other);
    b2Body* body = physicsBody();
    // Tested before the collision type, so a unit that collides with nothing can still be woken by
    // a character's touch. A body that is no longer static has already been set moving.
    if ((other->objectKind() & kZQPObjectCharacter) && m_wakeUpMode == kCollisionBasedWakeup && body &&
        body->GetType() == b2_staticBody)
        activate();
    if (m_collisionType == 0 || !body) return;
    b2Vec2 normal(0.0f, 0.0f);
    if (contact) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        normal = manifold.normal;
        // Box2D's normal points from fixture A to fixture B. Flipping it when this unit is B makes
        // it point from this unit to the other object in both cases.
        if (contact->GetFixtureB() && contact->GetFixtureB()->GetBody() == body) normal = -normal;
    }
    // In the body's own frame the one-way vector of a tilted platform tilts along with it.
    normal = b2MulT(body->GetTransform().q, normal);
    if (began) {
        m_lastContactSolid = blocksContact(other, cocos2d::Vec2(normal.x, normal.y));
        // One entry is added per contact, so the same id can be in the list several times. Objects
        // made from the same model share the id.
        if (!m_lastContactSolid && other->model()) m_passThroughIds.push_back(other->model()->id());
    }
    if ((other->objectKind() & kZQPObjectUnit) && (objectKind() & kZQPObjectCharacter)) setJoinedCharactersOnGround(true);
}

bool ZQPObjectAssetUnit::blocksContact(const ZQPObject* other, cocos2d::Vec2 normal) const {
    std::shared_ptr<ZQModelPolygon> own = model() ? model()->collisionShape() : nullptr;
    std::shared_ptr<ZQModelPolygon> theirs = other && other->model() ? other->model()->collisionShape() : nullptr;
    // Without a shape on both sides there is no direction to judge by, so the contact holds.
    if (!own || !theirs) return true;
    cocos2d::Vec2 oneWay = own->oneWayCollisionVector();
    if (oneWay.length() == 0.0f) return true;
    if (std::fabs(oneWay.x) <= kTiny) oneWay.x = 0.0f;
    if (std::fabs(oneWay.y) <= kTiny) oneWay.y = 0.0f;
    const float allowed = std::atan2(oneWay.y, oneWay.x);
    // With no usable normal, the direction comes from the other body's motion, reversed. An object
    // falling at (0, -5) gives (0, 1), the same as a landing from above.
    if (normal.x == 0.0f && normal.y == 0.0f) {
        b2Body* body = physicsBody();
        b2Body* otherBody = other->physicsBody();
        if (body && otherBody) {
            const b2Vec2 v = b2MulT(body->GetTransform().q, otherBody->GetLinearVelocity());
            normal = cocos2d::Vec2(v.x, v.y);
            if (normal.length() >= kTiny) normal.normalize();
            normal = -normal;
        }
    }
    // The turn from the allowed direction to the normal, taken the short way round.
    float difference = std::atan2(normal.y, normal.x) - allowed;
    while (difference > kHalfTurn) difference -= 2.0f * kHalfTurn;
    while (difference <= -kHalfTurn) difference += 2.0f * kHalfTurn;
    // For a vector of (0, 1), a landing from above has the normal (0, 1) and a difference of 0,
    // which holds. A jump from below has (0, -1) and a half turn, which passes.
    return difference > -kQuarterTurnUnit && difference < kQuarterTurnUnit;
}

void ZQPObjectAssetUnit::endContact(ZQPObject* other, b2Contact* contact) {
    // auxiliaryFlag() reports this value. The end of one contact sets it back to true even if
    // other objects are still touching.
    m_lastContactSolid = true;
    if (contact) contact->SetEnabled(true);
    if (other && other->model()) {
        auto found = std::find(m_passThroughIds.begin(), m_passThroughIds.end(), other->model()->id());
        // Removes a single entry to match the one beginContact() added, so another contact with
        // the same model keeps passing.
        if (found != m_passThroughIds.end()) m_passThroughIds.erase(found);
    }
    if (m_collisionType != 0 && other && (other->objectKind() & kZQPObjectUnit) && (objectKind() & kZQPObjectCharacter))
        setJoinedCharactersOnGround(false);
}

void ZQPObjectAssetUnit::preSolve(ZQPObject* other, b2Contact* contact, const b2Manifold*) {
    if (!contact || !other) return;
    // Called for every touching pair each step: the other's model is looked at only when
    // this unit lets some models pass.
    if (!m_passThroughIds.empty()) {
        const std::shared_ptr<ZQModelObject> otherModel = other->model();
        if (otherModel &&
            std::find(m_passThroughIds.begin(), m_passThroughIds.end(), otherModel->id()) != m_passThroughIds.end())
            contact->SetEnabled(false);
    }
    // A unit that moves with its parent would otherwise be pushed away by the parent's own body.
    if ((nodeDriven() || linearDrive()) && other == getParent()) contact->SetEnabled(false);
}
