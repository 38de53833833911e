/*
 * Takes a player character from construction through its body to its death, and picks the one
 * animation it shows. The constructor fills the shared settings and makes the animations;
 * createBody then needs the node placed in its field layer, because the bullet spawner it builds
 * last is hung on that layer first. setState is the gate for state changes: it refuses some, lets
 * the base act, then handles sounds, animations or startDeath, which may call setState again with
 * the removed state. setVisible chooses the animation from the state, m_flags and what is already
 * showing.
 */
#include "game2d/ZQPObjectAssetCharacter.h"

#include "common/ZQLog.h"
#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPContactListener.h"
#include "game2d/ZQPGameField.h"
#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectAssetUnit.h"
#include "game2d/physics/ZQBox2DNumbers.h"
#include "schema/ZQGameFieldSettings.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelComponentCharacterGameplaySettings.h"
#include "schema/ZQModelComponentDamage.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "game2d/ZQPSoundOwners.h"
#include "schema/ZQModelSound.h"
#include "services/ZQSound.h"

namespace {

constexpr float kBulletSpeed = 60.0f;
constexpr float kBulletSpawnRate = 0.25f;

// An animation without children has no frames to show and counts as missing, just like null, so
// setVisible falls back to another one.
bool hasFrames(const ZQPAnimationObject* animation) { return animation && animation->getChildrenCount() > 0; }

}  // namespace

ZQPObjectAssetCharacter* ZQPObjectAssetCharacter::create(const std::shared_ptr<ZQModelObjectAssetCharacter>& model) {
    auto* character = new ZQPObjectAssetCharacter(model);
    character->autorelease();
    return character;
}

ZQPObjectAssetCharacter::ZQPObjectAssetCharacter(const std::shared_ptr<ZQModelObjectAssetCharacter>& model)
    : ZQPObjectAsset(model) {
    setObjectKind(kZQPObjectCharacter);
    m_collisionType = 1;
    m_destroyMode = kDestroyEnemyCollision;
    activate();
    m_linearDrive = false;
    auto asset = model ? model->characterAsset() : nullptr;
    // Has to come before the reads of upForceFromGround and bounceForce below, which would
    // otherwise see what the shared settings held before this character.
    if (asset) m_settings->copyFromCharacterSettings(asset->firstChildOfType<ZQModelComponentCharacterGameplaySettings>());
    if (model) {
        m_defaultAnimation = makeAnimation(model->defaultAnimation(), true);
        m_shootingAnimation = makeAnimation(model->shootingAnimation(), false);
        auto jump = model->jumpAnimation();
        // A jump animation without frames stays null, so plain null tests on m_jumpAnimation are
        // enough elsewhere.
        m_jumpAnimation = jump && !jump->frames().empty() ? makeAnimation(jump, false) : nullptr;
        m_moveAnimation = makeAnimation(model->moveAnimation(), false);
        // Without an up force from the ground, the end of the jump animation switches back to the
        // default one; with it, no handler is set here. The callback holds a bare this, so it must
        // not outlive the character.
        if (m_jumpAnimation && !m_settings->values().upForceFromGround) {
            m_jumpAnimation->onFinished = [this] {
                m_jumpAnimation->setVisible(false);
                if (m_defaultAnimation) m_defaultAnimation->setVisible(true);
            };
        }
        if (auto sound = model->shootSound()) m_shootSound = new ZQSound(sound, kZQFieldSoundOwner);
    }
    m_knownBounceForce = m_settings->values().bounceForce;
}

ZQPObjectAssetCharacter::~ZQPObjectAssetCharacter() {
    // makeAnimation retained these four, so each gets one release. onFinished is cleared first
    // because an animation still held elsewhere could otherwise call into a destroyed character.
    for (ZQPAnimationObject* animation : {m_defaultAnimation, m_shootingAnimation, m_jumpAnimation, m_moveAnimation})
        if (animation) {
            animation->onFinished = nullptr;
            animation->release();
        }
    // startDeath took no extra reference to this one, so it is detached and not released.
    if (m_deathAnimation) m_deathAnimation->removeFromParentAndCleanup(true);
    delete m_shootSound;
    m_invincibility.clear();
    // The joint goes with the character's body; the anchor it hangs on goes too.
    if (m_anchorBody && world()) world()->DestroyBody(m_anchorBody);
}

