/*
 * Ties a button to the powerup asset its model selects and starts that powerup's refill timer
 * after a use. setModel has to run first, since afterUse does nothing without a resolved powerup.
 */
#include "game2d/ZQPObjectButtonPowerup.h"

#include "model/ZQModelController.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelObjectButtonPowerup.h"
#include "common/ZQTruncateToInt.h"
#include "services/ZQPSettingsController.h"

void ZQPObjectButtonPowerup::setModel(const std::shared_ptr<ZQModelObjectButton>& model) {
    ZQPObjectButton::setModel(model);
    auto buttonModel = powerupButtonModel();
    m_powerupModel = buttonModel ? ZQModelController::getInstance()->modelById<ZQModelAssetPowerup>(
                                       buttonModel->powerupSelectionIndex())
                                 : nullptr;
}

std::shared_ptr<ZQModelObjectButtonPowerup> ZQPObjectButtonPowerup::powerupButtonModel() const {
    return ZQModelObjectButtonPowerup::castFrom(buttonModel());
}

void ZQPObjectButtonPowerup::afterUse() {
    auto model = powerupButtonModel();
    // The negated comparison also turns away a timeout that is not a number. Fractions are dropped
    // when the timer is started: a timeout of 2.9 is passed as 2.
    if (!model || !m_powerupModel || !(model->refillTimeout() > 0.0f)) return;
    ZQPSettingsController::getInstance()->startRefillTimer(static_cast<unsigned>(m_powerupModel->id()),
                                                           zqTruncateToInt(model->refillTimeout()),
                                                           zqTruncateToInt(model->maxRefill()));
}
