/*
 * Gives a placed asset its Box2D body, animation states, contact listeners, idle sound and
 * per-frame movement. In each update the base class runs first, then activation and the travel
 * limit are checked, and driveBody either moves the node after the body or, for node-driven
 * objects, the body after the node. Animation states sit in a map ordered by priority, where the
 * lowest number wins, and the current one may also replace the body's first fixture. Destruction
 * is a request that update turns into the dying state; destroyed listeners fire later, on removal.
 */
#include "game2d/ZQPObjectAsset.h"

#include <cmath>
#include <utility>

#include "common/ZQTruncateToInt.h"
#include "engine/base/Director.h"
#include "game2d/ZQ2DUtilities.h"
#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPBehaviours.h"
#include "game2d/ZQPContactListener.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectAssetCharacter.h"
#include "game2d/physics/ZQBox2DNumbers.h"
#include "schema/ZQGameFieldSettings.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelComponent.h"
#include "schema/ZQModelComponentDamage.h"
#include "schema/ZQModelObjectAsset.h"
#include "schema/ZQModelPolygon.h"
#include "game2d/ZQPSoundOwners.h"
#include "schema/ZQModelSound.h"
#include "services/ZQSound.h"

namespace {

constexpr float kDensity = 0.1f;
// Linear drive: design units per frame of 1/32 s.
constexpr float kDriveFrames = 32.0f;
constexpr float kAngularDrive = 0.03125f;
constexpr float kIdleSoundMargin = 300.0f;
constexpr float kCharacterInvincibleDamage = 99.0f;

// The signed distance from c to the point projected on the line through c along d:
// positive when the projection lies ahead of c.
float signedDistanceAlong(const cocos2d::Vec2& c, const cocos2d::Vec2& d, const cocos2d::Vec2& point) {
    const cocos2d::Vec2 a = c - d * 10000.0f, b = c + d * 10000.0f;
    const cocos2d::Vec2 projected = projectPointOnLine(a.x, a.y, b.x, b.y, point.x, point.y);
    const float distance = c.distance(projected);
    // The sign comes from comparing directions, with a little tolerance for rounding. With c (0,
    // 0) and d (1, 0), the point (30, 40) projects to (30, 0) and gives 30, while (-30, 40) gives
    // -30.
    return (projected - c).getNormalized().fuzzyEquals(d.getNormalized(), 0.05f) ? distance : -distance;
}

// `v` turned by `radians` about the origin, as Vec2::rotateByAngle turns it. Most driven
// objects never turn: the cosine and sine of a zero angle are 1 and the angle itself (with
// its sign), so the very same products come out without calling them.
cocos2d::Vec2 turnedBy(const cocos2d::Vec2& v, float radians) {
    if (radians != 0.0f) return v.rotateByAngle(cocos2d::Vec2::ZERO, radians);
    const float c = 1.0f, s = radians;
    const cocos2d::Vec2 r(v.x - 0.0f, v.y - 0.0f);
    return cocos2d::Vec2(0.0f + r.x * c - r.y * s, 0.0f + r.x * s + r.y * c);
}

bool isCharacterInvincible(const ZQPObject* object) {
    auto* character = dynamic_cast<const ZQPObjectAssetCharacter*>(object);
    return character && character->isInvincible();
}

// Box2D never lets two fixtures with the same negative group index collide, so characters pass
// through one another, whatever their category and mask bits say.
void applyCharacterFilter(b2FixtureDef& definition) {
    definition.isSensor = false;
    definition.filter.categoryBits = ZQPContactListener::kCharacterCategory;
    definition.filter.maskBits = ZQPContactListener::kSolidCategory;
    definition.filter.groupIndex = -1;
}

}  // namespace

