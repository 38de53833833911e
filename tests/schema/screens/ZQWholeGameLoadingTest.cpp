// The end of the schema: the registry makes every one of the 135 classes that game data
// may name, and a game holding one model of each loads, loose and from a package, with
// every model back with its class, id, values, children, links and references.
#include <algorithm>

#include "model/ZQAttribute.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeUInt.h"
#include "model/ZQLoadingTestBase.h"
#include "model/ZQModelTestBase.h"
#include "schema/ZQAttributeSound.h"
#include "schema/ZQModelComponentEvent.h"
#include "schema/ZQModelComponentForcedMovement.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelFont.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelObjectAssetCharacter.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/ZQModelObjectParticles.h"
#include "schema/ZQModelObjectPath.h"
#include "schema/ZQModelRandomNode.h"
#include "schema/ZQModelScene.h"
#include "schema/ZQModelScreen.h"
#include "schema/ZQModelScreenScene.h"
#include "schema/ZQModelScreenStart.h"
#include "schema/ZQModelSound.h"
#include "schema/ZQNodeScene.h"
#include "schema/ZQNodeUI.h"
#include "schema/ZQNodeUIStart.h"
#include "schema/screens/ZQScreenModelTest.h"
#include "tests/support/ZQGameWriter.h"
#include "tests/support/ZQModelGraph.h"

