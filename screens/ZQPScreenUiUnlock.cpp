// Unlocking a random character the player can afford, paid with the global coins, or sold
// by the screen's character selector when it has one.
#include <vector>

#include "game2d/ZQPObjectButton.h"
#include "game2d/ZQPObjectCharacterSelector.h"
#include "model/ZQModelController.h"
#include "platform/ZQRandom.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelGeneralSettings.h"
#include "screens/ZQPScreenUi.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"
#include "services/ZQServices.h"

namespace {

const char* const kUnlockCharacter = "kUnlockCharacter";

// Positions (in the list of character models) of the locked characters whose price the
// global coin total covers.
std::vector<unsigned> affordableLockedCharacters() {
    std::vector<unsigned> positions;
    const int coins = ZQScoreStore::getInstance().entry("").coins.total;
    const auto characters = ZQModelController::getInstance()->modelsOfType<ZQModelAssetCharacter>();
    for (unsigned i = 0; i < characters.size(); ++i)
        if (!ZQPSettingsController::getInstance()->isUnlocked(i) && characters[i]->price() <= static_cast<float>(coins))
            positions.push_back(i);
    return positions;
}

}  // namespace

void ZQPScreenUi::bindUnlockCharacterButton() {
    ZQPObjectButton* button = findButtonByAction(kUnlockCharacter);
    if (!button) return;
    button->setCallback([this](cocos2d::Ref*) { onUnlockCharacterButton(); });
    refreshUnlockCharacterButton();
}

void ZQPScreenUi::refreshUnlockCharacterButton() {
    if (ZQPObjectButton* button = findButtonByAction(kUnlockCharacter))
        button->setVisible(!affordableLockedCharacters().empty());
}

void ZQPScreenUi::onUnlockCharacterButton() {
    const std::vector<unsigned> candidates = affordableLockedCharacters();
    if (candidates.empty()) {
        ZQServices::getInstance()->showConfirmation(ZQModelGeneralSettings::getInstance()->notEnoughCurrencyText(),
                                                    nullptr, nullptr);
        return;
    }
    const unsigned position = candidates[static_cast<size_t>(zqRand()) % candidates.size()];
    // A character selector on the screen shows the character sold and sells it itself
    // (its sounds, its labels, its own unlock road).
    if (ZQPObjectCharacterSelector* selector = characterSelector()) {
        selector->moveTo(static_cast<int>(position));
        selector->unlockCharacter(static_cast<int>(position));
        refreshUnlockCharacterButton();
        return;
    }
    const auto characters = ZQModelController::getInstance()->modelsOfType<ZQModelAssetCharacter>();
    if (ZQScoreStore::getInstance().entry("").spendCoins(characters[position]->price())) {
        ZQPSettingsController* settings = ZQPSettingsController::getInstance();
        settings->unlock(position);
        settings->setSelectedCharacter(static_cast<int>(position));
        settings->save();
    }
    refreshUnlockCharacterButton();
}
