#pragma once

#include <memory>
#include <vector>

#include "tools/sample_game/ZQSampleGameParts.h"

class ZQModel;

// The shop, reached from the menu's SHOP button: a character selector over the runner
// (free), a knight for coins and a wizard sold by the store, an unlock button under it, a
// button that buys a shield powerup for coins and the shield's button with its count, and
// BACK to the menu.
namespace zqsample {

constexpr const char* kShopKey = "Shop";
constexpr Box kSelectorBox{568.0f, 380.0f, 600.0f, 160.0f};
constexpr float kSelectorSpread = 200.0f;
constexpr Box kUnlockButton{568.0f, 250.0f, 220.0f, 64.0f};
constexpr Color kUnlockColor{200, 120, 40};
constexpr Box kBuyShieldButton{300.0f, 130.0f, 260.0f, 64.0f};
constexpr Color kBuyShieldColor{46, 173, 75};
constexpr Box kShieldButton{620.0f, 130.0f, 120.0f, 64.0f};
constexpr Color kShieldColor{60, 160, 220};
constexpr Box kShopBackButton{940.0f, 130.0f, 220.0f, 64.0f};
constexpr Color kShopBackground{60, 30, 70};
constexpr Color kKnightColor{180, 180, 200};
constexpr Color kWizardColor{120, 60, 200};
constexpr float kKnightPrice = 3.0f;
constexpr float kShieldPrice = 2.0f;
constexpr const char* kWizardProduct = "sample.wizard";

struct Shop {
    std::shared_ptr<ZQModelScreen> screen;
    // The button on the menu that leads to the shop.
    std::shared_ptr<ZQModelObjectButton> menuButton;
    std::vector<std::shared_ptr<ZQModel>> models;
};

// Adds the SHOP button to the menu; `runnerModels` are the runner world's models, whose
// character becomes the free first one of the selector.
Shop makeShop(ZQModelScreen& menu, Pictures& pictures, const ZQModelFont& font, const ZQModelSound& click,
              const std::vector<std::shared_ptr<ZQModel>>& runnerModels);

}  // namespace zqsample
