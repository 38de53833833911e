/*
 * Runs a collectable from the first touch to its removal. A character's contact records the
 * collector and asks for the active state; setState() then starts the effect, update() counts the
 * duration down and moves the powerup to dying, and the dying or removed state undoes what
 * applyTypeEffect() began. m_effectActive pairs the start with the end, so the several ways out,
 * the destructor among them, undo the effect once. The powerup retains both animations because
 * they can leave its node while the pointers here stay in use.
 */
#include "game2d/ZQPObjectAssetPowerup.h"

#include <cmath>

#include "engine/2d/LabelBMFont.h"
#include "engine/base/Director.h"
#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPGameField.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQPObjectAssetCharacter.h"
#include "game2d/physics/ZQBox2DNumbers.h"
#include "model/ZQModelController.h"
#include "schema/ZQGameFieldSettings.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelObjectAssetPowerup.h"
#include "services/ZQScoreStore.h"
#include "game2d/ZQPSoundOwners.h"
#include "schema/ZQModelSound.h"
#include "services/ZQSound.h"

namespace {

// Goes to applyMovement() along x in landscape and along y otherwise, so a strike passes (30, 0)
// or (0, 30).
constexpr float kStrikeSpeed = 30.0f;
// Serves advanceLabel() twice: as the sideways speed per second and as the height of the arc.
constexpr float kLabelRise = 60.0f;
constexpr float kLabelDrift = 20.0f;
constexpr float kLabelPi = 3.14159265358f;
// The start animation is added to the collector and taken off it under the same priority, so both
// calls must use this constant.
constexpr int kStartStatePriority = 1;

}  // namespace

ZQPObjectAssetPowerup* ZQPObjectAssetPowerup::create(const std::shared_ptr<ZQModelObjectAssetPowerup>& model) {
    if (!model) return nullptr;
    auto* powerup = new ZQPObjectAssetPowerup(model);
    powerup->autorelease();
    return powerup;
}

ZQPObjectAssetPowerup::ZQPObjectAssetPowerup(const std::shared_ptr<ZQModelObjectAssetPowerup>& model)
    : ZQPObjectAsset(model) {
    setObjectKind(kZQPObjectPowerup);
    m_collisionType = 1;
    m_linearDrive = true;
    const float opacity = model->opacityAt(0.0f, 0);
    if (auto idle = model->idleAnimation()) {
        m_idleAnimation = ZQPAnimationObject::create(idle);
        // Without this reference, taking the animation off its parent could free it while
        // m_idleAnimation still points at it.
        m_idleAnimation->retain();
        m_idleAnimation->setAlpha(opacity);
        addChild(m_idleAnimation);
    }
    if (auto start = model->startAnimation()) {
        m_startAnimation = ZQPAnimationObject::create(start);
        m_startAnimation->retain();
        // Not added as a child yet: activateEffect() does that, which is why setVisible() can tell
        // a waiting start animation from a running one by its parent.
        m_startAnimation->setVisible(false);
        m_startAnimation->setLocalZOrder(model->zDepth());
        // A looping animation has no end to report; it stays until the effect itself is ended.
        if (!start->isLoop()) m_startAnimation->onFinished = [this] { onStartAnimationEnd(); };
    }
    makeLabel(m_coins, model->rewardCoins() > 0 && model->showCoinReward(), model->rewardCoins());
    makeLabel(m_points, model->rewardPoints() > 0 && model->showPointsReward(), model->rewardPoints());
    // Both flags come from one string, so at most one is set. With neither, the powerup keeps its
    // own place instead of following the collector or the screen.
    m_characterConstraint = model->animationPlacement() == "kPowerupCharacterConstraint";
    m_screenConstraint = model->animationPlacement() == "kPowerupScreenConstraint";
    const std::string type = model->powerupType();
    // Coins and plain powerups may be active in any number; another type ends an older active
    // powerup of the same type in setState().
    m_isExclusiveType = type != "kPowerupCoin" && type != "kPowerupNone";
    m_remainingDuration = model->duration();
}