namespace {

// Every registered class with the name its registry creator gives a new model (the
// general settings aside: the registry hands out their one instance). Unnamed nodes number
// themselves.
const std::vector<std::pair<std::string, std::string>> kRegisteredClasses = {
    {"ZQModelSprite", ""},
    {"ZQModelSound", ""},
    {"ZQModelFont", "Default Font"},
    {"ZQModelPolygon", ""},
    {"ZQModelCircle", ""},
    {"ZQModelSpriteContainer", ""},
    {"ZQModelAnimation", ""},
    {"ZQModelAtlas", ""},
    {"ZQModelSdk", ""},
    {"ZQModelAsset", ""},
    {"ZQModelAssetCharacter", ""},
    {"ZQModelAssetObstacle", "Obstacle"},
    {"ZQModelAssetPowerup", "Powerup"},
    {"ZQModelLinker", ""},
    {"ZQModelObject", "Untitled"},
    {"ZQModelObjectAccelerometer", ""},
    {"ZQModelObjectAsset", ""},
    {"ZQModelObjectAssetCharacter", ""},
    {"ZQModelObjectAssetPowerup", ""},
    {"ZQModelObjectAssetUnit", ""},
    {"ZQModelObjectEntityProxy", ""},
    {"ZQModelObjectBackground", "Untitled"},
    {"ZQModelObjectButton", "Navigation Button"},
    {"ZQModelObjectButtonCharacterUnlock", "Single Unlock"},
    {"ZQModelObjectButtonControl", "Control Button"},
    {"ZQModelObjectButtonFacebook", "Facebook Button"},
    {"ZQModelObjectButtonPowerup", "Action Button"},
    {"ZQModelObjectButtonPurchase", "Purchase Button"},
    {"ZQModelObjectButtonRevokeConsent", "Revoke Consent Button"},
    {"ZQModelObjectButtonSoundControl", "Audio Button"},
    {"ZQModelObjectButtonSwitch", "Switch Button"},
    {"ZQModelObjectButtonUrl", "URL Button"},
    {"ZQModelObjectCharacterSelector", ""},
    {"ZQModelObjectEventObserver", "Event Observer"},
    {"ZQModelObjectFlag", "Flag"},
    {"ZQModelObjectGatekeeper", "Gatekeeper"},
    {"ZQModelObjectGroup", "My Group Layer"},
    {"ZQModelObjectImage", "Image"},
    {"ZQModelObjectInstance", ""},
    {"ZQModelObjectLight", "Light"},
    {"ZQModelObjectLoadingBar", "Loading Bar"},
    {"ZQModelObjectLockButton", "Lock Button"},
    {"ZQModelObjectLogic", "Transform"},
    {"ZQModelObjectManipulator", ""},
    {"ZQModelObjectMirror", "Mirror"},
    {"ZQModelObjectParticles", "Particle"},
    {"ZQModelObjectParticlesEmitter", ""},
    {"ZQModelObjectPath", "Path"},
    {"ZQModelObjectScreenJump", "Menu Jump"},
    {"ZQModelObjectSwipeControl", ""},
    {"ZQModelObjectTeleport", "Portal"},
    {"ZQModelObjectTrail", "Trail"},
    {"ZQModelObjectUnlocker", "Unlock"},
    {"ZQModelObjectLabel", "Untitled"},
    {"ZQModelLevelSection", ""},
    {"ZQModelScreen", ""},
    {"ZQModelScreenStart", "Start"},
    {"ZQModelScreenScene", ""},
    {"ZQNodeScene", "New World 1"},
    {"ZQNodeUI", "New UI 1"},
    {"ZQNodeUIStart", "New UI 1"},
    {"ZQModelComponentCharacterGameplaySettings", "Character Gameplay Settings"},
    {"ZQModelComponentCharacterIcon", "Character Icon"},
    {"ZQModelComponentDamage", "Damage"},
    {"ZQModelComponentDeletionThreshold", "Object Deletion Threshold"},
    {"ZQModelComponentForcedMovement", "Forced Movement"},
    {"ZQModelComponentHealth", "Health"},
    {"ZQModelComponentIsoJump", "Ghost Jump"},
    {"ZQModelComponentMotor", "Motor"},
    {"ZQModelComponentMove", "Advanced Move"},
    {"ZQModelComponentRotationMapper", "Rotation Mapper"},
    {"ZQModelComponentSlide", "Slide"},
    {"ZQModelComponentSpawner", "Spawner"},
    {"ZQModelComponentWakeup", "Wake Up"},
    {"ZQModelComponentScore", "Score"},
    {"ZQModelComponentAnimation3D", "3D Model"},
    {"ZQModelComponentAnimation", "Animation"},
    {"ZQModelComponentPhysics3D", "Physics"},
    {"ZQModelComponentPhysics3DMove", "Move"},
    {"ZQModelComponentMove3D", "Move"},
    {"ZQModelAssetUnitActor", "Unit"},
    {"ZQModelAssetUnitActorUi", ""},
    {"ZQModelAssetActor", "Actor"},
    {"ZQModelEntityAsset", ""},
    {"ZQModelLightSun", "Sun"},
    {"ZQModelScene", ""},
    {"ZQModelCamera", ""},
    {"ZQModelMesh", ""},
    {"ZQModelComponentConverter", "Converter"},
    {"ZQModelComponentJoystick", "Touch Move"},
    {"ZQModelComponentTimer", "Timer"},
    {"ZQModelComponentAnimationCurve", "Animation Curve"},
    {"ZQModelComponentMath", "Math"},
    {"ZQModelLevelBorder", ""},
    {"ZQModelComponentLevelPath", "Move Path"},
    {"ZQModelComponentDistance", "Distance"},
    {"ZQModelComponentFollow", "Follow"},
    {"ZQModelComponentTrail", "Trail"},
    {"ZQModelComponentCollision", "If Collide"},
    {"ZQModelComponentState", "State"},
    {"ZQModelComponentDelay", "Delay"},
    {"ZQModelComponentRemove", "Remove"},
    {"ZQModelComponentAttraction", "Attraction"},
    {"ZQModelComponentTouch", "Touch"},
    {"ZQModelComponentShape", "Shape"},
    {"ZQModelComponentLinker", "Linker"},
    {"ZQModelComponentScript", "Script"},
    {"ZQModelComponentLabel", "Label"},
    {"ZQModelComponentEvent", "Event"},
    {"ZQModelComponentSound", "Sound"},
    {"ZQModelComponentKeyButton", "Keyboard Button"},
    {"ZQModelComponentKeyMove", "Keyboard Move"},
    {"ZQModelComponentParticles", "Particles"},
    {"ZQModelComponentUIButton", "UI Button"},
    {"ZQModelEntityLabel", ""},
    {"ZQModelComponentMouseButton", "Mouse Button"},
    {"ZQModelComponentMouseMove", "Mouse Move"},
    {"ZQModelComponentMouseScroll", "Mouse Scroll"},
    {"ZQModelEntityLinker", "Linker"},
    {"ZQModelLevelPath", ""},
    {"ZQModelEntityPointLight", "Point Light"},
    {"ZQModelEntitySpotLight", "Spot Light"},
    {"ZQModelEntityGround", "Ground"},
    {"ZQModelRandomNode", "Random"},
    {"ZQModelComponentBillboardIcon", "Billboard Icon"},
    {"ZQModelComponentGroup", ""},
    {"ZQModelComponentPostEffects", "Post Effects"},
    {"ZQModelComponentSimpleEffects", "Simple Effects"},
    {"ZQModelComponentGaussianBlurEffect", "Gaussian Blur"},
    {"ZQModelKeyframeAnimation", ""},
    {"ZQModelComponentSubScene", "Sub Scene"},
    {"ZQModelSkeleton", ""},
    {"ZQModelSubScene", "Sub Scene"},
    {"ZQModelComponentKeyframeAnimation", "Keyframe Animation"},
};

// Creating models needs no shell hooks and no game files, so the plain model fixture is enough.
class ZQModelRegistryTest : public ZQModelTestBase {};

TEST_F(ZQModelRegistryTest, TheRegistryMakesEveryClassOfTheGameData) {
    // The table leaves out the general settings, so its 134 entries and that one class make 135.
    EXPECT_EQ(kRegisteredClasses.size() + 1, 135u);
    // A newly registered class also needs an entry in the table, or the two counts no longer
    // agree.
    EXPECT_EQ(controller()->creators().size(), 135u);
    std::set<int> ids;
    for (const auto& [className, name] : kRegisteredClasses) {
        SCOPED_TRACE(className);
        ASSERT_EQ(controller()->creators().count(className), 1u);
        auto model = controller()->createModel(className);
        // Stops the test here when no model was made, since the next lines use it.
        ASSERT_NE(model, nullptr) << "no creator";
        EXPECT_EQ(model->className(), className);
        EXPECT_EQ(model->name(), name);
        // The model must already be owned by the shared pointer that the creator returned, or
        // sharedFromThis could not share in it.
        EXPECT_EQ(model->sharedFromThis(), model);
        // insert reports false for an id that is already in the set, so each new model must have
        // an id of its own.
        EXPECT_TRUE(ids.insert(model->id()).second);
        // Creating a model gives it an id but does not register it. A lookup finds nothing until
        // addModel is called, and the loading checks below depend on that too.
        EXPECT_EQ(controller()->getModel(model->id()), nullptr);
    }
    auto settings = controller()->createModel("ZQModelGeneralSettings");
    // For this class createModel makes nothing new and returns the single instance, the second
    // time as well. Values set on it therefore stay for whoever asks next.
    EXPECT_EQ(settings, ZQModelGeneralSettings::getInstance());
    EXPECT_EQ(controller()->createModel("ZQModelGeneralSettings"), settings);
    // Names are matched exactly, so the lower-case spelling finds no creator. An unknown name
    // gives null and not an error.
    for (const char* unregistered : {"ZQModelCompound", "ZQModelNode", "ZQNode", "ZQBaseModelScreen", "zqmodelscreen"})
        EXPECT_EQ(controller()->createModel(unregistered), nullptr) << unregistered;
}

// Builds a game in memory, writes it and compares what loading brings back. A test calls buildGame
// first, since it fills the models, the file contents and the expected descriptions, then writes
// m_files in one form, loads it and ends with expectTheGameCameBack.
class ZQWholeGameLoadingTest : public ZQLoadingTestBase {
protected:
    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> model) {
        m_writer.addModel(model);
        return model;
    }
    // A model of the flow, given to the writer once its tree is complete.
    template <class T>
    std::shared_ptr<T> make(const std::string& className) {
        // The cast is not checked at run time, so T has to be the class that the name stands for,
        // or a base of it.
        auto model = std::static_pointer_cast<T>(controller()->createModel(className));
        m_flow.push_back(model);
        return model;
    }
    template <class T>
    std::shared_ptr<T> loaded(const std::shared_ptr<T>& built) const {
        // A model keeps its id through writing and loading, so the id of a built model finds its
        // loaded counterpart. The result is null if nothing with that id was registered.
        return std::static_pointer_cast<T>(controller()->getModel(built->id()));
    }
    static void setKey(ZQModel& screen, const std::string& key) { screen.stringAttribute("Key")->setValue(key, true); }
    static void setOption(ZQModel& model, const std::string& name, const std::string& value) {
        model.exactAttribute<ZQAttributeStringList>(name)->setValue(value, true);
    }

