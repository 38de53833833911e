/*
 * Checks how the controller's registry finds, adds, renumbers, copies and drops models. Two local
 * reference attributes differ in their treeRole(), and DependentHolder names extra models that
 * belong to its tree, so between them they cover the routes a tree walk can take. A test builds
 * loose models with create(), hands the root to addModel(), and reads the outcome back through
 * getModel() or the typed lookups. Ids are the registry's keys, so much of the code deals with
 * clashing, moved or unusual ids.
 */
#include <gtest/gtest.h>

#include "model/ZQAttributeFloat.h"
#include "model/ZQBaseAttributeModel.h"
#include "model/ZQModelTestBase.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelSound.h"

namespace {

// References standing for the two tree roles: registered with the owner's tree and kept
// (as sprites and meshes are), or registered and removed with it (shapes, animations).
class SharedReference : public ZQBaseAttributeModel<ZQTestModel> {
    ZQ_ATTRIBUTE_IDENTITY(SharedReference)

public:
    SharedReference(const ZQKeyName& name, ZQModel* model) : ZQBaseAttributeModel(name, model) {}
    // The owning model is given beside the source, so a copied attribute belongs to the new model
    // and not to the source's.
    SharedReference(const ZQKeyName& name, ZQModel* model, const SharedReference& s) : ZQBaseAttributeModel(name, model, s) {}
    TreeRole treeRole() const override { return TreeRole::kRegisteredWithTree; }
};

class OwnedReference : public ZQBaseAttributeOwnedModel<ZQTestModel> {
    ZQ_ATTRIBUTE_IDENTITY(OwnedReference)

public:
    OwnedReference(const ZQKeyName& name, ZQModel* model) : ZQBaseAttributeOwnedModel(name, model) {}
    // Passes the source on to the owned base. The clone test further down expects a copied
    // reference of this kind to point at a new model, not at the source's.
    OwnedReference(const ZQKeyName& name, ZQModel* model, const OwnedReference& s) : ZQBaseAttributeOwnedModel(name, model, s) {}
    TreeRole treeRole() const override { return TreeRole::kOwnedByTree; }
};

// A model that takes other models along with its tree, as a sub-scene takes its assets.
class DependentHolder : public ZQTestModel {
    ZQ_MODEL_IDENTITY(DependentHolder, ZQTestModel)

public:
    using ZQTestModel::ZQTestModel;
    // A defaulted copy duplicates the vector but not the models in it, so a copied holder has the
    // same dependents as its source.
    DependentHolder(const DependentHolder&) = default;
    // Returned by value: a caller walks its own list even if dependents changes meanwhile.
    std::vector<std::shared_ptr<ZQModel>> treeDependents() const override { return dependents; }
    std::vector<std::shared_ptr<ZQModel>> dependents;
};

class ZQModelControllerTest : public ZQModelTestBase {};

TEST_F(ZQModelControllerTest, FindsModelsByIdExactClassAndKind) {
    auto plain = ZQTestModel::create("Plain");
    auto sub = ZQTestSubModel::create("Sub");
    controller()->addModel(plain);
    controller()->addModel(sub);
    EXPECT_EQ(controller()->getModel(plain->id()), plain);
    EXPECT_EQ(controller()->getModel(12345), nullptr);

    auto exact = controller()->modelsOfType<ZQTestModel>();
    ASSERT_EQ(exact.size(), 1u) << "subclasses are not in a class's list";
    EXPECT_EQ(exact[0], plain);
    // Lookup by id also checks the class. modelById wants the exact one, so a registered subclass
    // instance gives null, while modelOfKindById accepts a class derived from the one asked for.
    EXPECT_EQ(controller()->modelById<ZQTestModel>(sub->id()), nullptr);
    EXPECT_EQ(controller()->modelOfKindById<ZQTestModel>(sub->id()), sub);
    EXPECT_EQ(controller()->modelOfKindById<ZQModelSound>(plain->id()), nullptr);
    // A class with no registered instance gives an empty list, not an error.
    EXPECT_EQ(controller()->modelsOfClassId(ZQModelSound::staticClassId()).size(), 0u);
}

TEST_F(ZQModelControllerTest, AnIdAlreadyRegisteredKeepsTheFirstModel) {
    auto first = ZQTestModel::create("First");
    auto second = ZQTestModel::create("Second");
    auto child = ZQTestModel::create("Child");
    second->addChild(child);
    // Neither model is registered yet, so this sets up the clash without moving an entry. The
    // order of the two addModel() calls then decides who owns the id.
    second->setId(first->id());
    controller()->addModel(first);
    controller()->addModel(second);
    EXPECT_EQ(controller()->getModel(first->id()), first);
    EXPECT_EQ(controller()->getModel(child->id()), nullptr) << "the refused model's tree is not visited";
    EXPECT_EQ(controller()->modelsOfType<ZQTestModel>().size(), 1u);
}

TEST_F(ZQModelControllerTest, RegisteringATreeTakesChildrenAndReferencedModels) {
    // The owner reaches other models by four routes: a child, a shared reference, an owned
    // reference and a dependent. Each target is a separate model, so a failing lookup shows which
    // route was missed.
    auto owner = zqMakeModel<DependentHolder>(
        "Owner", ZQAttributeTable{zqattr::of<SharedReference>("Sprite"), zqattr::of<OwnedReference>("Shape")});
    auto child = ZQTestModel::create("Child");
    auto sprite = ZQTestModel::create("SpriteTarget");
    auto shape = ZQTestModel::create("ShapeTarget");
    auto asset = ZQTestModel::create("Asset");
    owner->addChild(child);
    owner->exactAttribute<SharedReference>("Sprite")->setValue(sprite);
    owner->exactAttribute<OwnedReference>("Shape")->setValue(shape);
    owner->dependents = {asset};

    // One call on the root has to register five models: the owner and the four it reaches.
    controller()->addModel(owner);
    for (const auto& model : {child, sprite, shape, asset})
        EXPECT_EQ(controller()->getModel(model->id()), model) << model->name();

    // Removal takes the same routes except the shared reference, because another model may still
    // use that target.
    controller()->removeModel(owner);
    EXPECT_EQ(controller()->getModel(child->id()), nullptr);
    EXPECT_EQ(controller()->getModel(sprite->id()), sprite) << "sprites and meshes stay registered";
    EXPECT_EQ(controller()->getModel(shape->id()), nullptr) << "shapes and animations go with their owner";
    EXPECT_EQ(controller()->getModel(asset->id()), nullptr);
}

// Both children have two parents, but what counts is whether the remaining one is registered.
// After A goes, Shared still has B and stays; Single has just the unregistered parent left and
// goes too.
TEST_F(ZQModelControllerTest, AChildWithAnotherRegisteredParentStays) {
    auto a = ZQTestModel::create("A");
    auto b = ZQTestModel::create("B");
    auto loner = ZQTestModel::create("Unregistered parent");
    auto shared = ZQTestModel::create("Shared");
    auto single = ZQTestModel::create("Single");
    a->addChild(shared);
    b->addChild(shared);
    a->addChild(single);
    loner->addChild(single);
    controller()->addModel(a);
    controller()->addModel(b);
    controller()->removeModel(a);
    EXPECT_EQ(controller()->getModel(shared->id()), shared);
    EXPECT_EQ(controller()->getModel(single->id()), nullptr);

    controller()->removeModel(loner);
    EXPECT_EQ(controller()->getModel(b->id()), b) << "removing an unregistered model does nothing";
}

TEST_F(ZQModelControllerTest, ReIdsMoveEntriesButNeverTakeAnotherModelsId) {
    auto model = ZQTestModel::create("Model");
    auto other = ZQTestModel::create("Other");
    controller()->addModel(model);
    controller()->addModel(other);
    // Saved first, because setId() overwrites the number needed to look for the old entry.
    int oldId = model->id();
    model->setId(500);
    EXPECT_EQ(controller()->getModel(500), model);
    EXPECT_EQ(controller()->getModel(oldId), nullptr);

    // In a clash the registered holder keeps its entry. The renumbered model loses its entry under
    // 500 without getting another, so it is no longer registered.
    model->setId(other->id());
    EXPECT_EQ(controller()->getModel(other->id()), other);
    EXPECT_EQ(controller()->getModel(500), nullptr) << "found under neither id";
    // The orphan was given the other model's id, so removal has to compare the model itself; going
    // by the number alone would drop the wrong one.
    controller()->removeModel(model);
    EXPECT_EQ(controller()->getModel(other->id()), other) << "removing the orphan leaves the other model";
}

// Ids from data can be anything: small ones lie in a list, far or negative ones beside it,
// and a far id stays found once the list has grown past it.
TEST_F(ZQModelControllerTest, ModelsAreFoundUnderAnyIdAsTheRegistryGrows) {
    // Small ids mixed with a negative one and two far ones, out of order, so registration can't
    // rely on ids rising.
    const int ids[] = {3, -7, 2000000000, 55000, 1, 900};
    std::vector<std::shared_ptr<ZQModel>> models;
    for (int id : ids) {
        auto model = ZQTestModel::create("Model");
        model->setId(id);
        controller()->addModel(model);
        models.push_back(model);
    }
    // Enough models, numbered from beyond the others, for the list to reach the far ids
    // registered before.
    controller()->setIdCounter(30000);
    // With the counter at 30000, the fillers take ids up to about 50000, clear of the six chosen
    // above.
    std::vector<std::shared_ptr<ZQModel>> filler;
    for (int i = 0; i < 20000; ++i) {
        filler.push_back(ZQTestModel::create("Filler"));
        controller()->addModel(filler.back());
    }
    for (size_t i = 0; i < models.size(); ++i) {
        EXPECT_EQ(controller()->getModel(ids[i]), models[i]) << "id " << ids[i];
        // The twin is added after the growth on purpose. If a far id had not been carried over,
        // its place would look free and the twin would be accepted.
        auto twin = ZQTestModel::create("Twin");
        twin->setId(ids[i]);
        controller()->addModel(twin);
        EXPECT_EQ(controller()->getModel(ids[i]), models[i]) << "a taken id keeps its model: " << ids[i];
    }
    // 6 models and 20000 fillers make 20006; the refused twins must not be counted.
    EXPECT_EQ(controller()->modelCount(), models.size() + filler.size());

    // Removes indexes 0, 2 and 4, that is ids 3, 2000000000 and 1. Ids -7, 55000 and 900 stay, so
    // near and far ids occur among both the removed and the kept.
    for (size_t i = 0; i < models.size(); i += 2) controller()->removeModel(models[i]);
    for (size_t i = 0; i < models.size(); ++i)
        EXPECT_EQ(controller()->getModel(ids[i]), i % 2 == 0 ? nullptr : models[i]) << "id " << ids[i];
    // Ids that were not registered, one negative and one very large, must give null and not index
    // outside the list.
    EXPECT_EQ(controller()->getModel(-1), nullptr);
    EXPECT_EQ(controller()->getModel(1999999999), nullptr);
    controller()->clear();
    EXPECT_EQ(controller()->modelCount(), 0u);
    for (int id : ids) EXPECT_EQ(controller()->getModel(id), nullptr);
}

TEST_F(ZQModelControllerTest, ChangesOfRegisteredModelsMarkTheData) {
    auto model = ZQTestModel::create("Model", {zqattr::real("Speed")});
    model->setName("Renamed");
    EXPECT_FALSE(controller()->dataChanged()) << "an unregistered model";
    // Registering is enough to set the flag; no setter runs in between.
    controller()->addModel(model);
    EXPECT_TRUE(controller()->dataChanged());
    controller()->clear();
    EXPECT_FALSE(controller()->dataChanged());
}

TEST_F(ZQModelControllerTest, ClearingForgetsEverythingAndRestartsIds) {
    auto model = ZQTestModel::create("Model");
    controller()->addModel(model);
    // Holding the old instance keeps its memory in use, so the later pointer comparison can't be
    // fooled by a new object at the same address.
    auto settings = ZQModelGeneralSettings::getInstance();
    controller()->setErrorText("Unable to load data");
    controller()->clear();
    EXPECT_EQ(controller()->getModel(model->id()), nullptr);
    EXPECT_TRUE(controller()->errorText().empty());
    EXPECT_NE(ZQModelGeneralSettings::getInstance(), settings) << "a new general settings instance";
    // The settings were asked for just before this, so they already have the first id and the next
    // model gets 2.
    EXPECT_EQ(ZQTestModel::create("Next")->id(), 2) << "the new general settings took id 1";
}

TEST_F(ZQModelControllerTest, ClonesShareOrCopyChildrenAndRegisterLikeTheirSource) {
    auto source = ZQTestModel::create("Source", {zqattr::real("Speed", 3.0f)});
    auto child = ZQTestModel::create("Child");
    auto grandchild = ZQTestModel::create("Grandchild");
    source->addChild(child);
    child->addChild(grandchild);
    source->addChild(ZQTestModel::create("Second"));

    // The first argument asks for copied children, the second for registration. With both false
    // the copy lists the same child objects, and each child gains it as a second parent.
    auto shallow = source->clone(false, false);
    ASSERT_EQ(shallow->children().size(), 2u);
    EXPECT_EQ(shallow->children()[0], child);
    EXPECT_EQ(child->parents().size(), 2u);
    EXPECT_EQ(controller()->getModel(shallow->id()), nullptr);

    controller()->addModel(source);
    auto deep = source->clone(true, true);
    ASSERT_EQ(deep->children().size(), 2u);
    auto clonedChild = deep->children()[0];
    EXPECT_NE(clonedChild, child);
    EXPECT_EQ(clonedChild->name(), "Child");
    // Copying goes all the way down: the grandchild is replaced as well, and registered along with
    // the copied root.
    ASSERT_EQ(clonedChild->children().size(), 1u);
    EXPECT_NE(clonedChild->children()[0], grandchild);
    EXPECT_EQ(controller()->getModel(deep->id()), deep);
    EXPECT_EQ(controller()->getModel(clonedChild->children()[0]->id()), clonedChild->children()[0]);

    // The source is registered by now, so it is the second argument alone that keeps this copy out
    // of the registry.
    auto unregistered = source->clone(true, false);
    EXPECT_EQ(controller()->getModel(unregistered->id()), nullptr);

    deep->exactAttribute<ZQAttributeFloat>("Speed")->setValue(9.0f);
    EXPECT_EQ(source->exactAttribute<ZQAttributeFloat>("Speed")->value(), 3.0f);
    // The general settings are a single shared instance, so cloning them gives back the same
    // object.
    EXPECT_EQ(ZQModelGeneralSettings::getInstance()->clone(true, true), ZQModelGeneralSettings::getInstance());
}

TEST_F(ZQModelControllerTest, ACopiedOwnedReferenceGetsItsOwnRegisteredClone) {
    auto owner = ZQTestModel::create("Owner", {zqattr::of<OwnedReference>("Shape")});
    auto shape = ZQTestModel::create("Polygon");
    owner->exactAttribute<OwnedReference>("Shape")->setValue(shape);
    controller()->addModel(owner);
    // Children are not copied here, yet the owned reference still gets its own clone, since an
    // owned target goes when its owner is removed.
    auto copy = owner->clone(false, true);
    auto copiedShape = copy->exactAttribute<OwnedReference>("Shape")->value();
    ASSERT_NE(copiedShape, nullptr);
    EXPECT_NE(copiedShape, shape);
    EXPECT_EQ(controller()->getModel(copiedShape->id()), copiedShape);
    // Still just the source's attribute. A copy that had pointed at the original shape, even
    // briefly, and not let go would make this 2.
    EXPECT_EQ(shape->referencingAttributes().size(), 1u);
}

TEST_F(ZQModelControllerTest, IdentityTestsFollowTheClassTree) {
    auto sub = ZQTestSubModel::create();
    EXPECT_STREQ(sub->className(), "ZQTestSubModel");
    EXPECT_TRUE(sub->isKindOf(ZQTestModel::staticClassId()));
    EXPECT_TRUE(sub->isKindOf(ZQModel::staticClassId()));
    EXPECT_FALSE(sub->isKindOf(ZQModelSound::staticClassId()));
    EXPECT_NE(sub->classId(), ZQTestModel::staticClassId());
    // castFrom() compares exact classes, unlike isKindOf(): the same object passes for its own
    // class and gives null for its base. Null in gives null out.
    EXPECT_EQ(ZQTestSubModel::castFrom(sub), sub);
    EXPECT_EQ(ZQTestModel::castFrom(sub), nullptr) << "exact casts reject subclasses";
    EXPECT_EQ(ZQTestModel::castFrom(nullptr), nullptr);
}

TEST_F(ZQModelControllerTest, TheRegistryMakesOnlyRegisteredNames) {
    auto sound = controller()->createModel("ZQModelSound");
    ASSERT_NE(sound, nullptr);
    EXPECT_STREQ(sound->className(), "ZQModelSound");
    // The maker must have tied the object to the pointer it returns, or sharedFromThis() could not
    // give that owner back.
    EXPECT_EQ(sound->sharedFromThis(), sound);
    EXPECT_EQ(controller()->getModel(sound->id()), nullptr) << "made, not registered";
    // Names are matched with their case, and the base class is no makeable name even though other
    // models derive from it.
    EXPECT_EQ(controller()->createModel("zqmodelsound"), nullptr);
    EXPECT_EQ(controller()->createModel("ZQModel"), nullptr);
    // For the settings the maker returns the shared instance, so two calls give one object.
    EXPECT_EQ(controller()->createModel("ZQModelGeneralSettings"), controller()->createModel("ZQModelGeneralSettings"));
}

}  // namespace
