// The animation object: one part per frame-list entry (images, texts, units), placed in
// their parents, driven by the animation's clock while shown; its overrides stay on the
// parts, never in the models, and a part another parent removes never dangles.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "game2d/ZQPAnimationObject.h"
#include "game2d/ZQPObjectAssetUnit.h"
#include "game2d/ZQPObjectImage.h"
#include "game2d/ZQPObjectText.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQModelController.h"
#include "model/ZQPackKeyNames.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelObjectEntityProxy.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectLabel.h"
#include "tests/shell/ZQScreenTestBase.h"
#include "tests/support/ZQTestKeys.h"
#include "tests/support/ZQTestModel.h"
#include "tests/support/ZQWorldBuilder.h"

namespace {

namespace world = zqtest::world;

class ZQAnimationObjectTest : public zqtest::ZQScreenTestBase {
protected:
    std::shared_ptr<ZQModelObjectImage> image(const std::string& name, const cocos2d::Size& size,
                                              const cocos2d::Vec2& position = cocos2d::Vec2::ZERO) {
        auto model = ZQModelObjectImage::create(name);
        model->setImage(world::picture(name, size));
        model->setPosition(position);
        return model;
    }
};

TEST_F(ZQAnimationObjectTest, PartsAreBuiltPerEntryAndPlacedInTheirParents) {
    auto animation = ZQModelAnimation::create("Walk");
    auto body = image("Body", cocos2d::Size(100, 50));
    auto hat = image("Hat", cocos2d::Size(10, 10), cocos2d::Vec2(10, 20));
    auto caption = ZQModelObjectLabel::create("Caption");
    auto proxy = ZQModelObjectEntityProxy::create("Entity");
    for (auto& entry : {std::shared_ptr<ZQModel>(body), std::shared_ptr<ZQModel>(hat), std::shared_ptr<ZQModel>(caption),
                        std::shared_ptr<ZQModel>(proxy)})
        animation->addChild(entry, true);
    body->addChild(hat, true);  // the hat sits in the body
    ZQPAnimationObject* object = ZQPAnimationObject::create(animation);
    EXPECT_EQ(object->frameCount(), 4);
    EXPECT_NE(dynamic_cast<ZQPObjectImage*>(object->partAt(0)), nullptr);
    EXPECT_NE(dynamic_cast<ZQPObjectText*>(object->partAt(2)), nullptr);
    EXPECT_EQ(object->partAt(3), nullptr) << "an entity is made only when spawned";
    cocos2d::Node* hatPart = object->partAt(1);
    ASSERT_NE(hatPart, nullptr);
    EXPECT_EQ(hatPart->getParent(), object->partAt(0));
    EXPECT_EQ(hatPart->getPosition(), cocos2d::Vec2(60, 45)) << "from the middle of its parent";
    EXPECT_EQ(object->contentRect().size, cocos2d::Size(100, 50));
}

TEST_F(ZQAnimationObjectTest, TheClockEndsARunAfterItsDurationAndStopsWhenHidden) {
    auto animation = ZQModelAnimation::create("Clock");
    animation->setDuration(2.0f);
    animation->setLoop(false);
    animation->addChild(image("Face", cocos2d::Size(10, 10)), true);
    ZQPAnimationObject* object = ZQPAnimationObject::create(animation);
    int finished = 0;
    object->onFinished = [&finished] { ++finished; };
    int frame = 0;
    for (; frame < 200 && finished == 0; ++frame) object->update(1.0f / 60.0f);
    EXPECT_GT(frame, 120) << "not at exactly two seconds";
    EXPECT_LE(frame, 122);
    EXPECT_EQ(object->elapsed(), 0.0f);
    for (int i = 0; i < 125; ++i) object->update(1.0f / 60.0f);
    EXPECT_EQ(finished, 2) << "a run that does not loop still ends again";
    object->setVisible(false);
    const float elapsed = object->elapsed();
    object->update(1.0f);
    EXPECT_EQ(object->elapsed(), elapsed) << "hidden, its time stands";
}

// A duration counts its frames at thirty a second, cut toward zero. A duration from a game's
// numbers beyond any int takes the nearest int, and one that is not a number has no frames.
TEST_F(ZQAnimationObjectTest, ADurationCountsItsFramesAtThirtyASecond) {
    struct Case {
        float duration;
        int frames;
    };
    const Case cases[] = {
        {1.5f, 45},
        {0.99f, 29},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e10f, std::numeric_limits<int>::max()},
        {-std::numeric_limits<float>::infinity(), std::numeric_limits<int>::min()},
    };
    zqtest::installKeys(zqtest::coreKeyNames());
    for (const Case& c : cases) {
        auto timed = ZQModelAnimation::create("Timed");
        // Stored as a data file holds it: the setter would clamp NaN to the lowest float.
        zqtest::throughBytes([&](ZQPackContext& context) { context.putFloat(zqkey::value(), c.duration); },
                             [&](ZQPackContext& context) {
                                 timed->exactAttribute<ZQAttributeFloat>("Duration")->unpackAttributes(context);
                             });
        EXPECT_EQ(ZQPAnimationObject::create(timed)->durationInFrames(), c.frames) << c.duration;
    }
}

