// A game holding one model of each class of the resource, asset, placed-object and
// UI-object models, written as a game's data files and loaded by the controller.
#include <algorithm>

#include "model/ZQAttribute.h"
#include "model/ZQAttributeSize.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeUInt.h"
#include "model/ZQLoadingTestBase.h"
#include "schema/ZQAttributeAnimation.h"
#include "schema/ZQAttributeObject.h"
#include "schema/ZQAttributeObjectAsset.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelAssetCharacter.h"
#include "schema/ZQModelAssetObstacle.h"
#include "schema/ZQModelAssetPowerup.h"
#include "schema/ZQModelComponentSpawner.h"
#include "schema/ZQModelComponentWakeup.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelLinker.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelObjectButton.h"
#include "schema/ZQModelObjectEntityProxy.h"
#include "schema/ZQModelObjectEventObserver.h"
#include "schema/ZQModelObjectGroup.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectInstance.h"
#include "schema/ZQModelPolygon.h"
#include "schema/ZQModelSkeleton.h"
#include "schema/ZQModelSound.h"
#include "schema/ZQModelSpriteContainer.h"
#include "schema/ZQModelSubScene.h"

namespace {

// Every class the game holds one model of (besides the models they refer to).
const std::vector<std::string> kClassesOfTheGame = {
    "ZQModelFont", "ZQModelAtlas", "ZQModelMesh", "ZQModelKeyframeAnimation", "ZQModelCircle",
    "ZQModelAsset", "ZQModelObject", "ZQModelObjectAccelerometer", "ZQModelObjectAsset",
    "ZQModelObjectAssetPowerup", "ZQModelObjectBackground", "ZQModelObjectButtonCharacterUnlock",
    "ZQModelObjectButtonControl", "ZQModelObjectButtonFacebook", "ZQModelObjectButtonPowerup",
    "ZQModelObjectButtonPurchase", "ZQModelObjectButtonRevokeConsent", "ZQModelObjectButtonSoundControl",
    "ZQModelObjectButtonSwitch", "ZQModelObjectButtonUrl", "ZQModelObjectCharacterSelector", "ZQModelObjectFlag",
    "ZQModelObjectGatekeeper", "ZQModelObjectLoadingBar", "ZQModelObjectLockButton", "ZQModelObjectLogic",
    "ZQModelObjectManipulator",
};

// buildGame() has to run before loadGame(). It leaves the texts and ids of the written models in
// built and builtIds, and the test compares these with what the controller holds after loading.
// The obstacle, unit and button members are the models as built, so a test takes only their ids
// and asks the controller for the loaded counterparts.
class ZQObjectGameLoadingTest : public ZQLoadingTestBase {
protected:
    // The writer takes a model with its children and the models it refers to as they are
    // when the game is written.
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> model) {
        // Only the pointer is stored here. buildGame() goes on setting assets, children and ports
        // after this call, and hands the list to m_writer once all of that is done.
        m_roots.push_back(model);
        return model;
    }
    // Each call makes a new container, so the character and the image object get a picture each
    // and do not share one.
    std::shared_ptr<ZQModelSpriteContainer> picture() {
        auto container = ZQModelSpriteContainer::create("Hero");
        for (int i = 0; i < 2; ++i) {
            auto sprite = ZQModelSprite::create();
            // The cast is unchecked and relies on "Size" being a ZQAttributeSize.
            static_cast<ZQAttributeSize*>(sprite->attribute("Size"))->mutableValue() = cocos2d::Size(32, 48);
            container->addChild(sprite, true);
        }
        return container;
    }
    // The attribute is dereferenced without a test, so the model must have a string list of
    // exactly this name. The true makes the change silent, so consumers are not told of it.
    static void setOption(ZQModel& model, const std::string& name, const std::string& text) {
        model.exactAttribute<ZQAttributeStringList>(name)->setValue(text, true);
    }

