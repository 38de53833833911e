#include "schema/ZQGameFieldSettings.h"

#include "schema/ZQModelGeneralSettings.h"

ZQGameFieldSettings* ZQGameFieldSettings::getInstance() {
    static ZQGameFieldSettings instance;
    return &instance;
}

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
    m_values.friction = general->friction;
    m_values.simulationTimeScale = general->simulationTimeScale;
    m_values.velocityScale = 1.0f - general->velocityDrag;
    m_values.rotationScale = general->rotationScale;
    m_values.restitution = general->restitution;
    m_values.platformFriction = general->platformFriction;
    m_values.scoreMultiplier = general->scoreMultiplier;
    m_values.gameplayAngleDirection = general->gameAngleDirection();
    m_values.upForceFromGround = general->upForceFromGround;
    fixedRotation = general->fixedRotation;
}

void ZQGameFieldSettings::saveSettings() {
    if (m_saveDepth++ > 0) return;
    m_saved = m_values;
    m_savedFixedRotation = fixedRotation;
}

void ZQGameFieldSettings::restoreSettings() {
    if (m_saveDepth <= 0) return;
    if (--m_saveDepth > 0) return;
    // The ground threshold is not among the saved values: it keeps what it was set to.
    const float groundThreshold = m_values.groundThreshold;
    m_values = m_saved;
    m_values.groundThreshold = groundThreshold;
    fixedRotation = m_savedFixedRotation;
}
