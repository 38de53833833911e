#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZQModelAnimation;
class ZQModelAssetCharacter;
class ZQModelComponentCharacterIcon;

// The playable characters and the ways to unlock one, shared by character-unlock buttons
// and the character selector. A character is named by its position in the model
// controller's list of character assets, in the settings store's selected character and
// unlock state alike.
namespace ZQCharacterUnlock {

std::vector<std::shared_ptr<ZQModelAssetCharacter>> characters();
// The character at that position, or null outside the list.
std::shared_ptr<ZQModelAssetCharacter> characterAt(int position);
// The position of the character in the list, or -1.
int positionOf(const std::shared_ptr<ZQModelAssetCharacter>& character);
// The character's first icon component, or null.
std::shared_ptr<ZQModelComponentCharacterIcon> iconOf(const ZQModelAssetCharacter& character);
bool hasFrames(const std::shared_ptr<ZQModelAnimation>& animation);

// Unlocks the character, selects it and saves the settings store.
void unlockAndSelect(int position);

// How one unlock attempt ends, for the caller's own part: each may be empty.
struct Outcome {
    // Coins paid and the character unlocked and selected (already saved).
    std::function<void()> paidWithCoins;
    // The coins fell short (the not-enough-currency text follows this call).
    std::function<void()> notEnoughCoins;
    // The store road: the caller sets itself as the purchase listener for this product.
    std::function<void(const std::string& productId)> buyFromStore;
    // The rewarded video was watched to its reward.
    std::function<void()> rewarded;
    // The web link was followed (opened when it could be); the caller unlocks after a delay.
    std::function<void()> webLinkFollowed;
};

// One unlock attempt for the character at that position, by its "Purchase Method":
// "kInGameCurrency" pays "Price" out of the global coins (the not-enough-currency text when
// short), "kInAppPurchase" asks the store for "Store Identifier", "kRewardedVideos" shows a
// rewarded video, "kWebLink" opens "Web Link" in the browser when it is a web address and
// unlocks after a delay in any case; other methods start nothing.
void run(int position, const Outcome& outcome);

}  // namespace ZQCharacterUnlock