std::shared_ptr<ZQModelObjectAssetCharacter> ZQPObjectAssetCharacter::characterModel() const {
    // The cast is unchecked and relies on the constructor taking nothing but a character model.
    return std::static_pointer_cast<ZQModelObjectAssetCharacter>(model());
}

bool ZQPObjectAssetCharacter::isDirectMovement() const { return m_settings->values().directMovement; }

ZQPAnimationObject* ZQPObjectAssetCharacter::makeAnimation(const std::shared_ptr<ZQModelAnimation>& model, bool visible) {
    if (!model) return nullptr;
    ZQPAnimationObject* animation = ZQPAnimationObject::create(model);
    // The extra reference keeps the member pointer valid even if the animation leaves the
    // character's children; the destructor gives it back.
    animation->retain();
    animation->setAlpha(this->model()->opacityAt(0.0f, 0));
    addChild(animation, this->model()->zDepth());
    animation->setVisible(visible);
    return animation;
}

// ---- body ----

void ZQPObjectAssetCharacter::createBody(b2World* world, bool allowSkip) {
    // The base may make no body, for example at zero scale; then the joint and the bullet spawner
    // are left out too. A body it does make is static and has to become dynamic to move.
    ZQPObjectAsset::createBody(world, allowSkip);
    b2Body* body = physicsBody();
    if (!body) return;
    body->SetType(b2_dynamicBody);
    if (b2Fixture* fixture = body->GetFixtureList()) {
        // Box2D never collides two fixtures that share a negative group index, so characters, all
        // at -1, pass through each other whatever their category and mask bits say.
        b2Filter filter;
        filter.categoryBits = ZQPContactListener::kCharacterCategory;
        filter.maskBits = ZQPContactListener::kSolidCategory;
        filter.groupIndex = -1;
        fixture->SetFilterData(filter);
        fixture->SetSensor(false);
    }
    body->SetFixedRotation(m_settings->fixedRotation);
    m_targetPosition = getPosition();
    if (isDirectMovement()) {
        // A default body definition is static and at the origin, which gives the mouse joint its
        // fixed end. The joint's target is in metres: a character at (200, 100) design units gets
        // the target (10, 5).
        b2BodyDef anchor;
        m_anchorBody = zqb2::createBody(world, anchor, modelName());
        const b2Vec2 target(m_targetPosition.x * zqb2::kMetresPerUnit, m_targetPosition.y * zqb2::kMetresPerUnit);
        m_targetJoint = zqb2::createMouseJoint(world, m_anchorBody, body, target, kMouseJointForce, kMouseJointFrequency,
                                               kMouseJointDampingRatio);
    }
    buildBulletSpawner();
}

void ZQPObjectAssetCharacter::worldEnding(b2World* world) {
    // The ending world takes its bodies and joints with it. Dropping the anchor pointer also keeps
    // the destructor from destroying that body a second time.
    m_anchorBody = nullptr;
    m_targetJoint = nullptr;
    ZQPObjectAsset::worldEnding(world);
}

void ZQPObjectAssetCharacter::fixturesChanged() {
    zqb2::refreshMouseJointSpring(m_targetJoint, kMouseJointFrequency, kMouseJointDampingRatio);
}

