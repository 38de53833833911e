#pragma once

#include <memory>

#include "game2d/ZQPObjectButton.h"

class ZQModelAssetPowerup;
class ZQModelObjectButtonPowerup;

// The button that fires a powerup ("Powerup Selection" holds the powerup model's id). The
// screen's powerup-button handler uses the powerup; the button names it and, after each
// use, starts its refill timer. Its count and timer labels, its visibility threshold and
// its enabling by the inventory come with the shop's buttons.
class ZQPObjectButtonPowerup : public ZQPObjectButton {
public:
    void setModel(const std::shared_ptr<ZQModelObjectButton>& model) override;

    // Null when "Powerup Selection" names no powerup asset.
    std::shared_ptr<ZQModelAssetPowerup> getPowerupModel() const { return m_powerupModel; }
    std::shared_ptr<ZQModelObjectButtonPowerup> powerupButtonModel() const;
    // After a use: with a "Refill Timeout" above 0, the powerup's refill timer starts (one
    // unit every "Refill Timeout" minutes up to "Max Refill", both truncated), unless one
    // runs already.
    void afterUse();

private:
    friend class ZQPObjectButton;
    ZQPObjectButtonPowerup() = default;

    std::shared_ptr<ZQModelAssetPowerup> m_powerupModel;
};