// Channels beyond any byte, from a game's numbers, go through the nearest int: the highest
// int's low byte is 255, the lowest int's and a NaN's (zero) 0.
TEST_F(ZQAnimationObjectTest, ColourAndAlphaReachTheParts) {
    struct Case {
        cocos2d::Color4F color;
        cocos2d::Color3B shown;
    };
    const Case cases[] = {
        {cocos2d::Color4F(1.0f, 0.5f, 0.0f, 0.25f), cocos2d::Color3B(255, 127, 0)},
        {cocos2d::Color4F(1e10f, -1e10f, std::numeric_limits<float>::quiet_NaN(), 1.0f), cocos2d::Color3B(255, 0, 0)},
    };
    for (const Case& c : cases) {
        auto animation = ZQModelAnimation::create("Tint");
        animation->addChild(image("Skin", cocos2d::Size(10, 10)), true);
        ZQPAnimationObject* object = ZQPAnimationObject::create(animation);
        object->setColor(c.color);
        EXPECT_EQ(object->partAt(0)->getColor(), c.shown) << c.color.r;
    }
}

// Each frame an image gives its picture the model's opacity: again after something else
// changed the picture's, and through the image's own opacity when the image passes it on.
TEST_F(ZQAnimationObjectTest, AnImageKeepsItsPictureAtTheModelsOpacity) {
    auto model = image("Glass", cocos2d::Size(10, 10));
    static_cast<ZQAttributeFloat*>(model->attribute("Opacity"))->setValue(0.5f);
    ZQPObjectImage* glass = ZQPObjectImage::create(model, 1.0f, true);
    // A stand-in for the sprite (the test's picture has no pixels to make one from).
    cocos2d::Node* picture = cocos2d::Node::create();
    glass->addChild(picture);
    glass->update(0.1f);
    const uint8_t half = picture->getOpacity();
    EXPECT_GT(half, 100);
    EXPECT_LT(half, 150);
    EXPECT_EQ(picture->getDisplayedOpacity(), half);

    picture->setOpacity(10);
    glass->update(0.1f);
    EXPECT_EQ(picture->getOpacity(), half);
    EXPECT_EQ(picture->getDisplayedOpacity(), half);

    glass->setCascadeOpacityEnabled(true);
    glass->setOpacity(102);
    glass->update(0.1f);
    EXPECT_EQ(picture->getOpacity(), half);
    EXPECT_EQ(picture->getDisplayedOpacity(), half * 102 / 255);
    glass->setCascadeOpacityEnabled(false);
    glass->update(0.1f);
    EXPECT_EQ(picture->getDisplayedOpacity(), half);
}

// A still image reads its model's values once, and again only after some value changed
// somewhere: a value set while it shows, quietly or not, reaches it at its next frame, and
// a node moved by hand goes back to its model's place.
TEST_F(ZQAnimationObjectTest, AStillImageTakesUpWhatChangesWhileItShows) {
    using Set = std::function<void(ZQModelObjectImage&, ZQPObjectImage&, bool silent)>;
    using Shows = std::function<bool(const ZQPObjectImage&, const cocos2d::Node& picture)>;
    struct Case {
        const char* what;
        Set set;
        Shows shows;
    };
    const Case cases[] = {
        {"position",
         [](ZQModelObjectImage& m, ZQPObjectImage&, bool silent) {
             static_cast<ZQAttributePoint*>(m.attribute("Position"))->setValue(cocos2d::Vec2(30, 40), silent);
         },
         [](const ZQPObjectImage& i, const cocos2d::Node&) { return i.getPosition() == cocos2d::Vec2(30, 40); }},
        {"rotation",
         [](ZQModelObjectImage& m, ZQPObjectImage&, bool silent) {
             static_cast<ZQAttributeFloat*>(m.attribute("Rotation"))->setValue(45.0f, silent);
         },
         [](const ZQPObjectImage& i, const cocos2d::Node&) { return i.getRotation() == 45.0f; }},
        {"scale",
         [](ZQModelObjectImage& m, ZQPObjectImage&, bool silent) {
             static_cast<ZQAttributePoint*>(m.attribute("Scale"))->setValue(cocos2d::Vec2(2, 3), silent);
         },
         [](const ZQPObjectImage& i, const cocos2d::Node&) { return i.getScaleX() == 2.0f && i.getScaleY() == 3.0f; }},
        {"opacity",
         [](ZQModelObjectImage& m, ZQPObjectImage&, bool silent) {
             static_cast<ZQAttributeFloat*>(m.attribute("Opacity"))->setValue(0.0f, silent);
         },
         [](const ZQPObjectImage&, const cocos2d::Node& picture) { return picture.getOpacity() == 0; }},
        {"the node moved by hand",
         [](ZQModelObjectImage&, ZQPObjectImage& i, bool) {
             i.setPosition(99, 99);
             i.setRotation(10.0f);
             i.setScale(4.0f, 4.0f);
         },
         [](const ZQPObjectImage& i, const cocos2d::Node&) {
             return i.getPosition() == cocos2d::Vec2(5, 6) && i.getRotation() == 0.0f && i.getScaleX() == 1.0f &&
                    i.getScaleY() == 1.0f;
         }},
    };
    for (const Case& c : cases) {
        for (const bool silent : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (silent ? ", set silently" : ""));
            auto model = image("Still", cocos2d::Size(10, 10), cocos2d::Vec2(5, 6));
            // Kept where its model puts it, not moved toward the screen's edges.
            ZQPObjectImage* shown = ZQPObjectImage::create(model, 1.0f, true, false);
            // A stand-in for the sprite (the test's picture has no pixels to make one from).
            cocos2d::Node* picture = cocos2d::Node::create();
            shown->addChild(picture);
            shown->update(0.1f);
            shown->update(0.1f);
            EXPECT_EQ(shown->getPosition(), cocos2d::Vec2(5, 6));
            EXPECT_EQ(picture->getOpacity(), 255);
            c.set(*model, *shown, silent);
            shown->update(0.1f);
            EXPECT_TRUE(c.shows(*shown, *picture));
        }
    }
}

