// The 2D animation component of a placed 3D asset: where its animation object sits (a
// billboard, a 3D holder, or the entity itself in 2D mode), enabling by signal or by
// default, the "End" signal, depths and boxes.
#include <gtest/gtest.h>

#include <memory>

#include "components/ZQComponentAnimation.h"
#include "engine/3d/BillBoard.h"
#include "game2d/ZQPAnimationObjectStandIn.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeInt.h"
#include "model/ZQAttributeVector3D.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentAnimation.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelObjectImage.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

// Tests describe components as models under `asset` with look(), build the placed entity from it
// with entity(), then fetch the built components by name. All attributes and connections are set
// on the models before entity() is called, because the tests check what the components make of
// them at the start.
class ZQComponentAnimationTest : public zqtest::HeadlessEngineTest {
protected:
    std::shared_ptr<ZQModelAssetUnitActor> asset = ZQModelAssetUnitActor::create("Gadget");

    // Returns the model so that a test can still set more attributes or connect it. The order of
    // the calls is the order of the asset's children.
    std::shared_ptr<ZQModelComponentAnimation> look(const char* name, bool billboard, bool mode3D) {
        auto animation = ZQModelAnimation::create(std::string(name) + " Animation");
        animation->addChild(ZQModelObjectImage::create("Frame"), true);  // 100 x 100 without a picture
        // One second is the length the "End" test counts its frames against.
        animation->setDuration(1.0f);
        auto model = ZQModelComponentAnimation::create(name);
        static_cast<ZQAttributeAnimation*>(model->attribute("Animation"))->setValue(animation);
        static_cast<ZQAttributeBool*>(model->attribute("Billboard"))->setValue(billboard, true);
        static_cast<ZQAttributeBool*>(model->attribute("3D Mode"))->setValue(mode3D, true);
        asset->addChild(model, true);
        return model;
    }
    ZQEntityAssetCc* entity() {
        auto* made = ZQEntityAssetCc::create(ZQModelEntityAsset::create("Placed", asset), nullptr);
        scene->addChild(made);
        return made;
    }
    static ZQComponentAnimation* component(ZQEntityAssetCc* entity, const char* name) {
        // The cast is unchecked: the name must belong to an animation component, and an unknown
        // name has to be caught by the caller.
        return static_cast<ZQComponentAnimation*>(entity->componentByName(name));
    }
};

TEST_F(ZQComponentAnimationTest, TheObjectSitsInABillboardAHolderOrTheEntity) {
    // The three looks cover the three parents: billboard in 3D mode, no billboard in 3D mode, and
    // 2D mode.
    look("Facing", true, true);
    auto holderModel = look("Upright", false, true);
    static_cast<ZQAttributeBool*>(holderModel->attribute("2 Sided"))->setValue(true, true);
    auto flatModel = look("Flat", false, false);
    static_cast<ZQAttributeInt*>(flatModel->attribute("Depth Order"))->setValue(7, true);
    ZQEntityAssetCc* placed = entity();
    ZQPAnimationObject* facing = component(placed, "Facing")->animationObject();
    ZQPAnimationObject* upright = component(placed, "Upright")->animationObject();
    ZQPAnimationObject* flat = component(placed, "Flat")->animationObject();
    // Stops here if an object is lacking, since everything below dereferences all three.
    ASSERT_TRUE(facing && upright && flat);
    EXPECT_NE(dynamic_cast<cocos2d::BillBoard*>(facing->getParent()), nullptr);
    EXPECT_EQ(facing->getParent()->getParent(), placed);
    auto* holder = dynamic_cast<ZQSprite3D*>(upright->getParent());
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->faceCullingKept) << "two-sided";
    EXPECT_EQ(holder->getLightMask(), 2u) << "outside a 3D scene";
    EXPECT_EQ(flat->getParent(), placed);
    EXPECT_EQ(flat->getLocalZOrder(), 7);

    // To 2D mode and back: the billboard goes, the object stays the same.
    ZQComponentAnimation* animation = component(placed, "Facing");
    cocos2d::Node* billboard = facing->getParent();
    animation->set3DMode(false);
    EXPECT_EQ(facing->getParent(), placed);
    EXPECT_EQ(billboard->getParent(), nullptr);
    // Billboard mode is switched off while the component is in 2D mode. It takes effect on the
    // return to 3D, where the object gets a plain holder instead of a new billboard.
    animation->setBillboardMode(false);
    animation->set3DMode(true);
    EXPECT_NE(dynamic_cast<ZQSprite3D*>(facing->getParent()), nullptr);

    // Depths: the object's z in 3D mode; the model's "Depth Order" in 2D mode, whatever
    // was set since.
    animation->setPosition3D(cocos2d::Vec3(0, 0, 0.5f));
    // The depth is the z position times 50: 0.5 gives 25.
    EXPECT_FLOAT_EQ(animation->globalDepth(), 25.0f);
    // setDepth moves the node to order 3, but globalDepth still answers 7 from the model, so the
    // two can differ after a change at run time.
    component(placed, "Flat")->setDepth(3);
    EXPECT_EQ(flat->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(component(placed, "Flat")->globalDepth(), 7.0f);
}

