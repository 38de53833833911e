/*
 * Gives link and switch buttons their own reactions to the menu's calls. Links act in activate,
 * when the press is completed; the switch acts in selected, as soon as the finger goes down, and
 * its release only plays a sound.
 */
#include "game2d/ZQPObjectButtonLinks.h"

#include "common/ZQLog.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQSwitchStates.h"
#include "schema/ZQModelObjectButtonFacebook.h"
#include "schema/ZQModelObjectButtonUrl.h"
#include "services/ZQServices.h"

void ZQPObjectButtonUrl::activate() {
    // The cast also gives null for a model of another class, which ends in the same log line as an
    // empty address.
    auto model = std::dynamic_pointer_cast<ZQModelObjectButtonUrl>(buttonModel());
    if (!model || model->url().empty()) {
        zqLog("Button URL is empty");
        return;
    }
    ZQServices::getInstance()->openUrl(model->url());
}

void ZQPObjectButtonFacebook::activate() {
    auto model = std::dynamic_pointer_cast<ZQModelObjectButtonFacebook>(buttonModel());
    // One missing value is enough to stop here, as the call below needs both.
    if (!model || model->url().empty() || model->facebookId().empty()) {
        zqLog("Facebook button URL and ID is empty");
        return;
    }
    // The page id is for the network's own app; the desktop opens the page's address.
    ZQServices::getInstance()->openUrlWithFallback(model->facebookId(), model->url());
}

void ZQPObjectButtonSwitch::setModel(const std::shared_ptr<ZQModelObjectButton>& model) {
    ZQPObjectButton::setModel(model);
    ZQSwitchStates::find(model.get(), m_switchOn);
}

void ZQPObjectButtonSwitch::selected() {
    MenuItemSprite::selected();
    auto model = buttonModel();
    // Read again before turning over, because another button of the same model may have changed
    // the remembered state since.
    ZQSwitchStates::find(model.get(), m_switchOn);
    if (isEnabled() && model) playSound(model->clickSound());
    // Turned over before dispatching, so a listener that asks isOn sees the new state. From the
    // starting state of on, the first press sends the released action and the second the pressed
    // one.
    m_switchOn = !m_switchOn;
    const int action = m_switchOn ? ZQPInputController::kActionButtonPressed : ZQPInputController::kActionButtonReleased;
    ZQPInputController::getInstance()->dispatchAction(this, action, 0);
    ZQSwitchStates::store(model.get(), m_switchOn);
}

void ZQPObjectButtonSwitch::unselected() {
    MenuItemSprite::unselected();
    if (isEnabled() && buttonModel()) playSound(buttonModel()->releaseSound());
}
