#pragma once

#include "game2d/ZQPObjectButton.h"

// Buttons whose press does one thing of its own instead of the base activation: no release
// sound, no hiding for the interval, no click handler and no screen action.

// Opens the model's "URL" (the desktop opens no web pages); an empty address is logged.
class ZQPObjectButtonUrl : public ZQPObjectButton {
public:
    void activate() override;

private:
    friend class ZQPObjectButton;
    ZQPObjectButtonUrl() = default;
};

// Opens a page of the Facebook social network ("URL" and "Facebook ID"; nothing on the
// desktop); without both, it logs so.
class ZQPObjectButtonFacebook : public ZQPObjectButton {
public:
    void activate() override;

private:
    friend class ZQPObjectButton;
    ZQPObjectButtonFacebook() = default;
};

// Withdraws the player's consent to data use for advertising; the desktop's advertising
// keeps no consent, so there is nothing to withdraw.
class ZQPObjectButtonRevokeConsent : public ZQPObjectButton {
public:
    void activate() override {}

private:
    friend class ZQPObjectButton;
    ZQPObjectButtonRevokeConsent() = default;
};

// An on/off switch: each touch-down turns it over and sends input action 12 (turned off) or
// 11 (turned on) to the input controller's listeners. It starts on, or in the state last
// remembered for its model (the switch-state table), which it reads again at each press.
class ZQPObjectButtonSwitch : public ZQPObjectButton {
public:
    void setModel(const std::shared_ptr<ZQModelObjectButton>& model) override;
    void selected() override;
    void unselected() override;
    void activate() override {}

    bool isOn() const { return m_switchOn; }

private:
    friend class ZQPObjectButton;
    ZQPObjectButtonSwitch() = default;

    bool m_switchOn = true;
};