ZQPObjectAsset::ZQPObjectAsset(const std::shared_ptr<ZQModelObjectAsset>& model)
    : ZQPObject(model), m_currentState(m_animationStates.end()), m_settings(ZQGameFieldSettings::getInstance()) {
    setFamily(kZQPFamilyAsset);
    if (!model) return;
    setPosition(model->positionAt(0.0f, 0));
    setRotation(model->rotationAt(0.0f, 0));
    const cocos2d::Vec2 scale = model->scaleAt(0.0f, 0);
    setScale(scale.x, scale.y);
    if (auto sound = model->idleSound()) m_idleSound = new ZQSound(sound, kZQFieldSoundOwner);
    const ZQPBehaviourHooks& hooks = ZQPBehaviourHooks::get();
    // The hook receives this object while its constructor still runs, so overrides in derived
    // classes are not in effect yet. A null result means no behaviour for that component and is
    // skipped.
    if (auto asset = model->asset(); asset && hooks.create)
        for (const auto& component : asset->childrenOfType<ZQModelComponent>())
            if (ZQComponent* behaviour = hooks.create(component, this)) addBehaviour(behaviour);
}

ZQPObjectAsset::~ZQPObjectAsset() {
    // The base version is named so that the behaviours, which the base destructor destroys later,
    // hear of the removal without this class's own steps, which follow here in their own order.
    ZQPObject::setState(kZQPObjectStateRemoved);
    if (m_idleSound) m_idleSound->stop();
    // Fires before the body goes, so callbacks still find it. After an earlier removal the list is
    // already empty and nothing is called twice.
    fireDestroyedListeners();
    destroyBody();
    delete m_idleSound;
    m_idleSound = nullptr;
    m_animationStates.clear();
    m_currentState = m_animationStates.end();
    m_currentAnimation = nullptr;
    m_shownAnimations.clear();
    // From here on the object is an asset no more, as its dynamic type says.
    setFamily(kZQPFamilyObject);
}

std::shared_ptr<ZQModelObjectAsset> ZQPObjectAsset::assetModel() const {
    return std::static_pointer_cast<ZQModelObjectAsset>(model());
}

int ZQPObjectAsset::zDepth() const {
    if (m_hasZDepthOverride) return m_zDepthOverride;
    return model() ? model()->zDepth() : 0;
}

void ZQPObjectAsset::destroyBody() {
    if (b2Body* body = physicsBody()) {
        // Contacts that end with the body must not reach an object that is going.
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
            fixture->GetUserData().pointer = 0;
        if (m_world) m_world->DestroyBody(body);
        setBody(nullptr);
    }
}

// ---- body ----

void ZQPObjectAsset::worldEnding(b2World* world) {
    m_world = nullptr;
    ZQPObject::worldEnding(world);
}

void ZQPObjectAsset::createBody(b2World* world, bool allowSkip) {
    m_world = world;
    useWorld(world);
    if (!world || getScaleX() == 0.0f || getScaleY() == 0.0f) return;
    // If the caller allows it, no body is made for a collision type 0 object with no destroy mode,
    // movement, turning or spawning: it would be a motionless sensor.
    if (allowSkip && m_collisionType == 0 && m_destroyMode == kDestroyNo && m_movement.length() == 0.0f &&
        m_angularSpeed == 0.0f && m_linearDrive && !isSpawner())
        return;
    std::shared_ptr<ZQModelPolygon> shape = model() ? model()->collisionShape() : nullptr;
    if (!shape || shape->isEmpty()) return;
    const std::string name = modelName();
    b2FixtureDef fixture = zqb2::fixtureDefFor(*shape, getScaleX(), getScaleY(), name);
    if (!fixture.shape) return;

    const cocos2d::AffineTransform transform = getNodeToParentAffineTransform();
    b2BodyDef definition;
    // A static body ignores velocities in Box2D, so an object that is to travel needs its body
    // type changed after this.
    definition.type = b2_staticBody;
    definition.position.Set(transform.tx * zqb2::kMetresPerUnit, transform.ty * zqb2::kMetresPerUnit);
    // Nodes turn clockwise in degrees, Box2D counter-clockwise in radians: a rotation of 90
    // becomes about -1.571. driveBody turns it back with the same sign change.
    definition.angle = -getRotation() * zqb2::kRadiansPerDegree;
    definition.allowSleep = true;
    definition.awake = true;
    definition.enabled = true;
    definition.gravityScale = 1.0f;
    zqb2::setBodyOwner(definition, this);

    fixture.density = kDensity;
    fixture.friction = m_settings->values().friction;
    fixture.restitution = m_settings->values().restitution;
    zqb2::setFixtureObject(fixture, this);
    if (m_collisionType == 0) fixture.isSensor = true;

    b2Body* body = zqb2::createBody(world, definition, name);
    if (body && !zqb2::createFixture(body, fixture, name)) {
        world->DestroyBody(body);
        body = nullptr;
    }
    // Box2D clones the shape into the fixture, so this one is freed whether or not the creation
    // worked.
    delete fixture.shape;
    if (!body) return;
    body->SetSleepingAllowed(false);
    setBody(body);
}

