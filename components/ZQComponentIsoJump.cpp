/*
 * Trigger callbacks only note a request or the held state; update() turns them into a jump, moves
 * the animations and decides when the jump is over. startJump() and endJump() form a pair: the
 * first adds an animation state per jump and blocks the owner's movement, the second takes those
 * states away and allows movement again. An owner that starts dying in mid-air leaves by another
 * path, onOwnerStateChanged(), which turns the drawn lift into a real position. The model must be
 * set before the owner, since setOwner() reads the animations from it.
 */
#include "components/ZQComponentIsoJump.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/ZQTruncateToInt.h"
#include "components/ZQBehaviourValues.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPSoundOwners.h"
#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPObjectAssetCharacter.h"
#include "game2d/physics/ZQBox2DNumbers.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeShape.h"
#include "schema/ZQAttributeSound.h"
#include "services/ZQSound.h"

namespace {

constexpr int kAboveOwnerZ = 500;
// Converts the drawn lift to physics units: a lift of 50 points is 50 / 20 = 2.5 metres.
constexpr float kPointsPerMetre = 20.0f;

// The result is hidden and carries one reference that the caller must release; it is null when the
// model names no animation or none can be created.
ZQPAnimationObject* makeAnimation(const std::shared_ptr<ZQModelAnimation>& model, int zOrder) {
    if (!model) return nullptr;
    ZQPAnimationObject* animation = ZQPAnimationObject::create(model);
    if (!animation) return nullptr;
    animation->setLocalZOrder(zOrder);
    animation->retain();
    animation->setVisible(false);
    return animation;
}

// The caller owns the sound and deletes it; null when the attribute is not set.
ZQSound* makeSound(const ZQModel& model, const char* name) {
    auto sound = zqbehaviour::reference<ZQAttributeSound>(model, name);
    return sound ? new ZQSound(sound, kZQFieldSoundOwner) : nullptr;
}

}  // namespace

ZQComponentIsoJump::ZQComponentIsoJump() { ZQComponent::setEnabled(false); }

// The listeners hold this object's pointer, so they go first. The releases match the retain in
// makeAnimation().
ZQComponentIsoJump::~ZQComponentIsoJump() {
    if (ZQPInputController::hasInstance()) ZQPInputController::getInstance()->removeActionListeners(this);
    if (m_groundAnimation) m_groundAnimation->release();
    if (m_jumpAnimation) m_jumpAnimation->release();
    delete m_jumpSound;
    delete m_doubleJumpSound;
}

ZQPObjectAsset* ZQComponentIsoJump::ownerAsset() const { return dynamic_cast<ZQPObjectAsset*>(owner()); }

bool ZQComponentIsoJump::hasJumpAnimation() const { return m_jumpAnimation && m_jumpAnimation->frameCount() > 0; }

void ZQComponentIsoJump::setModel(const std::shared_ptr<ZQModel>& model) {
    ZQComponent::setModel(model);
    if (!model) return;
    m_trigger = ZQBehaviourTrigger::parse(zqbehaviour::text(*model, "Event"));
    m_trigger.listen(
        this, [this](cocos2d::Node* source) { onTriggerDown(source); },
        [this](cocos2d::Node* source) { onTriggerUp(source); });
    m_jumpSound = makeSound(*model, "Jump Sound");
    m_doubleJumpSound = makeSound(*model, "Double Jump Sound");
}

void ZQComponentIsoJump::setOwner(ZQPObject* owner) {
    ZQComponent::setOwner(owner);
    auto model = getModel();
    if (!model || !owner) return;
    // The ground animation becomes a child of the owner here and is merely shown and hidden later.
    // The jump animation is not added as a child here: startJump() hands it to the owner as an
    // animation state.
    const int z = owner->getLocalZOrder();
    if ((m_groundAnimation = makeAnimation(zqbehaviour::reference<ZQAttributeAnimation>(*model, "Ground"), z)))
        owner->addChild(m_groundAnimation);
    m_jumpAnimation = makeAnimation(zqbehaviour::reference<ZQAttributeAnimation>(*model, "Animation"), z + kAboveOwnerZ);
    if (m_jumpAnimation && zqbehaviour::flag(*model, "Syncronize Animation")) m_jumpAnimation->stop();
}

