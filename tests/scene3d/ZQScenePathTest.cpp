// The level path: sections laid one after the other at their borders, the choice of the
// next section, adding ahead and dropping behind as the path position moves, and the
// position of entities on the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "model/ZQAttributeInt.h"
#include "engine/2d/Camera.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQEntityCc.h"
#include "scene3d/ZQEntityLightCc.h"
#include "scene3d/ZQEntityLightSunCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelGeneralSettings.h"
#include "schema/ZQModelLevelBorder.h"
#include "schema/ZQModelLevelPath.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelLightSun.h"
#include "schema/ZQModelScene.h"
#include "tests/scene3d/ZQSceneFixture.h"

namespace {

using cocos2d::Vec3;

using zqtest::expectNear;

class ZQScenePathTest : public zqtest::SceneFixture {
protected:
    void settings(int adding, int deletion, bool randomized) {
        static_cast<ZQAttributeInt*>(sceneModel->attribute("Adding Threshold"))->setValue(adding, true);
        static_cast<ZQAttributeInt*>(sceneModel->attribute("Deletion Threshold"))->setValue(deletion, true);
        static_cast<ZQAttributeBool*>(ZQModelGeneralSettings::getInstance()->attribute("Scenes Randomized"))
            ->setValue(randomized, true);
    }
    static void flag(ZQModel& model, const char* name) {
        static_cast<ZQAttributeBool*>(model.attribute(name))->setValue(true, true);
    }
    // The section names of the path's sectors, oldest first.
    std::vector<std::string> laid() const {
        std::vector<std::string> names;
        for (const ZQPathSector& sector : world->scenePath()->sectors()) names.push_back(sector.section->name());
        return names;
    }
    ZQEntityCc* entityFor(const std::shared_ptr<ZQModel>& model) const {
        for (ZQEntityCc* entity : world->entities())
            if (entity->model() == model) return entity;
        return nullptr;
    }
    // Every node below the scene screen.
    static size_t nodesBelow(const cocos2d::Node* node) {
        size_t count = 0;
        for (const cocos2d::Node* child : node->getChildren()) count += 1 + nodesBelow(child);
        return count;
    }
    // Moves the path by `units` scene units per step.
    void advance(float units, int count) {
        world->setSpeed(units);
        steps(count);
    }
    // A section whose track bends a quarter turn to the left: it leaves its entry along -Z
    // and reaches its exit, 20 units ahead and 20 to the left, travelling along -X.
    std::shared_ptr<ZQModelLevelSection> bend(const std::string& name) {
        auto model = section(name, 20.0f);
        for (const auto& child : model->children())
            if (child->name() == "Exit") {
                auto exit = std::static_pointer_cast<ZQModelLevelBorder>(child);
                exit->setPosition(Vec3(-20.0f, 0.0f, -20.0f));
                exit->setRotation(Vec3(0.0f, 90.0f, 0.0f));
            }
        return model;
    }
    // The way a node looks (its -Z) in world space.
    static Vec3 worldForward(const cocos2d::Node& node) {
        Vec3 forward(0.0f, 0.0f, -1.0f);
        node.getNodeToWorldTransform().transformVector(&forward);
        return forward.getNormalized();
    }
    // The way an unturned node with these rotation angles looks.
    static Vec3 forwardOf(const Vec3& degrees) {
        cocos2d::Mat4 rotation;
        cocos2d::Mat4::createRotation(quaternionFromRotationAngles(degrees), &rotation);
        Vec3 forward(0.0f, 0.0f, -1.0f);
        rotation.transformVector(&forward);
        return forward;
    }
};

TEST_F(ZQScenePathTest, SectionsAreLaidEndToEndAsCubicSegmentsAndASequenceEnds) {
    settings(1500, 100000, false);
    section("One", 20.0f);
    section("Two", 20.0f);
    section("Three", 20.0f);
    open();
    steps(1);
    EXPECT_EQ(laid(), (std::vector<std::string>{"One", "Two"}));
    const ZQPathSector& two = world->scenePath()->sectors()[1];
    EXPECT_EQ(two.key, 2);
    EXPECT_FLOAT_EQ(two.start, 1000.0f);
    EXPECT_NEAR(two.length, 1000.0f, 0.1f);
    // The track leaves a border along its -Z and reaches the next one travelling the same
    // way: the handles lie a third of the gap along the line.
    ASSERT_EQ(two.controlPoints.size(), 4u);
    expectNear(two.controlPoints[0], Vec3(0, 0, -1000), "start");
    expectNear(two.controlPoints[1], Vec3(0, 0, -1000 - 1000 / 3.0f), "leaving handle");
    expectNear(two.controlPoints[2], Vec3(0, 0, -2000 + 1000 / 3.0f), "arriving handle");
    expectNear(two.controlPoints[3], Vec3(0, 0, -2000), "end");
    ASSERT_EQ(two.samples.size(), 11u);
    expectNear(two.samples[5], Vec3(0, 0, -1500), "middle sample");
    EXPECT_TRUE(world->scenePath()->sectorNode(2)->getAdditionalTransform() == two.borderTransforms[0])
        << "the section's entities live in its section space";

    advance(20.0f, 40);  // 800: less than 1500 ahead
    EXPECT_EQ(laid(), (std::vector<std::string>{"One", "Two", "Three"}));
    advance(20.0f, 200);  // 4800, far beyond: a sequence ends after its last section
    EXPECT_EQ(laid().size(), 3u);
    // Beyond the last sector the anchor follows its cubic on.
    EXPECT_NEAR(world->scenePath()->anchorPosition().z, -4800.0f, 1.0f);
}

TEST_F(ZQScenePathTest, TheNextSectionIsChosenByOrderCooldownAndInitFlag) {
    struct Case {
        const char* what;
        bool randomized;
        std::vector<const char*> flags;  // per section: "", "init", "muted", "cooldown2"
        std::vector<std::string> expected;
    } cases[] = {
        {"in list order, the init section first", false, {"init", "", ""}, {"S0", "S1", "S2"}},
        {"muted sections are never laid", false, {"", "muted", ""}, {"S0", "S2"}},
        {"a cooling section waits while another is free", true, {"cooldown2", ""}, {"S0", "S1", "S1", "S1", "S1"}},
        // Nothing can ever be chosen after the init sections: the choice ends with none.
        {"only init and muted sections", false, {"init", "init", "muted"}, {"S0"}},
        {"only init and muted sections, randomized", true, {"init", "init", "muted"}, {"S0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        settings(1500, 100000, c.randomized);
        for (size_t i = 0; i < c.flags.size(); ++i) {
            auto model = section("S" + std::to_string(i), 10.0f);
            const std::string f = c.flags[i];
            if (f == "init") flag(*model, "Init Section");
            if (f == "muted") flag(*model, "Muted");
            if (f == "cooldown2") static_cast<ZQAttributeFloat*>(model->attribute("Play Cooldown"))->setValue(2.0f, true);
        }
        open();
        // The path moves 500 a step: one section a step while any can be chosen.
        advance(500.0f, static_cast<int>(c.expected.size()) + 2);
        std::vector<std::string> names = laid();
        if (names.size() > c.expected.size()) names.resize(c.expected.size());
        EXPECT_EQ(names, c.expected);
    }
}

TEST_F(ZQScenePathTest, QueuedSectionsAndPurgingAreOnePerStep) {
    settings(0, 100, false);
    section("One", 20.0f);
    section("Two", 20.0f);
    auto muted = section("Quiet", 20.0f);
    open();
    steps(3);
    EXPECT_EQ(laid(), (std::vector<std::string>{"One"})) << "no automatic adding with a threshold of 0";
    world->addLevel("Two", true);
    world->addLevel("One", true);
    flag(*muted, "Muted");
    world->addLevel("Quiet", true);
    world->addLevel("Nobody", true);
    steps(1);
    EXPECT_EQ(laid(), (std::vector<std::string>{"One", "Two"}));
    steps(1);
    EXPECT_EQ(laid(), (std::vector<std::string>{"One", "Two", "One"}));
    steps(3);
    EXPECT_EQ(laid().size(), 3u) << "the muted section was refused";

    // The oldest sector goes once the path is 100 past its end; its key is released.
    advance(60.0f, 20);  // 1200
    EXPECT_EQ(laid(), (std::vector<std::string>{"Two", "One"}));
    EXPECT_FALSE(world->scenePath()->containsSector(1));
    world->scenePath()->purgeLevel();
    EXPECT_EQ(laid(), (std::vector<std::string>{"One"}));
    EXPECT_EQ(world->scenePath()->currentSectorKey(), 3);
}

TEST_F(ZQScenePathTest, AnEntitysPositionOnThePathIsMeasuredOverItsSectorOrTheWholePath) {
    settings(1500, 100000, false);
    section("One", 20.0f);
    auto two = section("Two", 20.0f);
    place(two, "Post", Vec3(3.0f, 0.0f, -5.0f));  // 250 into the second section, beside the path
    open();
    steps(2);
    ZQEntityCc* post = nullptr;
    for (ZQEntityCc* entity : world->entities())
        if (entity->getName() == "Post") post = entity;
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->levelSectionIndex(), 2);
    EXPECT_NEAR(world->scenePath()->positionOnPath(post, true), 1250.0f, 0.5f);
    EXPECT_NEAR(world->scenePath()->positionOnPath(post, false), 1250.0f, 0.5f);
    EXPECT_NEAR(world->scenePath()->projectOnPath(Vec3(0, 50, -400)), 400.0f, 0.5f);
    world->scenePath()->purgeLevel();
    world->scenePath()->purgeLevel();
    EXPECT_EQ(world->scenePath()->positionOnPath(post, false), 0.0f) << "its sector is gone";
}

// A level path hangs straight under the scene whichever section laid it: its track and the
// holders it places its children on are in world space, so in every section its items
// stand on its track (here the middle of each section's one segment, 50 below the path as
// the level path's own place says), not displaced by their section's place.
TEST_F(ZQScenePathTest, ALevelPathsItemsStandOnItsTrackInEverySection) {
    settings(5000, 100000, false);
    std::vector<std::shared_ptr<ZQModel>> paths, items;
    for (const char* name : {"One", "Two", "Three"}) {
        auto laidSection = section(name, 20.0f);
        auto path = ZQModelLevelPath::create(std::string("Track ") + name);
        path->setPosition(Vec3(0, -1, 0));
        laidSection->addChild(path, true);
        auto item = place(path, std::string("Item ") + name, Vec3());
        path->setChildPosition(static_cast<unsigned>(item->id()), 0.5f);
        paths.push_back(path);
        items.push_back(item);
    }
    open();
    steps(4);
    ASSERT_EQ(laid(), (std::vector<std::string>{"One", "Two", "Three"}));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const ZQPathSector& sector = world->scenePath()->sectors()[i];
        ZQEntityCc* path = entityFor(paths[i]);
        ZQEntityCc* item = entityFor(items[i]);
        ASSERT_NE(path, nullptr);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(path->getParent(), world);
        EXPECT_EQ(path->levelSectionIndex(), sector.key);
        expectNear(item->getNodeToWorldTransform().getTranslation(), sector.samples[5] + Vec3(0, -50, 0), "item");
    }
    EXPECT_NEAR(world->scenePath()->sectors()[2].samples[5].z, -2500.0f, 0.5f);
}

// The camera and the sun a level path holds hang under the level-path entity itself, not
// on the track: a holder there would carry them to their path position and turn them with
// the bend. The camera follows its model to the path's entity; the sun, made when the scene
// started, stays under the scene. Items still stand on the track, turned with it.
TEST_F(ZQScenePathTest, ALevelPathsCameraAndSunDoNotTurnWithItsTrack) {
    settings(0, 100000, false);
    auto laidSection = bend("Bend");
    auto path = ZQModelLevelPath::create("Track");
    path->setPosition(Vec3(0, -1, 0));
    laidSection->addChild(path, true);
    const Vec3 eyeAngles(-20, 0, 0), sunAngles(-45, 30, 0);
    auto eye = ZQModelCamera::create("Eye");
    eye->setPosition(Vec3(0, 3, 8));
    eye->setRotation(eyeAngles);
    path->addChild(eye, true);
    auto light = ZQModelLightSun::create("Light");
    light->setRotation(sunAngles);
    path->addChild(light, true);
    auto item = place(path, "Marker", Vec3());
    // Late on the bend, where the track already runs nearly along -X.
    for (const auto& held : std::vector<std::shared_ptr<ZQModel>>{eye, light})
        path->setChildPosition(static_cast<unsigned>(held->id()), 0.9f);
    path->setChildPosition(static_cast<unsigned>(item->id()), 0.5f);
    open();
    steps(2);
    ZQEntityCc* track = entityFor(path);
    ZQEntityCc* marker = entityFor(item);
    ASSERT_TRUE(track && marker && world->camera() && world->sun());
    EXPECT_EQ(world->camera()->model(), eye);
    EXPECT_EQ(world->sun()->model(), light);

    EXPECT_EQ(world->camera()->getParent(), track);
    const cocos2d::Camera& view = *world->camera()->engineCamera();
    expectNear(view.getNodeToWorldTransform().getTranslation(), Vec3(0, -50, 0) + Vec3(0, 3, 8) * 50.0f, "camera");
    expectNear(worldForward(view), forwardOf(eyeAngles), "camera's view");
    EXPECT_EQ(world->sun()->getParent(), world);
    expectNear(worldForward(*world->sun()->lightNode()), forwardOf(sunAngles), "sunlight");

    // The item's holder stands on the bend halfway and looks along it.
    const ZQPathSector& sector = world->scenePath()->sectors().front();
    const cocos2d::Node* holder = marker->getParent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getTag(), ZQScreenScene3D::kWrapperTag);
    EXPECT_EQ(holder->getParent(), track);
    expectNear(marker->getNodeToWorldTransform().getTranslation(), sector.samples[5] + Vec3(0, -50, 0), "item");
    const Vec3 along = (sector.samples[6] - sector.samples[4]).getNormalized();
    EXPECT_GT(worldForward(*marker).dot(along), 0.99f) << "the item turns with the track";
}