// Swaps the shape while keeping the body and its place. With asCreated the fixture gets the
// density, friction, restitution and sensor flag that createBody gives; without it the values of
// fixtureDefFor stay. Box2D puts new fixtures at the head of its list, so the replacement is the
// first one afterwards.
void ZQPObjectAsset::replaceFirstFixture(const std::shared_ptr<ZQModelPolygon>& shape, bool asCreated) {
    b2Body* body = physicsBody();
    if (!body || !shape) return;
    const std::string name = modelName();
    b2FixtureDef fixture = zqb2::fixtureDefFor(*shape, getScaleX(), getScaleY(), name);
    if (!fixture.shape) return;
    zqb2::setFixtureObject(fixture, this);
    if (asCreated) {
        fixture.density = kDensity;
        fixture.friction = m_settings->values().friction;
        fixture.restitution = m_settings->values().restitution;
        if (m_collisionType == 0) fixture.isSensor = true;
    }
    // Comes after the sensor flag because it clears it: a character's fixture is solid even with
    // collision type 0.
    if (objectKind() & kZQPObjectCharacter) applyCharacterFilter(fixture);
    // The old fixture stays unless Box2D can take the new one.
    if (!zqb2::refusal(fixture)) {
        if (b2Fixture* first = body->GetFixtureList()) body->DestroyFixture(first);
        zqb2::createFixture(body, fixture, name);
    }
    delete fixture.shape;
    fixturesChanged();
}

// ---- states ----

void ZQPObjectAsset::setState(int state) {
    ZQPObject::setState(state);
    if (state != kZQPObjectStateNormal && m_idleSound) m_idleSound->stop();
    if (state == kZQPObjectStateDying) {
        for (cocos2d::Node* child : std::vector<cocos2d::Node*>(getChildren()))
            if (auto* object = dynamic_cast<ZQPObject*>(child)) object->setState(kZQPObjectStateDying);
    } else if (state == kZQPObjectStateRemoved) {
        fireDestroyedListeners();
    }
}

void ZQPObjectAsset::fireDestroyedListeners() {
    std::vector<Listener> listeners;
    // Swapping the list out first means a destroyed listener is called once at most, even though
    // both removal and the destructor come here. Contact listeners are dropped with it.
    listeners.swap(m_listeners);
    for (const Listener& listener : listeners)
        if (listener.kind == kDestroyedListener && listener.target && listener.callback) listener.callback(this, nullptr);
}

void ZQPObjectAsset::setVisible(bool visible) {
    ZQPObject::setVisible(visible);
    if (ZQPAnimationObject* animation = currentStateAnimation(); animation && animation->isVisible() != visible)
        animation->setVisible(visible);
}

ZQPAnimationObject* ZQPObjectAsset::currentStateAnimation() const {
    return m_currentAnimation;
}

std::shared_ptr<ZQModelPolygon> ZQPObjectAsset::currentStateShape() const {
    return m_currentState != m_animationStates.end() ? m_currentState->second.shape : nullptr;
}

// Makes a state's animation and shape the ones in force. A state without a shape leaves the
// present fixture in place, and an animation at the rotation mapper's priority is not started
// here.
void ZQPObjectAsset::makeCurrent(StateMap::iterator state) {
    m_currentState = state;
    m_currentAnimation = state->second.animation;
    if (state->first != kRotationMapperPriority && state->second.animation) state->second.animation->play();
    if (physicsBody() && state->second.shape) replaceFirstFixture(state->second.shape, false);
}

