#include "game2d/ZQPObjectButtonPowerup.h"

#include <cstdio>
#include <string>

#include "common/ZQTruncateToInt.h"
#include "engine/2d/LabelBMFont.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelObjectButtonPowerup.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"

namespace {

// The first font model of the game (exactly of the font class), or null.
std::shared_ptr<ZQModelFont> firstFont() {
    for (const auto& font : ZQModelController::getInstance()->modelsOfType<ZQModelFont>())
        if (font->classId() == ZQModelFont::staticClassId()) return font;
    return nullptr;
}

constexpr float kTimerLabelRise = 30.0f;

}  // namespace

std::shared_ptr<ZQModelObjectButtonPowerup> ZQPObjectButtonPowerup::powerupButtonModel() const {
    return ZQModelObjectButtonPowerup::castFrom(buttonModel());
}

cocos2d::LabelBMFont* ZQPObjectButtonPowerup::makeLabel(float offsetY) {
    auto model = powerupButtonModel();
    auto font = firstFont();
    cocos2d::LabelBMFont* label = font ? font->createLabel() : nullptr;
    if (!label) return nullptr;
    const cocos2d::Size size = getContentSize();
    label->setAnchorPoint(cocos2d::Vec2(0.5f, 0.0f));
    label->setAlignment(cocos2d::TextHAlignment::CENTER);
    label->setScale(model->labelScale());
    label->setPosition(size.width * 0.5f + model->labelOffset().x,
                       size.height * 0.5f + offsetY - model->labelVerticalSpacing());
    addChild(label);
    return label;
}

void ZQPObjectButtonPowerup::setModel(const std::shared_ptr<ZQModelObjectButton>& model) {
    ZQPObjectButton::setModel(model);
    auto buttonModel = powerupButtonModel();
    if (!buttonModel) return;
    if (!buttonModel->unlimitedUse()) m_countLabel = makeLabel(buttonModel->labelOffset().y);
    m_powerupModel = ZQModelController::getInstance()->modelById<ZQModelAssetPowerup>(buttonModel->powerupSelectionIndex());
    if (m_powerupModel && m_powerupModel->classId() != ZQModelAssetPowerup::staticClassId()) m_powerupModel = nullptr;
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    if (m_powerupModel && m_countLabel) m_countLabel->setString(std::to_string(settings->inventoryCount(m_powerupModel)));
    if (buttonModel->refillTimeout() > 0.0f) {
        m_timerLabel = makeLabel(buttonModel->labelOffset().y + kTimerLabelRise);
        if (m_powerupModel && buttonModel->maxRefill() > static_cast<float>(settings->inventoryCount(m_powerupModel)))
            startRefillTimer();
    }
    update(0.0f);
}

void ZQPObjectButtonPowerup::update(float dt) {
    ZQPObjectButton::update(dt);
    auto model = powerupButtonModel();
    if (!model) return;
    const ZQPObjectButton::ScreenQueries& screens = screenQueries();
    if (model->visibilityThreshold() > 0.0f && screens.gameFieldRunning && screens.gameFieldRunning()) {
        const ZQScoreEntry& entry = ZQScoreStore::getInstance().currentEntry();
        if (entry.distance.current < model->visibilityThreshold() / 100.0f * entry.distance.best) {
            setVisible(false);
            return;
        }
    }
    setVisible(true);
    if (!m_powerupModel) return;
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    const int count = settings->inventoryCount(m_powerupModel);
    if (count <= 0 && !model->unlimitedUse()) setEnabled(false);
    else if (!screens.screenButtonsEnabled || screens.screenButtonsEnabled()) setEnabled(true);
    if (m_countLabel) m_countLabel->setString(std::to_string(count));
    if (!m_timerLabel) return;
    if (model->maxRefill() > static_cast<float>(count)) {
        const int64_t seconds = settings->refillSecondsLeft(static_cast<unsigned>(m_powerupModel->id()));
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                      static_cast<int>(seconds % 3600 / 60), static_cast<int>(seconds % 60));
        m_timerLabel->setString(text);
        m_timerLabel->setVisible(true);
    } else {
        m_timerLabel->setVisible(false);
    }
}

void ZQPObjectButtonPowerup::selected() {
    ZQPObjectButton::selected();
    auto model = powerupButtonModel();
    if (model && model->forceActionOnPress()) ZQPObjectButton::activate();
}

void ZQPObjectButtonPowerup::activate() {
    auto model = powerupButtonModel();
    // With "Force Action on Press" the powerup already fired on touch-down.
    if (model && model->forceActionOnPress()) return;
    ZQPObjectButton::activate();
}

void ZQPObjectButtonPowerup::startRefillTimer() {
    auto model = powerupButtonModel();
    if (!model || !m_powerupModel) return;
    ZQPSettingsController::getInstance()->startRefillTimer(static_cast<unsigned>(m_powerupModel->id()),
                                                           zqTruncateToInt(model->refillTimeout()),
                                                           zqTruncateToInt(model->maxRefill()));
}

void ZQPObjectButtonPowerup::afterUse() {
    auto model = powerupButtonModel();
    if (model && model->refillTimeout() > 0.0f) startRefillTimer();
}