ZQPObjectAssetPowerup::~ZQPObjectAssetPowerup() {
    // The callback captures this powerup and the sound may play on after it, so it is detached
    // first.
    if (m_startSound) m_startSound->setOnFinished(nullptr);
    // The order matters: undoing the effect and taking the animation off both need the collector,
    // which forgetCollector() clears.
    if (m_effectActive) deactivateEffect();
    takeStartAnimationOffCollector(true);
    forgetCollector();
    if (m_idleAnimation) m_idleAnimation->release();
    if (m_startAnimation) {
        // This callback captures the powerup too, and someone else may still hold a reference to
        // the animation after the release below.
        m_startAnimation->onFinished = nullptr;
        m_startAnimation->removeFromParentAndCleanup(true);
        m_startAnimation->release();
    }
}

std::shared_ptr<ZQModelObjectAssetPowerup> ZQPObjectAssetPowerup::powerupModel() const {
    return std::static_pointer_cast<ZQModelObjectAssetPowerup>(model());
}

std::string ZQPObjectAssetPowerup::powerupTypeName() const { return powerupModel()->powerupType(); }

// Leaves the label null when it is not wanted or there is no font; the other label methods then do
// nothing. The text is set later by showLabel(), so the amount is ignored here. The node's child
// list keeps the label alive, as no reference is taken.
void ZQPObjectAssetPowerup::makeLabel(RewardLabel& reward, bool wanted, int) {
    if (!wanted) return;
    auto font = ZQModelController::getInstance()->firstModelOfType<ZQModelFont>();
    reward.label = font ? font->createLabel() : nullptr;
    if (!reward.label) return;
    reward.label->setVisible(false);
    reward.label->setAnchorPoint(cocos2d::Vec2::ANCHOR_MIDDLE);
    reward.label->setPosition(cocos2d::Vec2::ZERO);
    addChild(reward.label);
}

// ---- body and contacts ----

void ZQPObjectAssetPowerup::createBody(b2World* world, bool allowSkip) {
    if (!m_idleAnimation) return;
    ZQPObjectAsset::createBody(world, allowSkip);
    // Box2D reports contacts for a sensor without pushing the bodies apart, so a character passes
    // through while collecting. The body is checked because the base may not have made one.
    if (b2Body* body = physicsBody(); body && body->GetFixtureList()) body->GetFixtureList()->SetSensor(true);
}

void ZQPObjectAssetPowerup::activate() {
    if (physicsBody()) ZQPObjectAsset::activate();
}

void ZQPObjectAssetPowerup::setMovementEnabled(bool enabled) {
    // While the effect runs, a request to stop is dropped; a request to enable still goes through.
    if (!enabled && state() == kZQPObjectStateActive) return;
    ZQPObjectAsset::setMovementEnabled(enabled);
}

// The listener captures this powerup, so it has to be removed whenever the collector is given up,
// not just the pointer cleared.
void ZQPObjectAssetPowerup::forgetCollector() {
    if (m_collector) m_collector->removeEventListener(this);
    m_collector = nullptr;
}

void ZQPObjectAssetPowerup::beginContact(ZQPObject* other, b2Contact*, bool) {
    const int current = state();
    // An effect that is running or over cannot be collected again, which keeps the rewards from
    // being paid twice.
    if (current == kZQPObjectStateActive || current == kZQPObjectStateDying || current == kZQPObjectStateRemoved) return;
    auto* character = dynamic_cast<ZQPObjectAsset*>(other);
    if (!character || !(character->objectKind() & kZQPObjectCharacter) || (character->objectKind() & kZQPObjectSpawned) ||
        character->state() == kZQPObjectStateDying || character->state() == kZQPObjectStateRemoved)
        return;
    // Before the pending state takes hold, a second character may touch the powerup. It replaces
    // the first, whose listener must go.
    forgetCollector();
    m_collector = character;
    m_collector->addEventListener(kDestroyedListener, this, [this](ZQPObjectAsset*, ZQPObject*) {
        m_collector = nullptr;
        delete m_startSound;
    });
    // Contacts are reported in the middle of the physics step, when bodies must not be created or
    // destroyed, so the change of state is put off.
    setPendingState(kZQPObjectStateActive);
}