void ZQComponentIsoJump::onTriggerDown(cocos2d::Node* source) {
    if (!m_trigger.isFromControl(source)) return;
    m_held = true;
    // Just a request: the jump itself starts in the next update(). Several presses before that
    // update give one jump.
    if (!zqbehaviour::flag(*getModel(), "Activate On Release")) m_jumpRequested = true;
}

void ZQComponentIsoJump::onTriggerUp(cocos2d::Node* source) {
    if (!m_trigger.isFromControl(source)) return;
    m_held = false;
    if (zqbehaviour::flag(*getModel(), "Activate On Release")) m_jumpRequested = true;
}

void ZQComponentIsoJump::startJump() {
    auto model = getModel();
    ZQPObjectAsset* asset = ownerAsset();
    if (!model || !asset || !hasJumpAnimation()) return;
    // The count is that of jumps already started in this flight. With "Jump Count" 2, counts 0 and
    // 1 pass and 2 is refused until endJump() sets it back to 0.
    if (static_cast<float>(m_jumpCount) >= zqbehaviour::number(*model, "Jump Count", 1.0f)) return;
    if (asset->state() == kZQPObjectStateDying || asset->state() == kZQPObjectStateRemoved) return;
    ZQSound* sound = m_doubleJumpSound;
    // Only the first jump starts from the ground position and uses "Jump Sound". A further jump
    // goes on from the height already reached, with the other sound.
    if (!m_jumping) {
        m_jumpAnimation->setPosition(cocos2d::Vec2::ZERO);
        sound = m_jumpSound;
    }
    if (sound) sound->play(false, false);
    // The velocity is replaced, not added to, so a second jump rises equally fast whether the
    // first was still rising or already falling. The rise time restarts below, but m_jumpTime does
    // not, so "Jump Duration" covers the whole flight.
    m_velocity = zqbehaviour::point(*model, "Jump Velocity");
    ++m_jumpCount;
    m_jumping = true;
    m_rising = true;
    m_riseTime = 0.0f;
    m_jumpAnimation->play();
    asset->addAnimationState(kStatePriority, m_jumpAnimation, zqbehaviour::reference<ZQAttributeShape>(*model, "Collision Shape"));
    if (m_groundAnimation) {
        m_groundAnimation->setLocalZOrder(asset->getLocalZOrder());
        m_groundAnimation->play();
        m_groundAnimation->setVisible(true);
    }
    asset->setMovementEnabled(false);
}

// Takes away as many states as startJump() added, one per counted jump, so m_jumpCount must still
// hold its value when this runs. The shape has to be the one given when the states were added.
void ZQComponentIsoJump::removeJumpStates() {
    ZQPObjectAsset* asset = ownerAsset();
    if (!asset) return;
    auto shape = zqbehaviour::reference<ZQAttributeShape>(*getModel(), "Collision Shape");
    // The state list removes the animation from the owner with its last state: keep it.
    m_jumpAnimation->retain();
    for (int i = 0; i < m_jumpCount; ++i) asset->removeAnimationState(kStatePriority, m_jumpAnimation, shape);
    m_jumpAnimation->release();
}

// Also called from update() when the owner has no current animation. The states are removed before
// the count is cleared, because the count says how many there are.
void ZQComponentIsoJump::endJump() {
    if (!hasJumpAnimation()) return;
    m_jumpTime = 0.0f;
    m_jumping = false;
    m_rising = false;
    removeJumpStates();
    m_jumpCount = 0;
    m_jumpAnimation->setVisible(false);
    m_jumpAnimation->stop();
    ZQPObjectAsset* asset = ownerAsset();
    if (asset) asset->setMovementEnabled(true);
    if (auto* character = dynamic_cast<ZQPObjectAssetCharacter*>(asset)) {
        character->setOnGround(false);
        character->setOnGround(true);
    } else if (asset) {
        asset->setState(kZQPObjectStateNormal);
    }
    if (m_groundAnimation) {
        m_groundAnimation->setVisible(false);
        m_groundAnimation->stop();
    }
    if (m_jumpSound) m_jumpSound->stop();
    if (m_doubleJumpSound) m_doubleJumpSound->stop();
}