void ZQPObjectAsset::addAnimationState(int priority, ZQPAnimationObject* animation,
                                       const std::shared_ptr<ZQModelPolygon>& shape) {
    if (!animation && !shape) return;
    if (animation) {
        // Held through the move, because leaving the old parent could release the last reference.
        animation->retain();
        animation->removeFromParentAndCleanup(false);
        addChild(animation);
        animation->release();
    }
    // Equal keys keep their order of insertion, so the newest state of a priority is the last in
    // its range; removeAnimationState counts on that.
    const auto inserted = m_animationStates.insert({priority, AnimationState{animation, shape}});
    // A lower number is more urgent, and a tie goes to the newcomer: over a current priority of 3,
    // a new 3 or 1 takes over, while a 5 waits hidden.
    if (m_currentState == m_animationStates.end() || m_currentState->first >= priority) {
        if (ZQPAnimationObject* old = currentStateAnimation()) old->setVisible(false);
        makeCurrent(inserted);
    } else if (animation) {
        animation->setVisible(false);
    }
    setVisible(isVisible());
}

void ZQPObjectAsset::removeAnimationState(int priority, ZQPAnimationObject* animation,
                                          const std::shared_ptr<ZQModelPolygon>& shape) {
    if (!animation && !shape) return;
    auto [first, last] = m_animationStates.equal_range(priority);
    auto found = last;
    for (auto it = first; it != last; ++it)
        if (it->second.animation == animation && it->second.shape == shape) {
            found = it;
            break;
        }
    if (found == last) return;
    if (animation && animation->getParent() == this) animation->removeFromParentAndCleanup(true);
    // Asked before the erase, which makes the found iterator invalid, and m_currentState with it
    // if they are the same.
    const bool wasCurrent = found == m_currentState;
    m_animationStates.erase(found);
    if (wasCurrent) {
        m_currentState = m_animationStates.end();
        m_currentAnimation = nullptr;
        // The newest state of the most urgent priority left takes over; every priority in
        // use can show again once the state above it ends.
        for (int p = kLowestStatePriority; p <= kHighestStatePriority && m_currentState == m_animationStates.end(); ++p) {
            auto [from, to] = m_animationStates.equal_range(p);
            if (from != to) makeCurrent(std::prev(to));
        }
        if (m_animationStates.empty() && physicsBody() && model()) replaceFirstFixture(model()->collisionShape(), true);
    }
    setVisible(isVisible());
}

void ZQPObjectAsset::showAnimation(ZQPAnimationObject* animation) {
    if (!animation || m_shownAnimations.count(animation)) return;
    animation->retain();
    animation->removeFromParentAndCleanup(false);
    addChild(animation);
    animation->release();
    animation->play();
    animation->setVisible(true);
    m_shownAnimations.insert(animation);
}

void ZQPObjectAsset::hideAnimation(ZQPAnimationObject* animation) {
    if (!m_shownAnimations.count(animation)) return;
    if (animation->getParent() == this) animation->removeFromParentAndCleanup(true);
    m_shownAnimations.erase(animation);
}

// ---- contacts and listeners ----

void ZQPObjectAsset::beginContact(ZQPObject* other, b2Contact*, bool) {
    // A copy: a callback may add or remove listeners.
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& listener : listeners)
        if (listener.kind == kContactListener && listener.target && listener.callback) listener.callback(this, other);
}

int ZQPObjectAsset::addEventListener(int kind, ZQPObject* target, ListenerCallback callback) {
    m_listeners.push_back(Listener{kind, target, std::move(callback)});
    return static_cast<int>(m_listeners.size());
}

void ZQPObjectAsset::removeEventListener(ZQPObject* target) {
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it)
        if (it->target == target) {
            m_listeners.erase(it);
            return;
        }
}

// Keeps the speed and expects a direction of unit length: a movement of (3, 4) turned to (1, 0)
// becomes (5, 0).
void ZQPObjectAsset::setMoveDirection(const cocos2d::Vec2& direction) { m_movement = direction * m_movement.length(); }

void ZQPObjectAsset::setSpawnTriggered(bool pressed) {
    m_spawnTriggered = pressed;
    if (m_resetCooldownOnTrigger) m_spawnCooldown = 0.0f;
}

