/*
 * Checks the visuals and purchase defaults of actor assets. A UI unit actor made by the controller
 * brings an image with one sprite of its own, and a clone gets another such pair instead of
 * sharing it.
 */
#include <gtest/gtest.h>

#include "schema/ZQModelAssetActor.h"
#include "schema/ZQModelAssetUnitActorUi.h"
#include "schema/ZQModelSprite.h"
#include "schema/ZQModelSpriteContainer.h"
#include "schema/components/ZQSchemaComponentTest.h"

namespace {

class ZQActorAssetsTest : public ZQSchemaComponentTest {};

TEST_F(ZQActorAssetsTest, AUiUnitActorShowsAnUnregisteredImageOfItsOwn) {
    auto actor =
        std::static_pointer_cast<ZQModelAssetUnitActorUi>(controller()->createModel("ZQModelAssetUnitActorUi"));
    auto image = actor->mainVisual();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->name(), "");
    ASSERT_EQ(image->children().size(), 1u);
    EXPECT_EQ(image->children()[0]->className(), std::string("ZQModelSprite"));
    EXPECT_EQ(image->children()[0]->name(), "");
    // The image has an id but cannot be looked up by it: the actor holds it without registering it
    // in the controller.
    EXPECT_EQ(controller()->getModel(image->id()), nullptr);

    auto copy = std::static_pointer_cast<ZQModelAssetUnitActorUi>(actor->clone(false, false));
    ASSERT_NE(copy->mainVisual(), nullptr);
    EXPECT_NE(copy->mainVisual(), image);
    ASSERT_EQ(copy->mainVisual()->children().size(), 1u);
    // The sprite is compared as well as the image, since a new image could still hold the
    // original's sprite.
    EXPECT_NE(copy->mainVisual()->children()[0], image->children()[0]);
    EXPECT_TRUE(copy->isKindOf(ZQModelAssetUnitActor::staticClassId()));
    EXPECT_TRUE(copy->isKindOf(ZQModelAsset::staticClassId()));
}

TEST_F(ZQActorAssetsTest, AnActorIsOfferedByItsPurchaseSettings) {
    // A plain actor has no price, link or store entry and can still be selected; unlike the UI
    // unit actor it starts without a visual.
    auto actor = ZQModelAssetActor::create();
    EXPECT_TRUE(actor->canBeSelected());
    EXPECT_EQ(actor->price(), 0.0f);
    EXPECT_EQ(actor->purchaseMethod(), "");
    EXPECT_EQ(actor->webLink(), "");
    EXPECT_EQ(actor->storeIdentifier(), "");
    EXPECT_EQ(actor->mainVisual(), nullptr);
}

}  // namespace
