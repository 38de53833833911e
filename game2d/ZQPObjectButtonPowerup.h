#pragma once

#include <memory>

#include "game2d/ZQPObjectButton.h"

class ZQModelAssetPowerup;
class ZQModelObjectButtonPowerup;

namespace cocos2d {
class LabelBMFont;
}

// The button that fires a powerup ("Powerup Selection" holds the powerup model's id). The
// screen's powerup-button handler uses the powerup; the button shows how many the player
// holds (unless "Unlimited Use") and the time to the next refill, is disabled while the
// inventory is empty, hides until the run has gone "Visibility Threshold" percent of the
// best distance, and after each use starts the powerup's refill timer. With "Force Action
// on Press" it fires on touch-down.
class ZQPObjectButtonPowerup : public ZQPObjectButton {
public:
    void setModel(const std::shared_ptr<ZQModelObjectButton>& model) override;
    void update(float dt) override;
    void selected() override;
    void activate() override;

    // Null when "Powerup Selection" names no powerup asset.
    std::shared_ptr<ZQModelAssetPowerup> getPowerupModel() const { return m_powerupModel; }
    std::shared_ptr<ZQModelObjectButtonPowerup> powerupButtonModel() const;
    // After a use: with a "Refill Timeout" above 0, the powerup's refill timer starts (one
    // unit every "Refill Timeout" minutes up to "Max Refill", both truncated), unless one
    // runs already.
    void afterUse();

    cocos2d::LabelBMFont* countLabel() const { return m_countLabel; }
    cocos2d::LabelBMFont* timerLabel() const { return m_timerLabel; }

private:
    friend class ZQPObjectButton;
    ZQPObjectButtonPowerup() = default;

    cocos2d::LabelBMFont* makeLabel(float y);
    void startRefillTimer();

    std::shared_ptr<ZQModelAssetPowerup> m_powerupModel;
    cocos2d::LabelBMFont* m_countLabel = nullptr;
    cocos2d::LabelBMFont* m_timerLabel = nullptr;
};