bool ZQPObjectAssetPowerup::castsShadow() const {
    return m_idleAnimation && m_idleAnimation->isVisible() && m_idleAnimation->frameCount() > 0 &&
           m_idleAnimation->getParent() == this;
}

cocos2d::Rect ZQPObjectAssetPowerup::boundingRect() const {
    // Measured at the first call and kept, so later frames of another size do not change the
    // rectangle. The scale is applied anew: 40 by 20 at scale -2 gives 80 by 40, since fabs()
    // ignores mirroring.
    if (!m_idleSizeKnown) {
        m_idleSize = m_idleAnimation ? m_idleAnimation->getContentSize() : cocos2d::Size();
        m_idleSizeKnown = true;
    }
    const float w = m_idleSize.width * std::fabs(getScaleX()), h = m_idleSize.height * std::fabs(getScaleY());
    const cocos2d::Vec2 position = layerPosition();
    return cocos2d::Rect(position.x - w / 2.0f, position.y - h / 2.0f, w, h);
}

// ---- states ----

void ZQPObjectAssetPowerup::setState(int newState) {
    const int previous = state();
    // Repeating the current state does nothing, so an effect is not started or ended again by a
    // second request.
    if (newState == previous) return;
    ZQPObjectAsset::setState(newState);
    switch (newState) {
        case kZQPObjectStateNormal: {
            const cocos2d::Vec2 scale = model()->scaleAt(0.0f, 0);
            setScale(scale.x, scale.y);
            break;
        }
        case kZQPObjectStateDying:
            if (previous == kZQPObjectStateActive) deactivateEffect();
            break;
        case kZQPObjectStateActive:
            // The older powerup must end before this one starts. With two magnets the reverse
            // order would let the old one's end switch off the magnet the new one had just
            // switched on.
            if (ZQPGameField* field = ZQPGameField::current(); field && m_isExclusiveType)
                if (ZQPObjectAssetPowerup* older = field->findActivePowerup(powerupTypeName(), this))
                    older->setState(kZQPObjectStateDying);
            activateEffect();
            break;
        case kZQPObjectStateRemoved:
            // Covers a powerup removed straight from the active state; coming from dying, the
            // effect has already been undone.
            if (previous != kZQPObjectStateDying && m_effectActive) deactivateEffect();
            forgetCollector();
            break;
        default:
            break;
    }
}

void ZQPObjectAssetPowerup::activateEffect() {
    if (m_effectActive) return;
    m_effectActive = true;
    auto model = powerupModel();
    ZQPInputController* input = ZQPInputController::getInstance();
    // An animation tied to the character is not started when no character is alive to carry it.
    if (m_startAnimation && (!m_characterConstraint || input->anyCharacterAlive())) {
        m_startAnimation->play();
        if (!m_startAnimation->getParent()) addChild(m_startAnimation, m_startAnimation->getLocalZOrder());
        m_startAnimation->setVisible(true);
    }
    if (auto sound = model->startSound()) {
        m_startSound = new ZQSound(sound, kZQFieldSoundOwner);
        m_startSound->setAutoRelease(true);
        // The sound releases itself when it ends, so the pointer has to be cleared at that moment;
        // update() would otherwise use a dead sound.
        m_startSound->setOnFinished([this] { m_startSound = nullptr; });
        m_startSound->play(false, false);
    }
    if (m_characterConstraint && m_idleAnimation) {
        m_idleAnimation->stop();
        m_idleAnimation->removeFromParentAndCleanup(true);
    }
    const std::string behaviour = model->animationBehaviour();
    if (behaviour == "kReplaceBehaviour") {
        if (m_idleAnimation) {
            m_idleAnimation->stop();
            m_idleAnimation->removeFromParentAndCleanup(true);
        }
        // Replacing puts the start animation among the collector's own animation states, while the
        // overlay branch shows it through showAnimation(). takeStartAnimationOffCollector()
        // mirrors both choices.
        if (m_characterConstraint && m_collector && m_startAnimation)
            m_collector->addAnimationState(kStartStatePriority, m_startAnimation, nullptr);
    } else if (m_characterConstraint && m_collector && m_startAnimation && behaviour == "kOverlayBehaviour") {
        m_collector->showAnimation(m_startAnimation);
    }
    showLabel(m_coins, model->rewardCoins());
    showLabel(m_points, model->rewardPoints());
    ZQPGameField* field = ZQPGameField::current();
    if (field && model->cameraFlash() > 0.0f) field->setFlash(model->cameraFlash());
    if (field && model->cameraShake() > 0.0f) field->setShake(model->cameraShake());
    // Rewards reach the global scores, and the running world's when that is another entry.
    ZQScoreStore& scores = ZQScoreStore::getInstance();
    ZQScoreEntry& global = scores.entry("");
    global.addRewards(model->rewardCoins(), model->rewardPoints());
    if (field) {
        ZQScoreEntry& current = scores.currentEntry();
        // Comparing the addresses keeps a reward of 5 coins from being counted as 10 when the
        // current entry is the global one.
        if (&current != &global) current.addRewards(model->rewardCoins(), model->rewardPoints());
    }
    applyTypeEffect();
}

