// Buttons placed in a 2D world, on a headless field: each placement of the button's section
// has its button, whatever the model's "Interval" and "Hide For Interval" (the interval rule
// is the screens'), a plain button whose pictures are its "Image" with the pressed one
// tinted (128, 128, 128) and the disabled one (60, 60, 60), never "Image Selected"; without
// an image, a transparent 100 by 100 button with no other picture.
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "engine/2d/Menu.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "game2d/ZQDummyTexture.h"
#include "game2d/ZQPObjectButton.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelSprite.h"
#include "schema/ZQModelSpriteContainer.h"
#include "tests/field2d/ZQFieldTestBase.h"

namespace {

using zqtest::ZQFieldTestBase;
namespace world = zqtest::world;

// Four placements outnumber the longest interval in the cases (2), so a button left out by
// interval counting would show as a wrong count at one of them.
constexpr int kPlacements = 4;
// The two sizes differ so that a picture's size alone tells which of the two a button was built
// from.
const cocos2d::Size kImageSize(60.0f, 30.0f), kImageSelectedSize(90.0f, 90.0f);
const cocos2d::Vec2 kButtonPlace(240.0f, 250.0f);

class ZQWorldButtonTest : public ZQFieldTestBase {
protected:
    void SetUp() override {
        ZQFieldTestBase::SetUp();
        // Before "::" the name world means the namespace alias; elsewhere in the fixture, as here,
        // it is the inherited member.
        holdStill(*world);
        addGroundAndCharacter(standingStill());
    }
    // The frame cache is a singleton that outlives the field, so it is emptied here, after the
    // field is gone; otherwise frames registered for one case would still be found by the next.
    void TearDown() override {
        ZQFieldTestBase::TearDown();
        cocos2d::SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
    // A picture whose one frame the engine can draw, of that size.
    static std::shared_ptr<ZQModelSpriteContainer> drawablePicture(const std::string& name, const cocos2d::Size& size) {
        auto picture = world::picture(name, size);
        // The cast is unchecked: it relies on the picture's first child being its sprite.
        auto sprite = std::static_pointer_cast<ZQModelSprite>(picture->children().front());
        // The frame is registered under the name the sprite itself gives, so a lookup by that name
        // finds it. The rectangle sets the drawn size, 60 by 30 for the image.
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFrame(
            cocos2d::SpriteFrame::createWithTexture(getDummyTexture(), cocos2d::Rect(cocos2d::Vec2::ZERO, size)),
            sprite->frameName());
        return picture;
    }
    // The buttons of that model the field has placed, in the menus it placed them in.
    std::vector<ZQPObjectButton*> placedButtons(const std::shared_ptr<ZQModelObjectButton>& model) const {
        // Only menus directly under the camera node that carry the menu tag are searched, and a
        // button counts when it holds this very model, not an equal one. The pointers are not
        // retained, so they are good only while the field keeps the buttons.
        std::vector<ZQPObjectButton*> found;
        for (cocos2d::Node* child : field->cameraNode()->getChildren()) {
            auto* menu = dynamic_cast<cocos2d::Menu*>(child);
            if (!menu || menu->getTag() != ZQPScreen::kMenuTag) continue;
            for (cocos2d::Node* item : menu->getChildren())
                if (auto* button = dynamic_cast<ZQPObjectButton*>(item); button && button->buttonModel() == model)
                    found.push_back(button);
        }
        return found;
    }
};

TEST_F(ZQWorldButtonTest, EveryPlacementHasAButtonOfTheImageTinted) {
    struct Case {
        const char* what;
        bool image;
        float interval;
        bool hideForInterval;
        bool imageSelected;
    };
    const Case cases[] = {
        {"no interval", true, 0.0f, false, false},
        {"shown for one build", true, 1.0f, false, false},
        {"hidden for two builds", true, 2.0f, true, false},
        {"an image selected", true, 0.0f, false, true},
        {"an image selected and an interval", true, 1.0f, true, true},
        {"no image, an interval", false, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so each case first tears that field down and
        // starts on a fresh one; the last case's field is left to the framework's own TearDown.
        TearDown();
        SetUp();
        auto model = ZQModelObjectButton::create("Sign");
        if (c.image) model->setImage(drawablePicture("Sign Look", kImageSize));
        if (c.imageSelected) world::set<ZQAttributeSprite>(*model, "Image Selected", drawablePicture("Sign Pressed", kImageSelectedSize));
        world::set<ZQAttributeFloat>(*model, "Interval", c.interval);
        world::set<ZQAttributeBool>(*model, "Hide For Interval", c.hideForInterval);
        model->setStickToEdge(false);
        model->setPosition(kButtonPlace);
        model->resetIntervalCountdown();  // as loading leaves it
        auto signs = world::section("Signs", 500.0f, false, 1e9f);
        signs->addChild(model, true);
        world->addChild(signs, true);
        ASSERT_NE(playWorld(), nullptr);

        for (int placement = 1; placement <= kPlacements; ++placement) {
            // The same section is placed again and again, at 1000, 2000, 3000 and 4000.
            field->addLevelSection(signs, 1000.0f * static_cast<float>(placement));
            // Creation is queued, so the queue is run until it reports that it is done; counting
            // earlier could miss buttons still waiting.
            while (!field->updateObjectCreationQueue()) {
            }
            // The count is cumulative: buttons of earlier placements must still be there, so the
            // third placement expects three.
            EXPECT_EQ(placedButtons(model).size(), static_cast<size_t>(placement)) << "placement " << placement;
        }
        for (ZQPObjectButton* button : placedButtons(model)) {
            // The search also accepts derived classes, so the exact type is checked here.
            EXPECT_EQ(typeid(*button), typeid(ZQPObjectButton));
            EXPECT_EQ(button->getPosition(), kButtonPlace) << "the section's place is not added to a button";
            auto* normal = dynamic_cast<cocos2d::Sprite*>(button->getNormalImage());
            ASSERT_NE(normal, nullptr);
            // Both are read before the image is considered, because without one they are expected
            // to be null, which the cast passes through.
            auto* selected = dynamic_cast<cocos2d::Sprite*>(button->getSelectedImage());
            auto* disabled = dynamic_cast<cocos2d::Sprite*>(button->getDisabledImage());
            if (!c.image) {
                EXPECT_EQ(normal->getContentSize(), cocos2d::Size(100.0f, 100.0f));
                EXPECT_EQ(normal->getOpacity(), 0);
                EXPECT_EQ(selected, nullptr);
                EXPECT_EQ(disabled, nullptr);
                continue;
            }
            EXPECT_EQ(normal->getContentSize(), kImageSize);
            ASSERT_NE(selected, nullptr);
            ASSERT_NE(disabled, nullptr);
            EXPECT_EQ(selected->getContentSize(), kImageSize) << "the pressed picture is the image, not Image Selected";
            // The pressed and disabled pictures share the normal one's size, so only the colour
            // tells them apart.
            EXPECT_EQ(selected->getColor(), cocos2d::Color3B(128, 128, 128));
            EXPECT_EQ(disabled->getContentSize(), kImageSize);
            EXPECT_EQ(disabled->getColor(), cocos2d::Color3B(60, 60, 60));
        }
    }
}

}  // namespace