    // One model of every registered class, then the flow of a game joining screens,
    // worlds, a 3D scene and a random node, with the children and references they hold.
    void buildGame() {
        // The writer's key table is made when the game is built; until then the tests'
        // packed snippets need their own.
        zqtest::installKeys(zqtest::coreKeyNames({"navAttrs", "outputNames", "Back", "zq-nav_Jump"}));
        // These models come first and stay without children or links, so each class is in the game
        // at least once whatever the flow below uses.
        for (const auto& [className, name] : kRegisteredClasses) {
            auto model = add(controller()->createModel(className));
            // The flow adds a second start screen later. This one is remembered because it goes to
            // the writer first, and the check of the first registered start screen depends on
            // that.
            if (className == "ZQModelScreenStart") firstStart = model;
        }

        auto music = make<ZQModelSound>("ZQModelSound");
        start = make<ZQModelScreenStart>("ZQModelScreenStart");
        menu = make<ZQModelScreen>("ZQModelScreen");
        setKey(*menu, "Menu");
        menu->setMusic(music);
        start->load()->connect(menu->load(), true);
        auto backEvent = ZQModelComponentEvent::create("Back");
        // Has to be the first child of the menu: the check after loading takes the child at index
        // 0 for this event.
        menu->addChild(backEvent);
        // The entry ties the event's id to the port name Back. The event must therefore exist,
        // with its final id, before the map is packed, and the port is connected by that name
        // below.
        readNavigationPorts(*menu, {{static_cast<unsigned>(backEvent->id()), "Back"}});
        credits = make<ZQModelScreen>("ZQModelScreen");
        menu->attribute("Back")->connect(credits->load(), true);

        auto font = make<ZQModelFont>("ZQModelFont");
        auto label = ZQModelObjectLabel::create("Score");
        // The label refers to its font by the id written as text, so the font has to be made
        // first.
        setOption(*label, "Font", std::to_string(font->id()));
        menu->addChild(label);

        world = make<ZQModelScreenScene>("ZQModelScreenScene");
        // The check after loading finds the world by this key as well as by its id, and both ways
        // must lead to the same model.
        setKey(*world, "World 1");
        initialSection = ZQModelLevelSection::create("Start");
        initialSection->exactAttribute<ZQAttributeBool>("Init Section")->setValue(true, true);
        initialSection->addChild(ZQModelObjectAssetCharacter::create("Hero"));
        auto path = ZQModelObjectPath::create();
        path->setPoints({{0, 0}, {100, 50}});
        initialSection->addChild(path);
        world->addChild(initialSection);
        world->addChild(ZQModelComponentForcedMovement::create());
        auto particles = ZQModelObjectParticles::create();
        particles->addChild(ZQModelObjectParticlesEmitter::create());
        world->addChild(particles);

        worldNode = make<ZQNodeScene>("ZQNodeScene");
        // The world is also in the flow list, so the writer is given it both by itself and as a
        // child of this node. After loading there must still be just one world, which the node and
        // the key lookup share.
        worldNode->addChild(world);
        auto hudNode = make<ZQNodeUI>("ZQNodeUI");
        // This screen is not in the flow list and gets into the game only as a child of its node.
        hudNode->addChild(ZQModelScreen::create("HUD"));
        worldNode->uiPort()->connect(hudNode->load(), true);
        auto startNode = make<ZQNodeUIStart>("ZQNodeUIStart");
        // The load port of this node is now the target of two links, one from the world node and
        // one from here, and both have to survive loading.
        startNode->attribute("Load")->connect(hudNode->load(), true);

        scene = make<ZQModelScene>("ZQModelScene");
        scene->uiPort()->connect(menu->load(), true);
        sceneSection = ZQModelLevelSection::create("Lane");
        scene->addChild(sceneSection);
        auto entity = ZQModelEntityAsset::create();
        // Kept in a field because it sits two levels below the scene, under an entity. The later
        // check then shows that a port can belong to an event that is not a direct child.
        jumpEvent = ZQModelComponentEvent::create("Jump");
        entity->addChild(jumpEvent);
        scene->addChild(entity);
        readNavigationPorts(*scene, {{static_cast<unsigned>(jumpEvent->id()), "Jump"}});
        // The scene's port attribute has a prefix before the name in the entry, while the menu's
        // has the bare name: Jump becomes zq-nav_Jump here, but Back stayed Back.
        scene->attribute("zq-nav_Jump")->connect(credits->load(), true);

        random = make<ZQModelRandomNode>("ZQModelRandomNode");
        // This output is connected before any names are read, so a new random node already has it.
        random->attribute("Out 1")->connect(scene->load(), true);
        zqtest::throughBytes(
            [&](ZQPackContext& c) {
                // The map carries the id that the node has now, so reading it back does not give
                // the node another one.
                c.putUInt("id", static_cast<unsigned>(random->id()));
                msgpack_object names = zqpack::makeArray(c.zone(), 1);
                names.via.array.ptr[0] = zqpack::makeString(c.zone(), "Out 4");
                c.putObject("outputNames", names);
            },
            [&](ZQPackContext& c) { random->unpackAttributes(c); });
        // Has to follow the read above, which brings the name Out 4. The menu's load port is now
        // the target of three links: from the start screen, from the scene and from here.
        random->attribute("Out 4")->connect(menu->load(), true);

        // The flow models go to the writer only now, when their children and links are in place.
        // They follow the models of the table, which keeps firstStart ahead of start.
        for (const auto& model : m_flow) add(model);
        add(ZQModelGeneralSettings::getInstance());
        // Worked out after the last model is added, since a later one could have a higher id. For
        // models with the ids 3, 9 and 5 the value would be 9.
        int highest = 0;
        for (const auto& model : m_writer.models()) highest = std::max(highest, model->id());
        ZQModelGeneralSettings::getInstance()->exactAttribute<ZQAttributeUInt>("Last ID")->setValue(
            static_cast<unsigned>(highest), true);

        // Comes after Last ID is set, so that the written settings contain it.
        m_files = m_writer.build();
        // Describes the models in the state that was just written. A change to a model between the
        // two steps would later look like a loading error.
        built = zqtest::describeGraph(m_writer.models());
        builtIds = zqtest::idsOf(m_writer.models());
    }