TEST_F(ZQComponentAnimationTest, AConnectedEnableWaitsForItsSignalAndEndSendsOne) {
    look("Looping", true, true);
    auto waiting = look("Waiting", true, true);
    // "End" of the first drives "Enabled" of the second.
    asset->children().front()->attribute("End")->connect(waiting->attribute("Enabled"), true);
    ZQEntityAssetCc* placed = entity();
    ZQComponentAnimation* looping = component(placed, "Looping");
    ZQComponentAnimation* second = component(placed, "Waiting");
    EXPECT_TRUE(looping->isEnabled());
    EXPECT_TRUE(looping->animationObject()->isVisible());
    EXPECT_FALSE(second->isEnabled());
    EXPECT_FALSE(second->animationObject()->isVisible());
    // 59 frames stay just short of the one-second animation. The next step covers two frames at
    // once, so it passes the end clearly and rounding in the summed time cannot decide the result.
    for (int i = 0; i < 59; ++i) placed->update(zqtest::kFrame);
    EXPECT_FALSE(second->isEnabled()) << "before the end";
    placed->update(2 * zqtest::kFrame);
    EXPECT_TRUE(second->isEnabled());
    EXPECT_TRUE(second->animationObject()->isVisible());

    // Disabling only hides; a new animation keeps the object hidden.
    second->setEnabled(false);
    // value() gives a more general pointer, so it is cast back to the animation type. Setting even
    // the same animation again must not make a disabled component visible.
    second->setAnimation(std::static_pointer_cast<ZQModelAnimation>(
        static_cast<ZQAttributeAnimation*>(waiting->attribute("Animation"))->value()));
    EXPECT_FALSE(second->animationObject()->isVisible());
}

TEST_F(ZQComponentAnimationTest, BoxesAreThePartsInScriptUnits) {
    auto model = look("Boxed", false, true);
    // This position is in script units, while the entity's position below is in engine units, 50
    // to one: 100 there moves the box by 2.
    static_cast<ZQAttributeVector3D*>(model->attribute("Position 3D"))->setValue(cocos2d::Vec3(1, 2, 0), true);
    ZQEntityAssetCc* placed = entity();
    placed->setPosition3D(cocos2d::Vec3(100, 0, 0));
    ZQComponentAnimation* animation = component(placed, "Boxed");
    // The three boxes build on each other: the local one leaves out the component's own position,
    // the transformed one adds it, and the world one adds the entity's position as well. Comparing
    // minimum corners leaves the picture's size out of the test.
    const cocos2d::AABB local = animation->localAabb();
    const cocos2d::AABB transformed = animation->transformedAabb();
    EXPECT_FLOAT_EQ(transformed._min.x - local._min.x, 1.0f) << "moved by Position 3D";
    EXPECT_FLOAT_EQ(transformed._min.y - local._min.y, 2.0f);
    EXPECT_FLOAT_EQ(animation->worldAabb()._min.x - transformed._min.x, 2.0f) << "and by the entity";
    // The entity's own box comes from its component here, as nothing else was added to it.
    EXPECT_FALSE(placed->localAABB().isEmpty());
    float distance = 0.0f;
    const cocos2d::Vec3 centre = animation->worldAabb().getCenter();
    // The ray starts 10 units in front of the box's centre and points straight at it. The frame is
    // flat, so the hit is 10 away, which also shows that the distance is in script units.
    EXPECT_TRUE(placed->intersectsRay(cocos2d::Ray(centre + cocos2d::Vec3(0, 0, 10), cocos2d::Vec3(0, 0, -1)), &distance));
    EXPECT_NEAR(distance, 10.0f, 1e-3f);
}

}  // namespace
