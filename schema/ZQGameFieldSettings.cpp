/*
 * Keeps one live set of movement and physics values, filled from the general settings and then
 * overwritten in layers by a screen scene, by a character's settings component or by single
 * setters. Both copy methods write straight into the live values, so the later call wins wherever
 * two sources share a field. saveState and restoreState bracket temporary changes with a depth
 * counter and one saved copy, which means each save needs its own restore. snapshot and putBack
 * carry live values, saved copy and depth together, so they can swap the whole state even between
 * a save and its restore.
 */
#include "schema/ZQGameFieldSettings.h"

#include <cmath>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "schema/ZQModelComponentCharacterGameplaySettings.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelScreenScene.h"

namespace {

// Pi divided by 180, so 180 degrees comes to about 3.14159 radians.
constexpr float kRadiansPerDegree = 0.017453292f;

// Leaves the target untouched when the lookup gives null, so a value the model does not carry
// keeps what an earlier layer wrote.
template <class A, class V>
void copyAttribute(const ZQModel& model, const char* name, V& target) {
    if (const A* attribute = model.exactAttribute<A>(name)) target = attribute->value();
}

}  // namespace

ZQGameFieldSettings* ZQGameFieldSettings::getInstance() {
    // Built on the first call, which is also when the constructor reads the general settings.
    static ZQGameFieldSettings instance;
    return &instance;
}

// Reads the general settings once, so a later change to them does not reach these values. The two
// deletion thresholds are not assigned here and start at the 550 and 300 of their declarations.
ZQGameFieldSettings::ZQGameFieldSettings() {
    auto general = ZQModelGeneralSettings::getInstance();
    m_values.moveSpeed = general->moveSpeed;
    m_values.gravity = general->gravity;
    m_values.upForce = general->upForce;
    m_values.bounceForce = general->bounceForce;
    m_values.characterFriction = general->characterFriction;
    m_values.upForceCounter = general->upForceCounter;
    m_values.upForceDuration = general->upForceDuration;
    m_values.groundThreshold = general->groundThreshold;
    m_values.leftLeanForce = general->leftLeanForce;
    m_values.rightLeanForce = general->rightLeanForce;
    m_values.gameSpeedMin = general->gameSpeedMin;
    m_values.gameSpeedMax = general->gameSpeedMax;
    m_values.gameSpeedIncrease = general->gameSpeedIncrease;
    m_values.gameSpeed = general->gameSpeed;
    m_values.friction = general->friction;
    m_values.simulationTimeScale = general->simulationTimeScale;
    // Until a game field copies its world's "Velocity Drag" (which is applied as stored,
    // 1 by default), the value is 1 minus the general settings' factor.
    m_values.velocityScale = 1.0f - general->velocityDrag;
    m_values.rotationScale = general->rotationScale;
    m_values.restitution = general->restitution;
    m_values.platformFriction = general->platformFriction;
    m_values.scoreMultiplier = general->scoreMultiplier;
    m_values.gameplayAngleDirection = general->gameAngleDirection();
    m_values.upForceFromGround = general->upForceFromGround;
    m_values.directMovement = general->directMovement;
    m_values.forcedMovement = general->forcedMovement;
    m_values.imageDirection = general->imageDirection;
    fixedRotation = general->fixedRotation;
}

void ZQGameFieldSettings::copyFromScreen(const std::shared_ptr<ZQBaseModelScreenScene>& screen) {
    if (!screen) return;
    m_values.gravity = screen->gravity();
    m_values.simulationTimeScale = screen->timeWarp();
    // Only the limits and the increase come from the scene; the current gameSpeed stays as it was.
    m_values.gameSpeedMin = screen->gameSpeedMin();
    m_values.gameSpeedMax = screen->gameSpeedMax();
    m_values.gameSpeedIncrease = screen->speedIncrease();
    m_values.friction = screen->friction();
    m_values.velocityScale = screen->velocityDrag();
    m_values.restitution = screen->bounce();
    m_values.scoreMultiplier = screen->scoreMultiplier();
    m_values.gameplayAngleDirection = screen->gameDirection();
    m_values.sidesDeletionThreshold = screen->sidesDeletionThreshold();
    m_values.backDeletionThreshold = screen->backDeletionThreshold();
}