    void expectTheGameCameBack() {
        // Checked first because its text can explain the differences reported below.
        EXPECT_EQ(controller()->errorText(), "");
        // Model by model, so that a difference names its model.
        const zqtest::ZQModelGraph loadedGraph = zqtest::describeRegistered(builtIds);
        // An assertion, because at() in the loop below throws for an id that was not loaded. With
        // different sizes the comparison stops here with a plain message instead.
        ASSERT_EQ(loadedGraph.size(), built.size());
        for (const auto& [id, description] : built) EXPECT_EQ(loadedGraph.at(id), description) << "model " << id;
        for (const auto& [className, name] : kRegisteredClasses) {
            // This model is made only to learn the class id. As createModel does not register it,
            // it is not counted among the loaded models on the next lines.
            auto model = controller()->createModel(className);
            ASSERT_NE(model, nullptr) << className;
            // At least one and not exactly one, since the flow adds more models of classes that
            // the table already covers, such as screens and level sections.
            EXPECT_GE(controller()->modelsOfClassId(model->classId()).size(), 1u) << className;
        }

        auto loadedMenu = loaded(menu);
        ASSERT_NE(loadedMenu, nullptr);
        // Of the two start screens the game holds, the first one registered.
        EXPECT_EQ(controller()->firstModelOfType<ZQModelScreenStart>(), loaded(firstStart));
        // The second start screen has to be loaded too, even though the search by type returns the
        // other one.
        EXPECT_NE(loaded(start), nullptr);
        EXPECT_EQ(ZQBaseModelScreen::findScreenModel("Menu"), loadedMenu);
        EXPECT_NE(loadedMenu->music(), nullptr);
        ASSERT_EQ(loadedMenu->children().size(), 2u);
        // Goes from the loaded event to its port and on to the single link. This covers the order
        // of the children, the port entry and the target of the link in one go.
        ZQBaseAttribute* back = loadedMenu->navigationPort(loadedMenu->children()[0]);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->links().size(), 1u);
        // The target must be the loaded credits screen itself, not just some screen with the same
        // values.
        EXPECT_EQ(back->links()[0]->model(), loaded(credits).get());

