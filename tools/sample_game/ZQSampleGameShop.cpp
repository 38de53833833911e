/*
 * Builds a shop screen and the menu button that goes with it, out of schema models whose
 * attributes are set by name. Small helpers make a scaled one-colour look and a character with its
 * purchase terms; makeShop joins them with the selector, the buying and using controls, and their
 * labels. Models refer to one another by id written as text, so the font and the powerup must
 * exist before the controls that name them. The result hands back the button, the screen and the
 * new assets for the caller to use.
 */
#include "tools/sample_game/ZQSampleGameShop.h"

#include <string>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectButtonPowerup.h"
#include "schema/ZQModelObjectButtonPurchase.h"
#include "schema/ZQModelObjectCharacterSelector.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/ZQModelScreen.h"
#include "tests/support/ZQWorldBuilder.h"

namespace zqsample {
namespace {

namespace world = zqtest::world;

void setNumber(ZQModel& model, const std::string& name, float value) {
    world::set<ZQAttributeFloat>(model, name, value);
}

std::shared_ptr<ZQModelAnimation> shopLook(Pictures& pictures, const std::string& name, Color color, float side) {
    // The scale is a ratio to kFrameSide, so a side equal to kFrameSide gives 1 and half of it
    // gives 0.5; both axes get the same factor and the picture stays undistorted.
    return world::animation(name, pictures.add(name, color), cocos2d::Vec2(side / kFrameSide, side / kFrameSide));
}

// The price is set whatever the method is, so a character sold another way passes 0, as the wizard
// does.
std::shared_ptr<ZQModelAssetCharacter> shopCharacter(Pictures& pictures, const std::string& name, Color color,
                                                     const std::string& method, float price) {
    auto character = ZQModelAssetCharacter::create(name);
    setText(*character, "Purchase Method", method);
    setNumber(*character, "Price", price);
    // The cast is unchecked: the attribute under this name must exist and hold an animation.
    static_cast<ZQAttributeAnimation*>(character->attribute("Default Animation"))
        ->setValue(shopLook(pictures, name + " Look", color, 96.0f));
    return character;
}

}  // namespace

// Changes its arguments as well as building new models: the menu gains a button, and each
// character found in runnerModels is set to free in place, while models of other kinds are passed
// over.
Shop makeShop(ZQModelScreen& menu, Pictures& pictures, const ZQModelFont& font, const ZQModelSound& click,
              const std::vector<std::shared_ptr<ZQModel>>& runnerModels) {
    Shop shop;
    // The action is left empty, and the button is returned in Shop.
    shop.menuButton = button(menu, pictures, font, click, "Shop", "SHOP", "", kShopButton, kShopColor);

    // The runner plays free; the others are unlocked in the shop.
    for (const auto& model : runnerModels)
        if (auto runner = std::dynamic_pointer_cast<ZQModelAssetCharacter>(model)) setText(*runner, "Purchase Method", "kFree");
    auto knight = shopCharacter(pictures, "Knight", kKnightColor, "kInGameCurrency", kKnightPrice);
    auto wizard = shopCharacter(pictures, "Wizard", kWizardColor, "kInAppPurchase", 0.0f);
    // The wizard is sold by this product name rather than by an in-game price, hence the 0 above.
    setText(*wizard, "Store Identifier", kWizardProduct);
    auto shield = ZQModelAssetPowerup::create("Shield");
    setText(*shield, "Powerup Type", "kPowerupInvincibility");

    // The qualified name is needed: the new local variable is also called screen and would hide
    // the function in its own initializer.
    auto screen = zqsample::screen("Shop", kShopKey);
    screen->addChild(background(pictures, "Shop Background", kShopBackground), true);
    screen->addChild(label("SHOP", font, kDesignWidth / 2, kTitleY, 2.0f, 5), true);

    auto selector = ZQModelObjectCharacterSelector::create("Heroes");
    selector->setPosition(cocos2d::Vec2(kSelectorBox.x, kSelectorBox.y));
    // Scale counts in hundreds of units, so the 600 by 160 box gives 6 by 1.6.
    selector->setScale(cocos2d::Vec2(kSelectorBox.width / 100.0f, kSelectorBox.height / 100.0f));
    selector->setZDepth(10);
    setNumber(*selector, "Spread", kSelectorSpread);
    setNumber(*selector, "Label Vertical Spacing", 40.0f);
    // The font is referred to by its id as text, so that id must already be final here.
    setText(*selector, "Label Name", std::to_string(font.id()));
    // The unlock control: one frame, a picture under the row.
    auto unlockLook = world::animation("Unlock Look", pictures.add("Unlock Button", kUnlockColor),
                                       cocos2d::Vec2(kUnlockButton.width / kFrameSide, kUnlockButton.height / kFrameSide));
    // Its frame sits below the row, in the selector's own space.
    if (auto frame = std::dynamic_pointer_cast<ZQModelObject>(unlockLook->frames().front()))
        frame->setPosition(cocos2d::Vec2(kUnlockButton.x - kSelectorBox.x, kUnlockButton.y - kSelectorBox.y));
    static_cast<ZQAttributeAnimation*>(selector->attribute("Unlock Button"))->setValue(unlockLook);
    screen->addChild(selector, true);
    // This label is a child of the screen, not of the selector, so it takes the box's own
    // coordinates; the frame above has the selector's position subtracted instead, giving 0 and
    // 250 - 380 = -130.
    screen->addChild(label("UNLOCK", font, kUnlockButton.x, kUnlockButton.y, 1.0f, 20), true);

    auto buy = ZQModelObjectButtonPurchase::create("Buy Shield");
    buy->setImage(pictures.add("Buy Shield Button", kBuyShieldColor));
    setText(*buy, "Type", "kPurchasePowerup");
    // The same id goes into the use button below, which ties buying and using to one powerup
    // asset.
    setText(*buy, "Powerup Selection", std::to_string(shield->id()));
    setText(*buy, "Purchase Method", "kInGameCurrency");
    setNumber(*buy, "Price", kShieldPrice);
    setNumber(*buy, "Quantity", 1.0f);
    place(*buy, kBuyShieldButton, 10);
    screen->addChild(buy, true);
    screen->addChild(label("BUY SHIELD", font, kBuyShieldButton.x, kBuyShieldButton.y, 1.0f, 20), true);

    auto use = ZQModelObjectButtonPowerup::create("Shield");
    use->setImage(pictures.add("Shield Button", kShieldColor));
    setText(*use, "Powerup Selection", std::to_string(shield->id()));
    place(*use, kShieldButton, 10);
    screen->addChild(use, true);

    button(*screen, pictures, font, click, "Shop Back", "BACK", "kBackButton", kShopBackButton, kBackColor);

    shop.screen = screen;
    // The runner is left out because it already belongs to the caller's runnerModels.
    shop.models = {knight, wizard, shield, screen};
    return shop;
}

}  // namespace zqsample
