/*
 * Checks the attributes that refer to resource models: which targets they accept from data, which
 * targets are registered and removed with their owner, what a copy shares or clones, and how the
 * animation attribute builds an animation from a sprite container. The tests work on an owner
 * model with five references. Saved data is imitated by readReference, which passes an id through
 * bytes; the tests register a target with the controller before reading its id. The last test
 * covers which of these attributes can be made by class name.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ZQResourceTestBase.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeFactory.h"
#include "schema/ZQAttributeKeyframeAnimation.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQAttributeShape.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelCircle.h"
#include "schema/ZQModelSound.h"

namespace {

class ZQResourceReferenceTest : public ZQResourceTestBase {
protected:
    // Reads a connections entry holding `id` for the named reference of `model`.
    void readReference(ZQModel& model, const std::string& name, int id) {
        // The first function writes the map and the second reads it back, so the reference goes
        // through the real packed form and not through a setter.
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                ZQPackContext entry(c.zone());
                entry.putUInt("value", static_cast<unsigned>(id));
                // The entry is filled before it is put under the reference's name.
                c.putMap(name, entry);
            },
            [&](ZQPackContext& c) { model.unpackConnections(c); });
    }
    // Registration lets the controller find the model by its id, which is what a reference read
    // from data carries.
    template <class T>
    std::shared_ptr<T> registered() {
        auto model = T::create();
        controller()->addModel(model);
        return model;
    }
    // The owner is not registered here; tests that need it in the controller add it themselves.
    // The five names also appear in ZQResourceTestBase::extraKeys, so a new reference name should
    // be added there as well.
    std::shared_ptr<ZQTestModel> owner() {
        return ZQTestModel::create("Asset", {zqattr::of<ZQAttributeSprite>("Picture"),
                                             zqattr::of<ZQAttributeShape>("Outline"),
                                             zqattr::of<ZQAttributeAnimation>("Run"),
                                             zqattr::of<ZQAttributeMesh>("Body"),
                                             zqattr::of<ZQAttributeKeyframeAnimation>("Motion")});
    }
};

TEST_F(ZQResourceReferenceTest, EachReferenceTakesItsTargetClassAndSubclassesFromData) {
    auto model = owner();
    // "Outline" has two rows because it takes a circle as well as a plain polygon.
    const struct {
        const char* name;
        std::shared_ptr<ZQModel> target;
    } rows[] = {
        {"Outline", registered<ZQModelPolygon>()},
        {"Outline", registered<ZQModelCircle>()},
        {"Run", registered<ZQModelAnimation>()},
        {"Body", registered<ZQModelMesh>()},
        {"Motion", registered<ZQModelKeyframeAnimation>()},
    };
    auto unrelated = registered<ZQModelSound>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ZQBaseAttribute* reference = model->attribute(row.name);
        readReference(*model, row.name, row.target->id());
        EXPECT_EQ(reference->referencedModel(), row.target);
        // Read after a target that was accepted, so null shows that an id of the wrong class
        // clears the reference and does not leave the earlier target in place.
        readReference(*model, row.name, unrelated->id());
        EXPECT_EQ(reference->referencedModel(), nullptr);
    }
}

// Sprite containers and meshes are shared and stay registered; outlines and animations
// belong to their owner and go with it.
TEST_F(ZQResourceReferenceTest, TheControllerRegistersTargetsWithTheOwnersTree) {
    auto model = owner();
    auto container = ZQModelSpriteContainer::create();
    auto polygon = ZQModelPolygon::create();
    auto animation = ZQModelAnimation::create();
    auto mesh = ZQModelMesh::create();
    auto motion = ZQModelKeyframeAnimation::create();
    model->exactAttribute<ZQAttributeSprite>("Picture")->setValue(container);
    model->exactAttribute<ZQAttributeShape>("Outline")->setValue(polygon);
    model->exactAttribute<ZQAttributeAnimation>("Run")->setValue(animation);
    model->exactAttribute<ZQAttributeMesh>("Body")->setValue(mesh);
    model->exactAttribute<ZQAttributeKeyframeAnimation>("Motion")->setValue(motion);

    // None of the targets is added by hand, so finding them afterwards shows that adding the owner
    // reached them.
    controller()->addModel(model);
    const std::vector<std::shared_ptr<ZQModel>> treeTargets = {container, polygon, animation, mesh};
    for (const auto& target : treeTargets)
        EXPECT_EQ(controller()->getModel(target->id()), target) << target->className();
    EXPECT_EQ(controller()->getModel(motion->id()), nullptr) << "keyframe animations are registered on their own";

    // The targets are still held by local pointers, so what is checked is their registration and
    // not whether the objects live.
    controller()->removeModel(model);
    EXPECT_EQ(controller()->getModel(container->id()), container);
    EXPECT_EQ(controller()->getModel(mesh->id()), mesh);
    EXPECT_EQ(controller()->getModel(polygon->id()), nullptr);
    EXPECT_EQ(controller()->getModel(animation->id()), nullptr);
}

TEST_F(ZQResourceReferenceTest, ACopyOwnsClonesOfItsOutlineAndAnimations) {
    auto model = owner();
    auto polygon = ZQModelPolygon::create();
    // A box of 40 x 20 around zero has four corners and starts at (-20, -10), the point compared
    // further down.
    polygon->addBoxPoints(cocos2d::Size(40, 20), cocos2d::Vec2::ZERO, true);
    auto animation = ZQModelAnimation::create();
    auto mesh = ZQModelMesh::create();
    model->exactAttribute<ZQAttributeShape>("Outline")->setValue(polygon);
    model->exactAttribute<ZQAttributeAnimation>("Run")->setValue(animation);
    model->exactAttribute<ZQAttributeMesh>("Body")->setValue(mesh);
    // The source and its targets are registered before copying, because the check on the copied
    // polygon's id is about the clone of a registered target.
    controller()->addModel(model);

    auto copy = model->clone(false, true);
    auto copiedPolygon = copy->exactAttribute<ZQAttributeShape>("Outline")->value();
    auto copiedAnimation = copy->exactAttribute<ZQAttributeAnimation>("Run")->value();
    ASSERT_NE(copiedPolygon, nullptr);
    ASSERT_NE(copiedAnimation, nullptr);
    EXPECT_NE(copiedPolygon, polygon);
    EXPECT_NE(copiedAnimation, animation);
    EXPECT_EQ(copy->exactAttribute<ZQAttributeMesh>("Body")->value(), mesh) << "meshes are shared";
    EXPECT_EQ(controller()->getModel(copiedPolygon->id()), copiedPolygon) << "the clone of a registered target";
    // The copy's attribute refers to its own clone, so the source polygon still has a single
    // attribute pointing at it.
    EXPECT_EQ(polygon->referencingAttributes().size(), 1u);

    // Moving a point of the clone must leave the source polygon as it was. Four points afterwards
    // show that the point was replaced and not added.
    copiedPolygon->setPoint(0, cocos2d::Vec2(-99, -99), true);
    EXPECT_EQ(polygon->pointAt(0), cocos2d::Vec2(-20, -10));
    EXPECT_EQ(copiedPolygon->points().size(), 4u);
}

class ZQAttributeAnimationTest : public ZQResourceReferenceTest {
protected:
    void SetUp() override {
        ZQResourceReferenceTest::SetUp();
        model = owner();
        run = model->exactAttribute<ZQAttributeAnimation>("Run");
    }
    // The sprites have no ids or pictures set here, as the tests using this depend on the number
    // of frames alone.
    std::shared_ptr<ZQModelSpriteContainer> containerOf(int frames) {
        auto container = ZQModelSpriteContainer::create();
        for (int i = 0; i < frames; ++i) container->addChild(ZQModelSprite::create());
        return container;
    }

    std::shared_ptr<ZQTestModel> model;
    // Points at the "Run" attribute of model, so it must not be used after model is replaced.
    ZQAttributeAnimation* run = nullptr;
};

TEST_F(ZQAttributeAnimationTest, TheControllerMakesEmptyRegisteredAnimations) {
    auto animation = controller()->createRegisteredModel<ZQModelAnimation>("");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->name(), "");
    EXPECT_EQ(controller()->modelById<ZQModelAnimation>(animation->id()), animation);
    // A new animation is listed after those already there.
    EXPECT_EQ(controller()->modelsOfType<ZQModelAnimation>().back(), animation);
}

TEST_F(ZQAttributeAnimationTest, AnEmptyContainerGivesANewAnimationOfThreeSeconds) {
    ZQRecordingConsumer consumer;
    // The consumer is attached just for this one call. It has to be removed again because it is a
    // local object, while model lives on in the fixture.
    model->addConsumer(&consumer);
    run->setSpriteContainer(nullptr);
    model->removeConsumer(&consumer);

    auto animation = run->value();
    ASSERT_NE(animation, nullptr);
    // The new animation is registered although the owner was not added to the controller.
    EXPECT_EQ(controller()->getModel(animation->id()), animation);
    EXPECT_FLOAT_EQ(animation->duration(), 3.0f);
    EXPECT_TRUE(animation->isLoop());
    EXPECT_TRUE(animation->children().empty());
    EXPECT_EQ(run->spriteContainer(), nullptr);
    // Creating the animation and setting it reaches consumers as a single change.
    EXPECT_EQ(consumer.names(), std::vector<std::string>{"attribute"});
}

TEST_F(ZQAttributeAnimationTest, AContainerSetsOneThirtiethOfASecondPerFrame) {
    // Makes an animation first, so that the next call has one to reuse.
    run->setSpriteContainer(nullptr);
    auto animation = run->value();
    auto container = containerOf(12);
    run->setSpriteContainer(container);
    EXPECT_EQ(run->value(), animation) << "the animation is rebuilt, not replaced";
    EXPECT_EQ(run->spriteContainer(), container);
    // Twelve frames of 1/30 second make 0.4 seconds, replacing the three seconds of the empty
    // animation.
    EXPECT_FLOAT_EQ(animation->duration(), 0.4f);
}

TEST_F(ZQAttributeAnimationTest, LoopingIsTakenFromTheAnimationReadAndGivenToNewOnes) {
    auto stored = ZQModelAnimation::create();
    // New animations made by the attribute loop by default, so false can be told apart from a
    // value that was simply not carried over.
    stored->setLoop(false);
    controller()->addModel(stored);
    readReference(*model, "Run", stored->id());
    EXPECT_EQ(run->value(), stored);
    EXPECT_FALSE(run->loop());

    auto copy = ZQTestModel::create(*model);
    auto* copiedRun = copy->exactAttribute<ZQAttributeAnimation>("Run");
    // The flag belongs to the attribute and goes along with a copy of the model.
    EXPECT_FALSE(copiedRun->loop());
    EXPECT_EQ(copiedRun->spriteContainer(), nullptr);

    // With the animation gone, the next container forces a new one. It does not loop, which shows
    // that the attribute kept the flag it took from the stored animation.
    run->setValue(nullptr);
    run->setSpriteContainer(containerOf(3));
    EXPECT_FALSE(run->value()->isLoop());
}

TEST_F(ZQResourceReferenceTest, TheFactoryMakesTheResourceReferencesDataMayName) {
    auto host = ZQTestModel::create("Script");
    const struct {
        const char* className;
        unsigned classId;
    } rows[] = {
        {"ZQAttributeAnimation", ZQAttributeAnimation::staticClassId()},
        {"ZQAttributeShape", ZQAttributeShape::staticClassId()},
        {"ZQAttributeMesh", ZQAttributeMesh::staticClassId()},
        {"ZQAttributeSprite", ZQAttributeSprite::staticClassId()},
    };
    for (const auto& row : rows) {
        // The class name serves as the attribute's name too, which gives the rows different names
        // on the shared host.
        ZQBaseAttribute* made = createAttributeByClassName(row.className, row.className, host.get());
        ASSERT_NE(made, nullptr) << row.className;
        EXPECT_EQ(made->classId(), row.classId);
        EXPECT_EQ(made->referencedModel(), nullptr);
    }
    // Keyframe animation references exist, as owner() shows, but the factory does not make them
    // from a name.
    EXPECT_EQ(createAttributeByClassName("ZQAttributeKeyframeAnimation", "k", host.get()), nullptr);
}

}  // namespace
