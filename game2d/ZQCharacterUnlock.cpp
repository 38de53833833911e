/*
 * Carries out unlock attempts and looks characters up by position in a list fetched afresh from
 * the model controller at each lookup, so a stored position holds its meaning only while that list
 * keeps its order. Paying with coins is the one road that finishes here, through unlockAndSelect.
 * The store, video and link roads only report through the Outcome callbacks, and the caller has to
 * unlock afterwards.
 */
#include "game2d/ZQCharacterUnlock.h"

#include "common/ZQLog.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelComponentCharacterIcon.h"
#include "schema/ZQModelGeneralSettings.h"
#include "services/ZQAdController.h"
#include "services/ZQPSettingsController.h"
#include "services/ZQScoreStore.h"
#include "services/ZQServices.h"

namespace ZQCharacterUnlock {

std::vector<std::shared_ptr<ZQModelAssetCharacter>> characters() {
    return ZQModelController::getInstance()->modelsOfType<ZQModelAssetCharacter>();
}

std::shared_ptr<ZQModelAssetCharacter> characterAt(int position) {
    const auto all = characters();
    return position >= 0 && position < static_cast<int>(all.size()) ? all[static_cast<size_t>(position)] : nullptr;
}

int positionOf(const std::shared_ptr<ZQModelAssetCharacter>& character) {
    const auto all = characters();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == character) return static_cast<int>(i);
    // The -1 can be passed on to characterAt, which answers null for it.
    return -1;
}

std::shared_ptr<ZQModelComponentCharacterIcon> iconOf(const ZQModelAssetCharacter& character) {
    const auto icons = character.childrenOfType<ZQModelComponentCharacterIcon>();
    return icons.empty() ? nullptr : icons.front();
}

bool hasFrames(const std::shared_ptr<ZQModelAnimation>& animation) { return animation && !animation->frames().empty(); }

// The position must not be negative: the cast to unsigned would turn -1 into 4294967295. In run,
// characterAt has already turned such positions away.
void unlockAndSelect(int position) {
    ZQPSettingsController* settings = ZQPSettingsController::getInstance();
    settings->unlock(static_cast<unsigned>(position));
    settings->setSelectedCharacter(position);
    settings->save();
}

void run(int position, const Outcome& outcome) {
    auto character = characterAt(position);
    if (!character) return;
    const std::string& method = character->purchaseMethod();
    if (method == "kInGameCurrency") {
        if (ZQScoreStore::getInstance().entry("").spendCoins(character->price())) {
            unlockAndSelect(position);
            if (outcome.paidWithCoins) outcome.paidWithCoins();
            return;
        }
        if (outcome.notEnoughCoins) outcome.notEnoughCoins();
        zqLog("not enought coins to unlock");
        ZQServices::getInstance()->showConfirmation(ZQModelGeneralSettings::getInstance()->notEnoughCurrencyText(),
                                                    nullptr, nullptr);
    } else if (method == "kInAppPurchase") {
        // Without a store identifier or a buyFromStore callback the attempt ends silently, and the
        // caller hears nothing.
        if (!character->storeIdentifier().empty() && outcome.buyFromStore) outcome.buyFromStore(character->storeIdentifier());
    } else if (method == "kRewardedVideos") {
        // The callback is copied because the video can end long after run has returned, when the
        // caller's Outcome may be gone. A video closed before its reward calls nothing.
        auto rewarded = outcome.rewarded;
        ZQAdController::getInstance()->showRewardedVideo([rewarded](bool earned, bool) {
            if (earned && rewarded) rewarded();
        });
    } else if (method == "kWebLink") {
        // The character is the reward for following the link, and no one can tell whether
        // it was visited: it unlocks after the delay whatever became of the link (an empty
        // one, an address the desktop does not open, no browser at all). Only the opening
        // itself stays limited to web addresses.
        if (!character->webLink().empty()) ZQServices::getInstance()->openUrl(character->webLink());
        if (outcome.webLinkFollowed) outcome.webLinkFollowed();
    }
}

}  // namespace ZQCharacterUnlock