// A spawner unit drawn at depth 0 goes below its animation: on the part, while the
// game's model keeps its depth; an image is kept off the screen edges the same way.
TEST_F(ZQAnimationObjectTest, OverridesStayOnThePartsNotInTheModels) {
    auto obstacle = world::obstacleAsset("Turret", cocos2d::Size(10, 10), world::animation("Turret Look"));
    world::UnitKind spawning;
    spawning.spawnAction = "kPermanentSpawning";
    auto turret = world::unitObject(obstacle, cocos2d::Vec2::ZERO, cocos2d::Vec2(1, 1), spawning);
    ASSERT_EQ(turret->zDepth(), 0);
    auto edge = image("Edge", cocos2d::Size(10, 10));
    edge->setStickToEdge(true);
    auto animation = ZQModelAnimation::create("Guarded");
    animation->addChild(turret, true);
    animation->addChild(edge, true);
    ZQPAnimationObject* object = ZQPAnimationObject::create(animation);
    auto* part = dynamic_cast<ZQPObjectAssetUnit*>(object->partAt(0));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getLocalZOrder(), -1);
    EXPECT_EQ(part->zDepth(), -1);
    EXPECT_EQ(turret->zDepth(), 0) << "the model is not changed";
    EXPECT_TRUE(edge->stickToEdge()) << "the model is not changed";
}

// Showing or hiding the animation reaches every part each time, also a picture that another
// hand showed or hid since, and a unit that is already as asked (it shows its own look).
TEST_F(ZQAnimationObjectTest, ShowingOrHidingReachesEveryPartEachTime) {
    auto obstacle = world::obstacleAsset("Post", cocos2d::Size(10, 10),
                                         world::animation("Post Look", world::picture("Post", cocos2d::Size(10, 10))));
    auto post = world::unitObject(obstacle, cocos2d::Vec2::ZERO, cocos2d::Vec2(1, 1), world::UnitKind());
    auto animation = ZQModelAnimation::create("Scene");
    animation->addChild(image("Sky", cocos2d::Size(10, 10)), true);
    animation->addChild(post, true);
    ZQPAnimationObject* object = ZQPAnimationObject::create(animation);
    cocos2d::Node* sky = object->partAt(0);
    auto* unit = dynamic_cast<ZQPObjectAssetUnit*>(object->partAt(1));
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->idleAnimation(), nullptr);
    for (const bool shown : {true, false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        object->setVisible(shown);
        sky->setVisible(!shown);
        unit->idleAnimation()->setVisible(!shown);
        object->setVisible(shown);
        EXPECT_EQ(sky->isVisible(), shown);
        EXPECT_EQ(unit->isVisible(), shown);
        EXPECT_EQ(unit->idleAnimation()->isVisible(), shown) << "the unit set its look again";
    }
}

// A part that another parent removes is held by the animation, which no longer drives it.
TEST_F(ZQAnimationObjectTest, APartRemovedElsewhereNeverDangles) {
    auto animation = ZQModelAnimation::create("Fragile");
    auto outer = image("Outer", cocos2d::Size(20, 20));
    auto inner = image("Inner", cocos2d::Size(10, 10));
    animation->addChild(outer, true);
    animation->addChild(inner, true);
    outer->addChild(inner, true);
    ZQPAnimationObject* object = ZQPAnimationObject::create(animation);
    object->retain();
    runFrames(1);  // nothing made here is held by the autorelease pool any more
    cocos2d::Node* innerPart = object->partAt(1);
    innerPart->retain();
    innerPart->removeFromParent();
    const int references = static_cast<int>(innerPart->getReferenceCount());
    innerPart->release();
    EXPECT_EQ(references, 2) << "the animation still holds it";
    // Walks over the parts leave the removed one alone.
    object->setVisible(false);
    object->setVisible(true);
    object->play();
    object->update(0.5f);
    object->setGlobalZOrder(3.0f);
    EXPECT_EQ(innerPart->getParent(), nullptr);
    EXPECT_NE(innerPart->getGlobalZOrder(), 3.0f);
    object->release();
}

}  // namespace