// The attribute names differ from the fields they fill: "Jump Timeout" goes to upForceDuration,
// "Air Drag" to characterFriction and "Max Speed" to moveSpeed. Renaming an attribute without
// changing its text here would silently leave the field at its earlier value.
void ZQGameFieldSettings::copyFromCharacterSettings(
    const std::shared_ptr<ZQModelComponentCharacterGameplaySettings>& settings) {
    if (!settings) return;
    const ZQModel& model = *settings;
    copyAttribute<ZQAttributePoint>(model, "Max Speed", m_values.moveSpeed);
    copyAttribute<ZQAttributePoint>(model, "Bounce Force", m_values.bounceForce);
    copyAttribute<ZQAttributePoint>(model, "Jump Force", m_values.upForce);
    copyAttribute<ZQAttributeFloat>(model, "Jump Timeout", m_values.upForceDuration);
    copyAttribute<ZQAttributeFloat>(model, "Jump Counter", m_values.upForceCounter);
    copyAttribute<ZQAttributeFloat>(model, "Ground Threshold", m_values.groundThreshold);
    copyAttribute<ZQAttributeBool>(model, "Jump From Ground", m_values.upForceFromGround);
    copyAttribute<ZQAttributeFloat>(model, "Right Lean Force", m_values.rightLeanForce);
    copyAttribute<ZQAttributeFloat>(model, "Left Lean Force", m_values.leftLeanForce);
    copyAttribute<ZQAttributeFloat>(model, "Platform Friction", m_values.platformFriction);
    copyAttribute<ZQAttributeFloat>(model, "Rotation Drag", m_values.rotationScale);
    copyAttribute<ZQAttributePoint>(model, "Air Drag", m_values.characterFriction);
    copyAttribute<ZQAttributeBool>(model, "Direct Movement", m_values.directMovement);
    copyAttribute<ZQAttributeBool>(model, "Forced Movement", m_values.forcedMovement);
    // fixedRotation lives outside Values, which is why saving, restoring and snapshots each handle
    // it on its own.
    copyAttribute<ZQAttributeBool>(model, "Fixed Rotation", fixedRotation);
    copyAttribute<ZQAttributeBool>(model, "Image Direction", m_values.imageDirection);
}

cocos2d::Vec2 ZQGameFieldSettings::gameplayDirection() const {
    // The minus sign turns the clockwise angle into the counterclockwise one that cos and sin
    // expect: 0 gives (1, 0), and 90 gives about (0, -1).
    const float angle = -m_values.gameplayAngleDirection * kRadiansPerDegree;
    return cocos2d::Vec2(std::cos(angle), std::sin(angle));
}

void ZQGameFieldSettings::saveState() {
    // The test sees the depth before it is raised: the first save finds 0, copies and leaves 1,
    // while a second finds 1, leaves 2 and keeps the first copy.
    if (m_saveDepth++ > 0) return;
    m_saved = m_values;
    m_savedFixedRotation = fixedRotation;
}

void ZQGameFieldSettings::restoreState() {
    // Stops an unmatched restore from taking the depth to -1, where the next save would only bring
    // it back to 0 and its own restore would then do nothing.
    if (m_saveDepth <= 0) return;
    // After two saves the first restore goes from 2 to 1 and stops here; the second reaches 0 and
    // puts the values back.
    if (--m_saveDepth > 0) return;
    putBackSaved();
}

void ZQGameFieldSettings::resetSaveDepth() {
    // At depth 0 the saved copy may be left over from an earlier save, or never filled, so it must
    // not be used.
    if (m_saveDepth > 0) putBackSaved();
    m_saveDepth = 0;
}

ZQGameFieldSettings::Snapshot ZQGameFieldSettings::snapshot() const {
    // The initializers follow the declaration order of Snapshot; the two bools sit side by side,
    // and swapping them would still compile.
    return Snapshot{m_values, m_saved, fixedRotation, m_savedFixedRotation, m_saveDepth};
}

void ZQGameFieldSettings::putBack(const Snapshot& snapshot) {
    m_values = snapshot.values;
    m_saved = snapshot.saved;
    fixedRotation = snapshot.fixedRotation;
    m_savedFixedRotation = snapshot.savedFixedRotation;
    // The depth has to come back with the saved copy: a snapshot taken at depth 1 still has one
    // restore due, and that restore reads the copy put back here.
    m_saveDepth = snapshot.saveDepth;
}

// Leaves the depth alone; the callers change it.
void ZQGameFieldSettings::putBackSaved() {
    // The values that are never saved keep what they were set to since.
    Values restored = m_saved;
    // Live values are laid over the saved copy for the fields that must survive. If gravity and
    // gameSpeed both changed since the save, gravity goes back and gameSpeed keeps its new value.
    // A field added to Values is restored unless it gets a line here.
    restored.groundThreshold = m_values.groundThreshold;
    restored.directMovement = m_values.directMovement;
    restored.forcedMovement = m_values.forcedMovement;
    restored.imageDirection = m_values.imageDirection;
    restored.gameSpeed = m_values.gameSpeed;
    restored.sidesDeletionThreshold = m_values.sidesDeletionThreshold;
    restored.backDeletionThreshold = m_values.backDeletionThreshold;
    m_values = restored;
    fixedRotation = m_savedFixedRotation;
}
