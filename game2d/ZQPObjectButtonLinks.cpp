#include "game2d/ZQPObjectButtonLinks.h"

#include "common/ZQLog.h"
#include "game2d/ZQPInputController.h"
#include "game2d/ZQSwitchStates.h"
#include "schema/ZQModelObjectButtonFacebook.h"
#include "schema/ZQModelObjectButtonUrl.h"

void ZQPObjectButtonUrl::activate() {
    auto model = std::dynamic_pointer_cast<ZQModelObjectButtonUrl>(buttonModel());
    // The desktop opens no web pages: a set address is simply not followed.
    if (!model || model->url().empty()) zqLog("Button URL is empty");
}

void ZQPObjectButtonFacebook::activate() {
    auto model = std::dynamic_pointer_cast<ZQModelObjectButtonFacebook>(buttonModel());
    // The desktop opens no social pages.
    if (!model || model->url().empty() || model->facebookId().empty()) zqLog("Facebook button URL and ID is empty");
}

void ZQPObjectButtonSwitch::setModel(const std::shared_ptr<ZQModelObjectButton>& model) {
    ZQPObjectButton::setModel(model);
    ZQSwitchStates::find(model.get(), m_switchOn);
}

void ZQPObjectButtonSwitch::selected() {
    MenuItemSprite::selected();
    auto model = buttonModel();
    ZQSwitchStates::find(model.get(), m_switchOn);
    if (isEnabled() && model) playSound(model->clickSound());
    m_switchOn = !m_switchOn;
    const int action = m_switchOn ? ZQPInputController::kActionButtonPressed : ZQPInputController::kActionButtonReleased;
    ZQPInputController::getInstance()->dispatchAction(this, action, 0);
    ZQSwitchStates::store(model.get(), m_switchOn);
}

void ZQPObjectButtonSwitch::unselected() {
    MenuItemSprite::unselected();
    if (isEnabled() && buttonModel()) playSound(buttonModel()->releaseSound());
}