// Decides by destroy modes whether the attacker harms the other object, then passes the damage on.
// Spawners take no part on either side, and a dying attacker does no harm.
void ZQPObjectAsset::applyCollisionDamage(ZQPObjectAsset* attacker, ZQPObject* other) {
    if (!attacker || !other || attacker->isSpawner() || other->isSpawner() ||
        attacker->state() == kZQPObjectStateDying)
        return;
    std::shared_ptr<ZQModelAsset> asset = attacker->assetModel() ? attacker->assetModel()->asset() : nullptr;
    if (!asset) return;
    // An asset without a damage component deals 1 with no delay, except a character, which deals
    // 99 while invincible and otherwise nothing.
    float amount = 1.0f, delay = 0.0f;
    if (auto damage = asset->firstChildOfType<ZQModelComponentDamage>()) {
        amount = static_cast<float>(damage->damage());
        delay = damage->damageDelay();
    } else if (asset->classId() == ZQModelAssetCharacter::staticClassId()) {
        amount = isCharacterInvincible(attacker) ? kCharacterInvincibleDamage : 0.0f;
    }
    if (amount <= 0.0f || ((other->objectKind() & kZQPObjectCharacter) && isCharacterInvincible(other))) return;

    auto* otherAsset = dynamic_cast<ZQPObjectAsset*>(other);
    const bool otherIsCharacter = other->objectKind() & kZQPObjectCharacter;
    const bool otherIsUnit = other->objectKind() & kZQPObjectUnit;
    const int otherMode = otherAsset ? otherAsset->destroyMode() : kDestroyNo;
    const bool attackerAlive = attacker->state() != kZQPObjectStateDying;
    bool damaged = false;
    // In kDestroyCollision mode the attacker harms characters, and units only if theirs is
    // kDestroyEnemyCollision; in that mode it harms only units in kDestroyCollision.
    // kDestroyAllCollision harms both kinds whatever their mode, and other modes harm nothing.
    switch (attacker->destroyMode()) {
        case kDestroyCollision:
            damaged = attackerAlive && (otherIsCharacter || (otherIsUnit && otherMode == kDestroyEnemyCollision));
            break;
        case kDestroyEnemyCollision:
            damaged = otherIsUnit && otherMode == kDestroyCollision;
            break;
        case kDestroyAllCollision:
            damaged = attackerAlive && (otherIsUnit || otherIsCharacter);
            break;
        default:
            break;
    }
    if (!damaged) return;
    const ZQPBehaviourHooks& hooks = ZQPBehaviourHooks::get();
    if (ZQComponent* health = other->healthBehaviour(); health && hooks.damage) {
        hooks.damage(health, zqTruncateToInt(amount), delay);
    } else if (otherAsset) {
        // Without a health behaviour, one harmful touch is enough, whatever the amount.
        otherAsset->requestDestroy();
    }
}

// ---- positions and distances ----

cocos2d::Vec2 ZQPObjectAsset::nestedLayerPosition() const {
    return gameFieldLayer()->convertToNodeSpace(getParent()->convertToWorldSpace(getPosition()));
}

float ZQPObjectAsset::distanceAheadOfCharacters() const {
    return signedDistanceAlong(ZQPInputController::getInstance()->focusPoint(), m_settings->gameplayDirection(),
                               layerPosition());
}

float ZQPObjectAsset::distanceFromScreenCentre() const {
    cocos2d::Node* layer = gameFieldLayer();
    if (!layer) return 0.0f;
    const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
    // The window's centre in layer space: with a window of 800 by 600 and the layer at (-300, 0)
    // it is (700, 300).
    const cocos2d::Vec2 centre(window.width / 2.0f - layer->getPositionX(), window.height / 2.0f - layer->getPositionY());
    return signedDistanceAlong(centre, m_settings->gameplayDirection(), getPosition());
}