void ZQPObjectAssetCharacter::buildBulletSpawner() {
    auto model = characterModel();
    auto bullet = model ? model->bulletAnimation() : nullptr;
    cocos2d::Node* layer = gameFieldLayer();
    if (!bullet || bullet->frames().empty() || !layer) return;
    // Models made for this run only; nothing of the game's data changes.
    auto obstacle = ZQModelAssetObstacle::create(bullet->name());
    obstacle->setDefaultAnimation(bullet);
    auto firstFrame = std::dynamic_pointer_cast<ZQModelObject>(bullet->frame(0));
    if (auto container = firstFrame ? firstFrame->mainVisual() : nullptr) obstacle->setDefaultAnimationAndShape(container);
    else obstacle->setDefaultAnimationAndShape(nullptr);
    auto asset = model->characterAsset();
    if (auto damage = asset ? asset->firstChildOfType<ZQModelComponentDamage>() : nullptr) {
        // Only the amount and the delay are carried over, into a new component, so the character's
        // own one stays a child of its asset. Without one there, the bullet gets no damage
        // component.
        auto copy = ZQModelComponentDamage::create("Damage");
        copy->setDamage(damage->damage());
        copy->setDamageDelay(damage->damageDelay());
        obstacle->addChild(copy, true);
    }
    auto unitModel = ZQModelObjectAssetUnit::create();
    unitModel->setPosition(cocos2d::Vec2::ZERO);
    unitModel->setAsset(obstacle);
    unitModel->setZDepth(getLocalZOrder() - 1);
    unitModel->setLinearVelocity(cocos2d::Vec2(kBulletSpeed, 0.0f));
    unitModel->setCollisionType("kNoCollision");
    unitModel->setDestroyType("kDestroyEnemyCollision");
    unitModel->setSpawnerEnabled(true);
    unitModel->setSpawnAction("kShootingSpawning");
    unitModel->setSpawnRate(kBulletSpawnRate);
    unitModel->setMovementType("kMovementLinear");
    ZQPObjectAssetUnit* spawner = ZQPObjectAssetUnit::create(unitModel);
    if (!spawner) return;
    spawner->setSpawner(true);
    spawner->setFiresShots(true);
    // The order matters: the spawner joins the layer so that its body is made while it is placed
    // there, and only then moves under the character. The retain holds it between the two parents,
    // and cleanup false keeps its actions and schedules. addChild without a depth keeps the local
    // z, so for a character at z 10 the spawner has 9 under both parents.
    layer->addChild(spawner, getLocalZOrder() - 1);
    spawner->setGameFieldLayer(layer);
    spawner->createBody(world(), true);
    spawner->setObjectKind(kZQPObjectCharacter);
    spawner->retain();
    spawner->removeFromParentAndCleanup(false);
    addChild(spawner);
    spawner->release();
}

// ---- states ----

void ZQPObjectAssetCharacter::setState(int newState) {
    // Invincibility blocks dying but not removal. Removed is final, and a dying character refuses
    // a second dying, so startDeath runs at most once.
    if (newState == kZQPObjectStateDying && isInvincible()) return;
    if (state() == kZQPObjectStateRemoved) return;
    if (state() == kZQPObjectStateDying && newState != kZQPObjectStateRemoved) return;
    // The state must read dying before startDeath runs, because setVisible picks the death
    // animation by state.
    ZQPObjectAsset::setState(newState);
    switch (newState) {
        case kZQPObjectStateNormal:
            if (m_shootSound) m_shootSound->stopLooping();
            break;
        case kZQPObjectStateShooting:
            if (m_shootingAnimation) m_shootingAnimation->play();
            if (m_shootSound) m_shootSound->play(true, false);
            break;
        case kZQPObjectStateJumping:
            if (m_jumpAnimation) m_jumpAnimation->play();
            break;
        case kZQPObjectStateDying:
            startDeath();
            break;
        case kZQPObjectStateRemoved:
            ZQPInputController::getInstance()->removeCharacter(this);
            // Loops over a copy of the child list, so a child that detaches itself on removal does
            // not upset the iteration.
            for (cocos2d::Node* child : std::vector<cocos2d::Node*>(getChildren()))
                if (auto* object = dynamic_cast<ZQPObject*>(child)) object->setState(kZQPObjectStateRemoved);
            break;
        default:
            break;
    }
}

void ZQPObjectAssetCharacter::startDeath() {
    // Kept alive: releasing the controller's reference below may be the last one.
    retain();
    // If the release leads back to setShooting(false), the held bit is cleared but setState
    // refuses the normal state, as the character is already dying.
    ZQPInputController::getInstance()->actionReleased(ZQPInputController::kActionShoot, nullptr);
    setMoveDirection(cocos2d::Vec2::ZERO);
    auto model = characterModel();
    if (auto defeated = model ? model->defeatedAnimation() : nullptr) {
        m_deathAnimation = ZQPAnimationObject::create(defeated);
        m_deathAnimation->setVisible(false);
        m_deathAnimation->setAlpha(model->opacityAt(0.0f, 0));
        m_deathAnimation->play();
        addChild(m_deathAnimation, model->zDepth());
        // Shows the death animation, if it has frames and no animation state is current, and hides
        // the other four.
        setVisible(true);
    }
    if (ZQPGameField* field = ZQPGameField::current(); field && model) {
        field->setFlash(model->cameraFlash());
        field->setShake(model->cameraShake());
    }
    if (model && model->fallAttribute() > 0.0f) m_fallPending = true;
    if (auto sound = model ? model->defeatedSound() : nullptr) ZQSound::playAutoRelease(sound, kZQDeathSoundOwner, false, false);
    // The normal state, which usually stops this loop, can no longer be entered.
    if (m_shootSound) m_shootSound->stopLooping();
    // With frames to play, the character is still dying when this method returns. With none there
    // is nothing to wait for, so removal follows at once through a nested setState.
    if (!m_deathAnimation || m_deathAnimation->frameCount() == 0) {
        zqLog("deathAnimationDidEnd --- ");
        setState(kZQPObjectStateRemoved);
    }
    release();
}