void ZQPObjectAssetPowerup::applyTypeEffect() {
    const std::string type = powerupTypeName();
    ZQPGameField* field = ZQPGameField::current();
    ZQPInputController* input = ZQPInputController::getInstance();
    if (type == "kPowerupMagnet") {
        if (field) field->setMagnetActive(true);
    } else if (type == "kPowerupStrike" || type == "kPowerupInvincibility") {
        const bool landscape =
            ZQModelGeneralSettings::getInstance()->orientation() == ZQModelGeneralSettings::Orientation::kLandscape;
        // The loop runs over a copy, so it stays valid if one of the calls changes the
        // controller's list.
        for (ZQPObjectAsset* asset : std::vector<ZQPObjectAsset*>(input->characters())) {
            auto* character = dynamic_cast<ZQPObjectAssetCharacter*>(asset);
            if (!character) continue;
            // The powerup names itself as the source, and endTypeEffect() passes the same pointer
            // to withdraw it.
            character->addInvincibility(this);
            if (type == "kPowerupStrike")
                character->applyMovement(landscape ? kStrikeSpeed : 0.0f, landscape ? 0.0f : kStrikeSpeed);
        }
    } else if (type == "kPowerupKillAllEnemies") {
        if (field) field->destroyEnemiesOnScreen();
    } else if (type == "kPowerupCheckpoint") {
        if (field) field->saveCheckpoint(layerPosition(), sectionId(), model() ? model()->id() : 0);
    } else if (type == "kPowerupRestartCheckpoint") {
        if (field) field->requestRestart(4);
    } else if (type == "kPowerupNextCheckpoint") {
        // Set during a change of state and acted on at the end of update(), once the rest of the
        // frame's work on this powerup is done. The end of the game is put off in the same way.
        m_nextCheckpointPending = true;
    } else if (type == "kPowerupGameplay") {
        if (auto asset = powerupModel()->powerupAsset()) asset->applyCharacterSettings();
        if (field && field->world()) {
            const cocos2d::Vec2 gravity = m_settings->values().gravity;
            zqb2::setGravity(field->world(), b2Vec2(gravity.x, gravity.y), modelName());
        }
        if (m_collector) {
            m_collector->update(0.0f);
            m_collector->update(0.0f);
        }
    } else if (type == "kPowerupEndGame") {
        m_endGamePending = true;
    }
}

// Undoes the lasting effects: magnet, invincibility and gameplay settings. The other types act
// once and have no branch here.
void ZQPObjectAssetPowerup::endTypeEffect() {
    const std::string type = powerupTypeName();
    ZQPGameField* field = ZQPGameField::current();
    if (type == "kPowerupMagnet") {
        if (field) field->setMagnetActive(false);
    } else if (type == "kPowerupStrike" || type == "kPowerupInvincibility") {
        // The destructor can lead here as well, so the controller is not taken for granted.
        if (ZQPInputController::hasInstance())
            for (ZQPObjectAsset* asset : std::vector<ZQPObjectAsset*>(ZQPInputController::getInstance()->characters()))
                if (auto* character = dynamic_cast<ZQPObjectAssetCharacter*>(asset)) character->removeInvincibility(this);
    } else if (type == "kPowerupGameplay") {
        m_settings->restoreState();
        if (field && field->world()) {
            const cocos2d::Vec2 gravity = m_settings->values().gravity;
            zqb2::setGravity(field->world(), b2Vec2(gravity.x, gravity.y), modelName());
        }
    }
}