        auto loadedWorld = ZQBaseModelScreenScene::findScreenModel("World 1");
        ASSERT_EQ(loadedWorld, loaded(world));
        EXPECT_EQ(loadedWorld->levelSections().size(), 1u);
        EXPECT_NE(loadedWorld->forcedMovement(), nullptr);
        EXPECT_EQ(loadedWorld->allObjects().size(), 3u);
        // The node has to hand out the same object that the search by key found, not a second copy
        // of the world.
        EXPECT_EQ(loaded(worldNode)->screen(), loadedWorld);

        auto loadedScene = loaded(scene);
        using Sections = std::vector<std::shared_ptr<ZQModelLevelSection>>;
        // The whole list is compared, so the loose level section from the table must not turn up
        // in this scene.
        EXPECT_EQ(loadedScene->levelSections(), (Sections{loaded(sceneSection)}));
        // Checks the way back as well: a loaded section has to know the scene that holds it.
        EXPECT_EQ(loaded(sceneSection)->parentScene(), loadedScene);
        // The event is looked up by its id and given to the scene, since it is no direct child
        // that could be taken by index.
        ZQBaseAttribute* jump = loadedScene->navigationPort(loaded(jumpEvent));
        ASSERT_NE(jump, nullptr);
        ASSERT_EQ(jump->links().size(), 1u);
        EXPECT_EQ(jump->links()[0]->model(), loaded(credits).get());