void ZQPObjectAssetCharacter::setShooting(bool shooting) {
    if (shooting) {
        // The bit follows the input even when setState refuses the change, and setVisible reads it
        // in the normal state.
        m_flags |= kShootingHeld;
        setState(kZQPObjectStateShooting);
    } else {
        m_flags &= ~kShootingHeld;
        setState(kZQPObjectStateNormal);
    }
}

bool ZQPObjectAssetCharacter::castsShadow() const {
    if (state() == kZQPObjectStateDying || state() == kZQPObjectStateRemoved) return false;
    auto model = characterModel();
    return model && model->castShadow();
}

void ZQPObjectAssetCharacter::setMovementEnabled(bool enabled) {
    ZQPObject::setMovementEnabled(enabled);
    if (!isDirectMovement() || !m_targetJoint) return;
    // Without this, the joint would pull the character back to a target set before or during the
    // pause. While movement is disabled the joint stays in place with zero force.
    if (enabled) m_targetPosition = getPosition();
    zqb2::setMaxForce(m_targetJoint, enabled ? kMouseJointForce : 0.0f);
}

void ZQPObjectAssetCharacter::setVisible(bool visible) {
    ZQPObjectAsset::setVisible(visible);
    ZQPAnimationObject* all[] = {m_defaultAnimation, m_jumpAnimation, m_moveAnimation, m_shootingAnimation,
                                 m_deathAnimation};
    // A current animation state shows its own animation, so all five here are hidden meanwhile, as
    // they are when visible is false.
    const bool stateShowsItsOwn = currentStateAnimation() != nullptr;
    ZQPAnimationObject* chosen = nullptr;
    if (visible && !stateShowsItsOwn) {
        const bool airborne = !(m_flags & kOnGround);
        // Read before the loop below changes anything: the previous choice is an input to this
        // one.
        const bool jumpShowing = airborne && m_jumpAnimation && m_jumpAnimation->isVisible();
        switch (state()) {
            case kZQPObjectStateNormal:
                // The first match wins. On the ground, moving with shooting held (0x10 + 0x02 +
                // 0x20 = 0x32), the move animation is chosen if it has frames, ahead of the
                // shooting one.
                if (jumpShowing) chosen = m_jumpAnimation;
                else if ((m_flags & kMoving) && hasFrames(m_moveAnimation)) chosen = m_moveAnimation;
                else if ((m_flags & kShootingHeld) && hasFrames(m_shootingAnimation)) chosen = m_shootingAnimation;
                else chosen = m_defaultAnimation;
                break;
            case kZQPObjectStateActive:
                if (jumpShowing) chosen = m_jumpAnimation;
                else if (hasFrames(m_moveAnimation)) chosen = m_moveAnimation;
                else chosen = m_defaultAnimation;
                break;
            case kZQPObjectStateShooting:
                // Here the move animation is only kept if already showing, so shooting while
                // standing does not start it.
                if (jumpShowing) chosen = m_jumpAnimation;
                else if (m_moveAnimation && m_moveAnimation->isVisible()) chosen = m_moveAnimation;
                else if (hasFrames(m_shootingAnimation)) chosen = m_shootingAnimation;
                else chosen = m_defaultAnimation;
                break;
            case kZQPObjectStateJumping:
                chosen = hasFrames(m_jumpAnimation) ? m_jumpAnimation : m_defaultAnimation;
                break;
            case kZQPObjectStateDying:
                chosen = hasFrames(m_deathAnimation) ? m_deathAnimation : m_defaultAnimation;
                break;
            default:
                // Any other state leaves the five animations as they were.
                return;
        }
    }
    // A null choice hides them all. Only animations whose visibility differs are touched, so the
    // one that stays is not switched again.
    for (ZQPAnimationObject* animation : all)
        if (animation && animation->isVisible() != (animation == chosen)) animation->setVisible(animation == chosen);
}