void ZQPObjectAssetPowerup::deactivateEffect() {
    if (!m_effectActive) return;
    if (auto sound = powerupModel()->endSound()) ZQSound::playAutoRelease(sound, kZQFieldSoundOwner, false, false);
    endTypeEffect();
    if (m_idleAnimation) {
        m_idleAnimation->stop();
        m_idleAnimation->removeFromParentAndCleanup(true);
    }
    takeStartAnimationOffCollector(true);
    if (m_startAnimation) {
        m_startAnimation->stop();
        m_startAnimation->removeFromParentAndCleanup(true);
    }
    // Cleared before the call below: when the destructor ends a still active powerup, the removed
    // state would otherwise enter this method again.
    m_effectActive = false;
    // With no label there is nothing left to show. Otherwise update() removes the powerup when a
    // label ends while it is dying.
    if (!m_coins.label && !m_points.label) setState(kZQPObjectStateRemoved);
}

// Does nothing without a collector, even when asked to stop, so deactivateEffect() stops the
// animation itself as well.
void ZQPObjectAssetPowerup::takeStartAnimationOffCollector(bool stop) {
    if (!m_collector || !m_startAnimation) return;
    const std::string behaviour = powerupModel()->animationBehaviour();
    if (behaviour == "kReplaceBehaviour" && m_characterConstraint) {
        m_collector->removeAnimationState(kStartStatePriority, m_startAnimation, nullptr);
        m_startAnimation->setVisible(false);
    } else if (behaviour == "kOverlayBehaviour") {
        m_collector->hideAnimation(m_startAnimation);
    }
    if (stop) m_startAnimation->stop();
}

void ZQPObjectAssetPowerup::onStartAnimationEnd() {
    if (!m_startAnimation) return;
    m_startAnimation->setVisible(false);
    // The animation has just run out by itself, so it need not be stopped.
    takeStartAnimationOffCollector(false);
}

void ZQPObjectAssetPowerup::setVisible(bool visible) {
    ZQPObjectAsset::setVisible(visible);
    if (!visible) {
        if (m_startAnimation) m_startAnimation->setVisible(false);
        if (m_idleAnimation) m_idleAnimation->setVisible(false);
        return;
    }
    // One call brings back one picture: the start animation if it is a hidden child of this node,
    // else the idle one. An animation that was taken off stays hidden.
    if (m_startAnimation && m_startAnimation->getParent() == this && !m_startAnimation->isVisible()) {
        m_startAnimation->setVisible(true);
    } else if (m_idleAnimation && m_idleAnimation->getParent() == this && !m_idleAnimation->isVisible()) {
        m_idleAnimation->setVisible(true);
    }
}

// ---- reward labels ----

void ZQPObjectAssetPowerup::showLabel(RewardLabel& reward, int amount) {
    if (!reward.label) return;
    reward.label->setString(std::to_string(amount));
    reward.label->setVisible(true);
    reward.shown = true;
    reward.time = 0.0f;
}

bool ZQPObjectAssetPowerup::advanceLabel(RewardLabel& reward, float dt) {
    if (!reward.label || !reward.shown) return false;
    reward.time += dt;
    const float t = reward.time;
    // Moves right in an arc that sinks a little: at 0.5 s the label is at (30, 50) with opacity
    // 127, at 1 s at (60, -20) and fully clear.
    reward.label->setPosition(kLabelRise * t, kLabelRise * std::sin(kLabelPi * t) - kLabelDrift * t);
    reward.label->setOpacity(static_cast<uint8_t>(std::max(0.0f, std::min(1.0f, 1.0f - t)) * 255.0f));
    // Past one second the label is hidden and marked as not shown, so true is returned for a
    // single update per showing.
    if (t <= 1.0f) return false;
    reward.label->setVisible(false);
    reward.shown = false;
    return true;
}

// ---- the frame ----