        auto loadedRandom = loaded(random);
        // This output exists after loading only if its name was written with the node and read
        // back, and its link needs the output to hang on.
        ASSERT_NE(loadedRandom->attribute("Out 4"), nullptr);
        EXPECT_EQ(loadedRandom->attribute("Out 4")->links().size(), 1u);
    }

    std::shared_ptr<ZQModel> firstStart;
    std::shared_ptr<ZQModelScreenStart> start;
    std::shared_ptr<ZQModelScreen> menu;
    std::shared_ptr<ZQModelScreen> credits;
    std::shared_ptr<ZQModelScreenScene> world;
    std::shared_ptr<ZQModelLevelSection> initialSection;
    std::shared_ptr<ZQNodeScene> worldNode;
    std::shared_ptr<ZQModelScene> scene;
    std::shared_ptr<ZQModelLevelSection> sceneSection;
    std::shared_ptr<ZQModelComponentEvent> jumpEvent;
    std::shared_ptr<ZQModelRandomNode> random;
    // Filled by buildGame and then written by each test in its own form, so both forms start from
    // the same kind of content.
    ZQGameWriter::Files m_files;

private:
    ZQGameWriter m_writer;
    // Keeps the models in the order in which make created them, which is also the order in which
    // the writer gets them.
    std::vector<std::shared_ptr<ZQModel>> m_flow;
};

TEST_F(ZQWholeGameLoadingTest, AGameWithOneModelOfEveryClassLoadsFromLooseFiles) {
    buildGame();
    ZQGameWriter::writeLoose(m_files, "data");
    // An assertion, so that the game is not compared when loading stopped early, which would bury
    // the cause under many differences.
    ASSERT_EQ(loadGame(Form::kLoose), ZQLoadStepResult::kFinished);
    expectTheGameCameBack();
}

TEST_F(ZQWholeGameLoadingTest, AGameWithOneModelOfEveryClassLoadsFromAPackage) {
    buildGame();
    // The contents are built just as for the loose files but go into one encrypted archive. If
    // this test fails and the loose one passes, the fault lies in writing or reading the package
    // and not in the models.
    ZQGameWriter::writePackage(m_files, folder("data/data.pkg"), ZQZipEncryption::Pkware);
    ASSERT_EQ(loadGame(Form::kPackage), ZQLoadStepResult::kFinished);
    expectTheGameCameBack();
}

}  // namespace