    // The models the tests look at after loading; the writer holds every model.
    void buildGame() {
        // These models stay as the registry makes them. Classes that get values or links below are
        // left out of the list: a class in both places would be written twice, and the test
        // expects exactly one model of each listed class.
        for (const std::string& className : kClassesOfTheGame) add(controller()->createModel(className));

        auto jump = add(ZQModelSound::create("Jump"));
        auto character = add(ZQModelAssetCharacter::create("Hero"));
        character->setDefaultAnimationAndShape(picture());
        character->exactAttribute<ZQAttributeSound>("Jump Sound")->setValue(jump);
        obstacle = add(ZQModelAssetObstacle::create("Rock"));
        obstacle->setCollisionBox(cocos2d::Size(20, 20), cocos2d::Vec2::ZERO);
        // The group is stored as text, and the test expects collisionGroup() to turn it into the
        // number 3 after loading.
        setOption(*obstacle, "Collision Group", "3");
        auto powerup = add(ZQModelAssetPowerup::create("Coin"));
        setOption(*powerup, "Powerup Type", "kPowerupCoin");

        auto characterObject = add(ZQModelObjectAssetCharacter::create("Player"));
        characterObject->setAsset(character);
        unit = add(ZQModelObjectAssetUnit::create("Boulder"));
        unit->setAsset(obstacle);
        // Both components travel as children of the unit. That hasSpawner() is true after loading
        // shows that the unit finds its spawner again among the children it was read with.
        unit->addChild(ZQModelComponentWakeup::create(), true);
        unit->addChild(ZQModelComponentSpawner::create(), true);
        auto group = add(ZQModelObjectGroup::create("Layer"));
        group->addChild(characterObject, true);
        auto instance = add(ZQModelObjectInstance::create("Second Boulder"));
        instance->exactAttribute<ZQAttributeObjectAsset>("Reference")->setValue(unit);
        auto image = add(ZQModelObjectImage::create("Title"));
        image->setImage(picture());
        auto linker = add(ZQModelLinker::create("Axle"));
        linker->exactAttribute<ZQAttributeObject>("Object A")->setValue(image);
        linker->exactAttribute<ZQAttributeObject>("Object B")->setValue(unit);

        auto subScene = add(ZQModelSubScene::create());
        // The two entities named "Statue" are not roots. The writer reaches them as children of
        // the sub-scene and the proxy, and they differ in their asset, a powerup here and the
        // character below.
        subScene->addChild(ZQModelEntityAsset::create("Statue", powerup), true);
        subScene->addChild(ZQModelSkeleton::create(), true);
        auto proxy = add(ZQModelObjectEntityProxy::create("Statue Proxy"));
        proxy->addChild(ZQModelEntityAsset::create("Statue", character), true);

        // Ports lead to a model of the node graph, here a fixture with a receiving port.
        auto next = add(ZQFixtureModel::create("Next"));
        button = add(ZQModelObjectButton::create("Play"));
        button->port()->connect(next->attribute("In"), true);
        // One link to each receiving port: the order of links on the receiving side follows
        // the order in which the classes' files are read.
        auto restart = add(ZQFixtureModel::create("Restart"));
        auto observer = add(ZQModelObjectEventObserver::create("Game Over Watch"));
        observer->port()->connect(restart->attribute("In"), true);

        for (const auto& root : m_roots) m_writer.addModel(root);
        m_writer.addModel(ZQModelGeneralSettings::getInstance());
        // The loop can run only after the last addModel(), since models() also has to hold what
        // the roots lead to. Ids 3, 9 and 5 would give 9. The result is stored before build(), so
        // the files carry it.
        int highest = 0;
        for (const auto& model : m_writer.models()) highest = std::max(highest, model->id());
        ZQModelGeneralSettings::getInstance()->exactAttribute<ZQAttributeUInt>("Last ID")->setValue(
            static_cast<unsigned>(highest), true);

        const ZQGameWriter::Files files = m_writer.build();
        // The description comes from the models in memory and not from the files, so the later
        // comparison covers both writing and reading. It is taken after Last ID was set and
        // therefore includes that value.
        built = zqtest::describeGraph(m_writer.models());
        builtIds = zqtest::idsOf(m_writer.models());
        ZQGameWriter::writeLoose(files, "data");
    }

    // Null until buildGame() has run.
    std::shared_ptr<ZQModelAssetObstacle> obstacle;
    std::shared_ptr<ZQModelObjectAssetUnit> unit;
    std::shared_ptr<ZQModelObjectButton> button;

private:
    std::vector<std::shared_ptr<ZQModel>> m_roots;
    ZQGameWriter m_writer;
};

TEST_F(ZQObjectGameLoadingTest, AGameWithOneModelOfEachClassLoads) {
    buildGame();
    ASSERT_EQ(loadGame(Form::kLoose), ZQLoadStepResult::kFinished);
    EXPECT_EQ(controller()->errorText(), "");
    const zqtest::ZQModelGraph loaded = zqtest::describeRegistered(builtIds);
    // Ids are kept by loading, so each model is looked up under the id it was written with. at()
    // throws for an id that was not registered, which fails the test.
    for (const auto& [id, description] : built) EXPECT_EQ(loaded.at(id), description) << "model " << id;
    // The model made here only supplies the class id. It is not added to the controller, so it
    // does not raise the count.
    for (const std::string& className : kClassesOfTheGame)
        EXPECT_EQ(controller()->modelsOfClassId(controller()->createModel(className)->classId()).size(), 1u)
            << className;

    auto loadedObstacle = controller()->modelById<ZQModelAssetObstacle>(obstacle->id());
    ASSERT_NE(loadedObstacle, nullptr);
    EXPECT_EQ(loadedObstacle->collisionGroup(), 3);
    EXPECT_EQ(loadedObstacle->collisionShape()->pointCount(), 4);
    auto loadedUnit = controller()->modelById<ZQModelObjectAssetUnit>(unit->id());
    ASSERT_NE(loadedUnit, nullptr);
    EXPECT_TRUE(loadedUnit->hasSpawner());
    // The pointers are compared, so the unit must refer to the registered obstacle itself and not
    // to an equal copy.
    EXPECT_EQ(loadedUnit->obstacleAsset(), loadedObstacle);
    auto loadedButton = controller()->modelById<ZQModelObjectButton>(button->id());
    ASSERT_NE(loadedButton, nullptr);
    EXPECT_EQ(loadedButton->port()->name(), "Play");
    ASSERT_EQ(loadedButton->port()->links().size(), 1u);
    EXPECT_EQ(loadedButton->port()->links()[0]->model()->name(), "Next");
    // A character read from data shows nothing until its animation is given a container.
    auto character = controller()->modelsOfType<ZQModelAssetCharacter>();
    // The character was reachable as a root, through the player object and through the statue of
    // the proxy, yet it must come back as a single model.
    ASSERT_EQ(character.size(), 1u);
    EXPECT_EQ(character[0]->mainVisual(), nullptr);
    EXPECT_NE(character[0]->defaultAnimation(), nullptr);
}

}  // namespace