void ZQPObjectAssetPowerup::followCollector() {
    cocos2d::Node* parent = getParent();
    cocos2d::Vec2 position = m_collector->getPosition();
    cocos2d::Vec2 scale(m_collector->getScaleX(), m_collector->getScaleY());
    // Under another parent the collector's place is carried over through world space and the scale
    // is divided by the parent's: 1 under a parent scaled by 2 becomes 0.5.
    if (parent && parent != gameFieldLayer() && m_collector->getParent()) {
        position = parent->convertToNodeSpace(m_collector->getParent()->convertToWorldSpace(position));
        scale = cocos2d::Vec2(scale.x / parent->getScaleX(), scale.y / parent->getScaleY());
    }
    setPosition(position);
    if (b2Body* body = physicsBody())
        zqb2::setTransform(body, b2Vec2(position.x * zqb2::kMetresPerUnit, position.y * zqb2::kMetresPerUnit), body->GetAngle());
    setScale(scale.x, scale.y);
    // A dying collector loses the animation, but the effect itself runs on until its duration
    // ends.
    if (m_collector->state() == kZQPObjectStateDying && m_startAnimation) takeStartAnimationOffCollector(true);
}

void ZQPObjectAssetPowerup::sitAtScreenCentre() {
    cocos2d::Node* layer = gameFieldLayer();
    const cocos2d::Size window = cocos2d::Director::getInstance()->getWinSize();
    const cocos2d::Vec2 layerPosition = layer ? layer->getPosition() : cocos2d::Vec2::ZERO;
    // Subtracting the layer's offset cancels its scrolling: in a window 960 wide with the layer at
    // x = -300, the powerup goes to x = 780.
    setPosition(window.width / 2.0f - layerPosition.x, window.height / 2.0f - layerPosition.y);
    if (!m_startAnimation) return;
    const cocos2d::Size content = m_startAnimation->getContentSize();
    // The smaller ratio makes the whole animation fit: 480 by 160 in a 960 by 640 window gives
    // min(2, 4) = 2. An empty size is skipped to avoid dividing by zero.
    if (content.width > 0.0f && content.height > 0.0f)
        setScale(std::min(window.width / content.width, window.height / content.height));
}

void ZQPObjectAssetPowerup::update(float dt) {
    // Kept alive for the whole update: the steps below may end it.
    retain();
    ZQPObjectAsset::update(dt);
    if (m_startSound && !ZQPInputController::getInstance()->anyCharacterAlive()) {
        // With no character alive the sound fades by dt per update, so from a volume of 1 it takes
        // about one second.
        const float volume = std::max(0.0f, m_startSound->getVolume() - dt);
        m_startSound->setVolume(volume);
        if (volume <= 0.0f) delete m_startSound;
    }
    const bool coinsDone = advanceLabel(m_coins, dt);
    const bool pointsDone = advanceLabel(m_points, dt);
    if ((coinsDone || pointsDone) && state() == kZQPObjectStateDying) setState(kZQPObjectStateRemoved);
    if (m_characterConstraint && state() != kZQPObjectStateNormal && m_collector) {
        followCollector();
    } else if (m_screenConstraint && state() != kZQPObjectStateNormal) {
        sitAtScreenCentre();
    }
    if (state() == kZQPObjectStateActive) {
        // A duration of 0.05 with steps of 0.02 leaves 0.03, 0.01 and then -0.01, which ends it in
        // the third update. A duration of 0 ends at the first update that finds the powerup
        // active.
        if (m_remainingDuration > 0.0f) m_remainingDuration -= dt;
        if (m_remainingDuration <= 0.0f) setState(kZQPObjectStateDying);
    }
    if (m_nextCheckpointPending || m_endGamePending) {
        ZQPGameField* field = ZQPGameField::current();
        if (m_nextCheckpointPending) {
            // Cleared before the field is called, so the request is made once; without a current
            // field it is dropped.
            m_nextCheckpointPending = false;
            if (field) {
                field->activateNextCheckpoint();
                field->requestRestart(4);
            }
        }
        if (m_endGamePending) {
            m_endGamePending = false;
            if (field) field->finishLevel();
        }
    }
    // This may free the powerup, so no member may be touched after it.
    release();
}