void ZQPObjectAsset::updateIdleSound(float dt) {
    if (!m_idleSound || !gameFieldLayer()) return;
    const float reach = cocos2d::Director::getInstance()->getWinSize().width * 0.5f + kIdleSoundMargin;
    const float distance = std::fabs(distanceFromScreenCentre());
    // Falls linearly with distance: a window 1000 wide gives a reach of 800, so 200 away plays at
    // 0.75.
    float volume = distance > reach ? 0.0f : 1.0f - distance / reach;
    // Once no character lives, distance no longer counts and the sound fades by 1 per second from
    // its current volume.
    if (!ZQPInputController::getInstance()->anyCharacterAlive())
        volume = std::max(0.0f, m_idleSound->getVolume() - dt);
    const int soundState = m_idleSound->getState();
    if (soundState != ZQSound::kStopped && volume == 0.0f) {
        m_idleSound->stop();
    } else if (soundState != ZQSound::kPlaying && volume > 0.0f && state() == kZQPObjectStateNormal) {
        m_idleSound->play(true, false);
    }
    if (m_idleSound->getState() == ZQSound::kPlaying) m_idleSound->setVolume(volume);
}

// ---- the frame ----

void ZQPObjectAsset::update(float dt) {
    ZQPObject::update(dt);
    if (m_idleSound) updateIdleSound(dt);
    b2Body* body = physicsBody();
    if (!body) return;
    // With an activation distance of 300, an object 250 ahead of the focus point wakes; once
    // active it is not tested again.
    if (!isActivated() && activationDistance() > distanceAheadOfCharacters()) activate();
    if (!m_stopped && m_travelMode == 1 && m_travelled > travelLimit()) m_stopped = true;
    if (m_stopped && body->GetType() != b2_staticBody) {
        zqb2::setLinearVelocity(body, b2Vec2(0.0f, 0.0f));
        zqb2::setAngularVelocity(body, 0.0f);
    }
    driveBody(dt);
    // The scale acts on every update. Driven bodies get a fresh velocity first, but on others it
    // builds up: 0.9 leaves 0.81 of the speed after two updates, if nothing else changes it.
    const b2Vec2 velocity = body->GetLinearVelocity();
    zqb2::setLinearVelocity(body, m_settings->values().velocityScale * velocity);
    if (m_destroyRequested) {
        // Cleared first, so a request made during the state change is kept for the next update.
        m_destroyRequested = false;
        setState(kZQPObjectStateDying);
    }
}

void ZQPObjectAsset::driveBody(float dt) {
    b2Body* body = physicsBody();
    if (m_nodeDriven) {
        cocos2d::Node* layer = gameFieldLayer();
        if (!layer) return;
        const cocos2d::AffineTransform t = cocos2d::AffineTransformConcat(
            getNodeToWorldAffineTransform(), cocos2d::AffineTransformInvert(layer->getNodeToWorldAffineTransform()));
        // A node turned 90 clockwise has a at 0 and b at -1, which gives about -1.571, the same
        // angle createBody would set.
        zqb2::setTransform(body, b2Vec2(t.tx * zqb2::kMetresPerUnit, t.ty * zqb2::kMetresPerUnit), -std::atan2(-t.b, t.a));
        return;
    }
    if (m_linearDrive && isActivated() && !m_stopped && isMovementEnabled()) {
        // The movement is given in the object's own axes: (2, 0) on an object turned 90 clockwise
        // heads along (0, -2).
        const cocos2d::Vec2 v = turnedBy(m_movement, -getRotation() * zqb2::kRadiansPerDegree);
        // Counted in design units: a movement of length 2 adds 32 over half a second.
        m_travelled += v.length() * dt * kDriveFrames;
        zqb2::setLinearVelocity(body, b2Vec2(v.x * zqb2::kMetresPerUnit * kDriveFrames, v.y * zqb2::kMetresPerUnit * kDriveFrames));
        zqb2::setAngularVelocity(body, m_angularSpeed * kAngularDrive);
    } else {
        // Bodies moved by other means count what their velocity covers, brought from metres to
        // design units.
        m_travelled += body->GetLinearVelocity().Length() / zqb2::kMetresPerUnit * dt;
    }
    // The velocity set above only works at the next physics step, so the node takes the place the
    // last step left.
    const b2Vec2 position = body->GetPosition();
    // Most bodies rest: the node leaves a place and turn it holds already as they are.
    setPosition(position.x * zqb2::kUnitsPerMetre, position.y * zqb2::kUnitsPerMetre);
    // An asset keeps Node's own turn: an angle it holds already is not set again.
    const float degrees = -(body->GetAngle() * zqb2::kDegreesPerRadian);
    if (!holdsRotationAngle(degrees)) setRotation(degrees);
}