void ZQComponentIsoJump::update(float dt) {
    auto model = getModel();
    if (!model) return;
    if (m_jumpRequested) {
        m_jumpRequested = false;
        startJump();
    }
    // The flag is brought in line with m_jumping once per update, before a continuous jump can
    // start below; such a jump therefore shows as enabled, and begins to move, from the next
    // update.
    ZQComponent::setEnabled(m_jumping);
    if (!m_jumping) {
        if (m_jumpAnimation) m_jumpAnimation->setVisible(false);
        if (zqbehaviour::flag(*model, "Continuous Jump") && m_held) startJump();
        return;
    }
    ZQPObjectAsset* asset = ownerAsset();
    ZQPAnimationObject* current = asset ? asset->currentStateAnimation() : nullptr;
    if (!current) {
        endJump();
        return;
    }
    // "Jump Speed" scales movement and gravity but not the two timers, which count plain seconds.
    // At speed 2 and dt 0.1 the step is 0.2, so a velocity of 100 lifts by 20 points while
    // m_jumpTime grows by 0.1.
    const float step = zqbehaviour::number(*model, "Jump Speed", 1.0f) * dt;
    m_jumpTime += dt;
    m_riseTime += dt;
    std::vector<ZQPAnimationObject*> moved{current};
    for (ZQPAnimationObject* shown : asset->shownAnimations()) moved.push_back(shown);
    for (ZQPAnimationObject* node : moved) node->setPosition(node->getPosition() + m_velocity * step);
    // Tested after the move, so the first update of a normal jump is already above 0. A jump from
    // the ground whose velocity has no upward part lands in that same update.
    if (m_jumpTime > zqbehaviour::number(*model, "Jump Duration") || current->getPosition().y <= 0.0f) {
        for (ZQPAnimationObject* node : moved) node->setPosition(cocos2d::Vec2::ZERO);
        endJump();
        return;
    }
    // Gravity is applied before the timeout is tested, so the update that passes "Jump Timeout"
    // still leaves the velocity alone and the fall begins with the next one.
    if (!m_rising) m_velocity -= zqbehaviour::point(*model, "Jump Gravity") * step;
    if (m_riseTime > zqbehaviour::number(*model, "Jump Timeout")) m_rising = false;
    if (current == m_jumpAnimation && zqbehaviour::flag(*model, "Syncronize Animation")) {
        const int frames = current->durationInFrames();
        const float j = zqbehaviour::point(*model, "Jump Velocity").y;
        if (j != 0.0f) {
            // Maps the speed range j to -j onto the frames. With j = 100 and 20 frames, speed 100
            // gives frame 0, speed 0 gives 10 and speed -100 gives 20. The clamp holds the
            // fraction within 0 and 1 when the fall gets faster than the start, and min and max
            // keep its bounds in order for a negative j.
            const float vy = std::clamp(m_velocity.y, std::min(-j, j), std::max(-j, j));
            // A jump velocity that is not a finite number makes the fraction NaN, and a
            // count of frames near the highest int rounds past it as a float.
            current->setFrame(zqTruncateToInt((1.0f - (j + vy) / (2.0f * j)) * static_cast<float>(frames)));
        }
    }
}

void ZQComponentIsoJump::onOwnerStateChanged() {
    ZQPObjectAsset* asset = ownerAsset();
    if (!asset || !m_jumping) return;
    if (asset->state() != kZQPObjectStateDying && asset->state() != kZQPObjectStateRemoved) return;
    // Cleared before the height is handed over, so a later change from dying to removed returns at
    // the check above and the height is not added twice.
    m_jumping = false;
    if (!hasJumpAnimation()) return;
    // The visual height goes to the body, so an object that dies in the air falls from there.
    const float height = m_jumpAnimation->getPosition().y;
    if (b2Body* body = asset->physicsBody())
        zqb2::setTransform(body, body->GetPosition() + b2Vec2(0.0f, height / kPointsPerMetre), body->GetAngle());
    // The node moves by the same height in points as the body did in metres, and the animation
    // goes back to zero below, so the picture does not jump.
    asset->setPositionY(asset->getPositionY() + height);
    removeJumpStates();
    m_jumpAnimation->setPosition(cocos2d::Vec2::ZERO);
    m_jumpAnimation->setVisible(false);
    if (m_groundAnimation) m_groundAnimation->setVisible(false);
}