// A level path that makes the scene's first sun keeps it under itself, lit as its model
// says however far along the bend the path would have put it.
TEST_F(ZQScenePathTest, ASunALevelPathMakesHangsUnderItUnturned) {
    settings(0, 100000, false);
    bend("Bend");
    open();
    steps(2);
    ASSERT_EQ(world->sun(), nullptr);
    const int key = world->scenePath()->sectors().front().key;
    auto path = ZQModelLevelPath::create("Lit Track");
    const Vec3 sunAngles(-45, 30, 0);
    auto light = ZQModelLightSun::create("Light");
    light->setRotation(sunAngles);
    path->addChild(light, true);
    path->setChildPosition(static_cast<unsigned>(light->id()), 0.9f);
    ZQEntityCc* track = world->createEntityFromModel(path, world, key, true);
    steps(1);
    ASSERT_TRUE(track && world->sun());
    EXPECT_EQ(world->sun()->getParent(), track);
    expectNear(worldForward(*world->sun()->lightNode()), forwardOf(sunAngles), "sunlight");
}

// An endless run of one section repeated: each dropped section's node leaves the scene once
// the last of its entities has gone, so the scene holds no more nodes after fifty sections
// than after twenty (otherwise one more for each section gone by).
TEST_F(ZQScenePathTest, DroppedSectionsLeaveNoNodesBehindOverALongRun) {
    settings(1500, 100, true);
    auto only = section("Only", 10.0f);
    place(only, "Post", Vec3(2, 0, -5));
    open();
    world->setSpeed(100.0f);
    auto newestKey = [this] { return world->scenePath()->sectors().back().key; };
    auto mostNodesUntil = [&](int key) {
        size_t most = 0;
        while (newestKey() < key) {
            steps(1);
            most = std::max(most, nodesBelow(world));
        }
        return most;
    };
    mostNodesUntil(20);
    const size_t early = mostNodesUntil(25);
    mostNodesUntil(50);
    const size_t late = mostNodesUntil(55);
    EXPECT_LE(late, early);
    EXPECT_LE(world->scenePath()->sectors().size(), 5u);
}

}  // namespace
