// What the scene keeps when the entity trees holding its one camera or its one sun go:
// level sections dropped behind the path, entities removed by scripts. The camera stays
// the scene's and keeps drawing; the shadow-map pass lets go of a sun that leaves and
// takes the light of the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/renderer/GLProgramState.h"
#include "model/ZQAttributeStringList.h"
#include "model/ZQAttributeVector3D.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQEntityCc.h"
#include "scene3d/ZQEntityLightSunCc.h"
#include "scene3d/ZQScene.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQShaderFactory.h"
#include "scene3d/ZQShadowmapPass.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelLevelPath.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelLightSun.h"
#include "schema/ZQModelScene.h"
#include "tests/scene3d/ZQSceneFixture.h"
#include "tests/script/ZQScene3DScriptFixture.h"

namespace {

using cocos2d::Vec3;

// Far behind the scene's default camera and any camera placed below (-Z is ahead): a
// released section's entity there is out of view at once and goes in the next step.
const Vec3 kBehindTheView(0, 0, 40);
// A camera placed this far ahead of the entity that holds it looks away from it.
const Vec3 kAheadOfItsHolder(0, 0, -4);
// Where an entity between the holder that goes and the camera stands on that holder.
const Vec3 kArmOnItsMount(3, 2, 0);
// The follow's offset (model units): 100 scene units up from what the camera follows.
const Vec3 kFollowLift(0, 2, 0);
// A script's placement of the camera, in scene units and degrees.
const Vec3 kScriptsPlace(30, -20, 60);
const Vec3 kScriptsTurn(10, 25, 0);

// Whether the entity has been destroyed, told by its own remove callback; safe to ask
// after it is gone, and to drop while it lives.
class DestroyWatch {
public:
    explicit DestroyWatch(ZQEntityCc* entity) : m_entity(entity) {
        auto gone = m_gone;
        entity->removeCallbacks()[this] = [gone](const ZQEntityCc*) { *gone = true; };
    }
    ~DestroyWatch() {
        if (!*m_gone) m_entity->removeCallbacks().erase(this);
    }
    bool destroyed() const { return *m_gone; }

private:
    ZQEntityCc* m_entity;
    std::shared_ptr<bool> m_gone = std::make_shared<bool>(false);
};

// What holds the camera or the sun, and how that holder goes.
enum class Holder { kLevelPathInSection, kEntityInSection, kEntityRemovedByScript, kNone };

struct HolderCase {
    const char* what;
    Holder holder;
};

class ZQSceneEntityRemovalTest : public zqtest::SceneFixture {
protected:
    // Each case in a world of its own, whose model has one section ("Laid", laid first).
    template <class Body>
    void forEachCase(std::initializer_list<HolderCase> cases, Body body) {
        for (const HolderCase& c : cases) {
            SCOPED_TRACE(c.what);
            TearDown();
            SetUp();
            body(c.holder, section("Laid", 20.0f));
        }
    }
    ZQEntityCc* entityFor(const std::shared_ptr<ZQModel>& model) const {
        for (ZQEntityCc* entity : world->entities())
            if (entity->model() == model) return entity;
        return nullptr;
    }
    // Drops the oldest laid section; its entities go as they leave the view.
    void dropOldestSection() { world->scenePath()->purgeLevel(); }
    bool hostDrawsWith(const cocos2d::Camera* camera) const {
        const auto& cameras = host->getCameras();
        return std::find(cameras.begin(), cameras.end(), camera) != cameras.end();
    }
    size_t shadowPasses() const {
        const auto& passes = world->renderPasses();
        return static_cast<size_t>(std::count_if(passes.begin(), passes.end(), [](const ZQBaseRenderPass* pass) {
            return pass->typeId() == ZQShadowmapPass::staticTypeId();
        }));
    }
};

// What the camera follows ("Position Follow"): nothing, the path's anchor, every actor, or
// the actors showing one asset.
enum class Follow { kNothing, kPath, kActors, kHerosAsset };

struct CameraCase {
    const char* what;
    Holder holder;
    Follow follow;
    // Held by an entity that hangs under the one that goes, not by that one itself.
    bool twoLevelsDown;
    // Moved and turned as a script's Camera.setPosition and setRotation do, before its
    // holder goes.
    bool placedByScript;
};

// The scene's one camera, made from the first camera model of the scene's tree, follows
// that model under its holder when the holder is made, and its follow places it in that
// holder's frame. When the holder goes (or the holder's holder), the camera stays the
// scene's where it stood in the world, and goes on following in the frame it followed in:
// its world place stays as it was in the step the holder goes and in every step after.
TEST_F(ZQSceneEntityRemovalTest, TheCameraOutlivesEveryTreeItIsTakenOutWithAndKeepsItsPlace) {
    const CameraCase cases[] = {
        {"under a level path of a dropped section", Holder::kLevelPathInSection, Follow::kNothing, false, false},
        {"under an entity of a dropped section", Holder::kEntityInSection, Follow::kNothing, false, false},
        {"under an entity a script removes", Holder::kEntityRemovedByScript, Follow::kNothing, false, false},
        {"itself marked removed", Holder::kNone, Follow::kNothing, false, false},
        {"following the path, under a level path of a dropped section", Holder::kLevelPathInSection, Follow::kPath,
         false, false},
        {"following the path, under an entity of a dropped section", Holder::kEntityInSection, Follow::kPath, false,
         false},
        {"following the path, under an entity a script removes", Holder::kEntityRemovedByScript, Follow::kPath, false,
         false},
        {"following the actors, under an entity a script removes", Holder::kEntityRemovedByScript, Follow::kActors,
         false, false},
        {"following one asset's actors, under an entity a script removes", Holder::kEntityRemovedByScript,
         Follow::kHerosAsset, false, false},
        {"following the path, two levels under an entity a script removes", Holder::kEntityRemovedByScript,
         Follow::kPath, true, false},
        {"following the path, two levels under an entity of a dropped section", Holder::kEntityInSection,
         Follow::kPath, true, false},
        {"placed by a script, following the path, under an entity a script removes", Holder::kEntityRemovedByScript,
         Follow::kPath, false, true},
        {"placed by a script, following nothing, under an entity of a dropped section", Holder::kEntityInSection,
         Follow::kNothing, false, true},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const auto laid = section("Laid", 20.0f);
        // An actor beside the path's start, at (100, 50, 0), for the actor follows. The path
        // stays at its start: its anchor, at the origin, stays there when its section goes.
        const auto hero = place(nullptr, "Hero", Vec3(2, 1, 0), true);
        auto eye = ZQModelCamera::create("Eye");
        eye->setPosition(kAheadOfItsHolder);
        const std::string follows[] = {"0", "-1", "-2", std::to_string(hero->asset()->id())};
        static_cast<ZQAttributeStringList*>(eye->attribute("Position Follow"))
            ->setValue(follows[static_cast<int>(c.follow)], true);
        // Lifted by the follow, so that a follow placing it in the wrong frame shows.
        static_cast<ZQAttributeVector3D*>(eye->attribute("Follow Offset"))->setValue(kFollowLift, true);
        std::shared_ptr<ZQModel> holder;
        switch (c.holder) {
            case Holder::kLevelPathInSection: {
                auto path = ZQModelLevelPath::create("Track");
                path->setPosition(kBehindTheView);
                laid->addChild(path, true);
                holder = path;
                break;
            }
            case Holder::kEntityInSection: holder = place(laid, "Mount", kBehindTheView); break;
            case Holder::kEntityRemovedByScript: holder = place(nullptr, "Mount", kBehindTheView); break;
            case Holder::kNone: break;
        }
        std::shared_ptr<ZQModel> directHolder = holder;
        if (c.twoLevelsDown) directHolder = place(holder, "Arm", kArmOnItsMount);
        (directHolder ? *directHolder : static_cast<ZQModel&>(*sceneModel)).addChild(eye, true);
        open();
        steps(2);
        ZQEntityCameraCc* camera = world->camera();
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(camera->model(), eye);
        ZQEntityCc* holderEntity = holder ? entityFor(holder) : nullptr;
        if (holder) {
            ASSERT_NE(holderEntity, nullptr);
            ASSERT_EQ(camera->getParent(), entityFor(directHolder));
        }
        if (c.placedByScript) {
            camera->setPosition3D(kScriptsPlace);
            camera->setRotation3D(kScriptsTurn);
            steps(1);
        }
        // The follow has placed the camera's own node in its holder's frame.
        Vec3 followed;
        if (c.follow == Follow::kPath) followed = world->scenePath()->anchorPosition();
        if (c.follow == Follow::kActors || c.follow == Follow::kHerosAsset) followed = Vec3(100, 50, 0);
        if (c.follow != Follow::kNothing) followed += kFollowLift * 50.0f;
        zqtest::expectNear(camera->nodePosition3D(), followed, "followed");
        const DestroyWatch watch(camera);
        const DestroyWatch holderWatch(holderEntity ? holderEntity : camera);
        const cocos2d::Mat4 seenFrom = camera->engineCamera()->getNodeToWorldTransform();
        if (!c.placedByScript) {
            Vec3 expected = followed + kAheadOfItsHolder * 50.0f;
            if (holder) expected += kBehindTheView * 50.0f;
            if (c.twoLevelsDown) expected += kArmOnItsMount * 50.0f;
            zqtest::expectNear(seenFrom.getTranslation(), expected, "placed by its holders, its follow and its model");
        }

        if (c.holder == Holder::kEntityRemovedByScript) holderEntity->remove();
        else if (c.holder == Holder::kNone) camera->remove();
        else dropOldestSection();
        // The step that removes the holder, then steps that draw and follow after it.
        for (int step = 1; step <= 3; ++step) {
            SCOPED_TRACE(step);
            steps(1);
            if (holder) {
                EXPECT_TRUE(holderWatch.destroyed()) << "the holder went";
            }
            if (watch.destroyed()) {
                ADD_FAILURE() << "the camera went with the tree";
                break;
            }
            EXPECT_EQ(world->camera(), camera);
            EXPECT_EQ(camera->getParent(), world) << "back under the scene";
            EXPECT_EQ(std::count(world->entities().begin(), world->entities().end(), camera), 1);
            EXPECT_TRUE(hostDrawsWith(camera->engineCamera()));
            const cocos2d::Mat4 seenFromAfter = camera->engineCamera()->getNodeToWorldTransform();
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR(seenFromAfter.m[i], seenFrom.m[i], 1e-3f) << "kept its place, " << i;
        }
    }
}

// A camera handed back to the scene and then taken in by a new holder (a section laid
// again, an entity made later whose model holds a camera) follows in that holder's frame
// alone: it stands to the new holder as it stood to the first, the gone holder's place
// left behind.
TEST_F(ZQSceneEntityRemovalTest, ACameraTakenInAgainStandsToItsNewHolderAsToTheFirst) {
    const Vec3 secondPlace(6, -2, 12);
    auto eye = ZQModelCamera::create("Eye");
    eye->setPosition(kAheadOfItsHolder);
    static_cast<ZQAttributeStringList*>(eye->attribute("Position Follow"))->setValue("-1", true);
    static_cast<ZQAttributeVector3D*>(eye->attribute("Follow Offset"))->setValue(kFollowLift, true);
    auto mount = place(nullptr, "Mount", kBehindTheView);
    mount->addChild(eye, true);
    open();
    steps(2);
    ZQEntityCameraCc* camera = world->camera();
    ASSERT_NE(camera, nullptr);
    const auto eyeToHolder = [camera] {
        return camera->engineCamera()->getNodeToWorldTransform().getTranslation() -
               camera->getParent()->getNodeToWorldTransform().getTranslation();
    };
    const Vec3 underTheFirst = eyeToHolder();
    entityFor(mount)->remove();
    steps(2);
    ASSERT_EQ(camera->getParent(), world);

    auto second = place(nullptr, "Second Mount", secondPlace);
    second->addChild(ZQModelCamera::create("Another Eye"), true);
    ZQEntityCc* holder = world->createEntityFromModel(second, world, 0, true);
    steps(2);
    EXPECT_EQ(world->camera(), camera) << "the scene's one camera";
    ASSERT_EQ(camera->getParent(), holder);
    zqtest::expectNear(holder->getNodeToWorldTransform().getTranslation(), secondPlace * 50.0f, "the new holder");
    zqtest::expectNear(eyeToHolder(), underTheFirst, "placed by its new holder as by the first");
}

// A sun made after the scene started hangs where it was made and goes with that tree; a
// script may remove the sun itself. Either way the shadow-map pass stops drawing from the
// gone sun's light camera, and the next sun takes that one pass over.
TEST_F(ZQSceneEntityRemovalTest, TheShadowPassLetsGoOfASunThatLeavesAndTakesTheNext) {
    const auto check = [this](Holder kind, const std::shared_ptr<ZQModelLevelSection>& laid) {
        auto light = ZQModelLightSun::create("Light");
        if (kind == Holder::kNone) sceneModel->addChild(light, true);
        open();
        steps(1);
        if (kind != Holder::kNone) {
            // Made for the laid section, as its tree would be when laid again after the
            // first sun went.
            std::shared_ptr<ZQModel> holder;
            if (kind == Holder::kLevelPathInSection) {
                holder = ZQModelLevelPath::create("Track");
                std::static_pointer_cast<ZQModelLevelPath>(holder)->setPosition(kBehindTheView);
            } else {
                holder = place(laid, "Lamp", kBehindTheView);
            }
            holder->addChild(light, true);
            const ZQPathSector& sector = world->scenePath()->sectors().front();
            world->createEntityFromModel(holder, sector.node, sector.key, true);
        }
        steps(2);
        ZQEntityLightSunCc* sun = world->sun();
        ASSERT_NE(sun, nullptr);
        ASSERT_NE(world->shadowPass(), nullptr);
        ASSERT_EQ(world->shadowPass()->lightCamera(), sun->lightCamera());
        // A material made while the sun shines reads its light matrix on every use.
        cocos2d::GLProgramState* material = createShaderProgramState(kShaderMaterialDefault, world, false, false);
        ASSERT_NE(material, nullptr);
        material->retain();
        const std::shared_ptr<cocos2d::GLProgramState> held(material, [](cocos2d::GLProgramState* m) { m->release(); });
        const DestroyWatch watch(sun);

        if (kind == Holder::kNone) sun->remove();
        else dropOldestSection();
        steps(3);
        material->applyUniforms();
        ASSERT_TRUE(watch.destroyed());
        EXPECT_EQ(world->sun(), nullptr);
        EXPECT_EQ(world->shadowPass()->lightCamera(), nullptr);

        world->createEntityFromModel(ZQModelLightSun::create("Next"), world, 0, true);
        steps(2);
        material->applyUniforms();
        ZQEntityLightSunCc* next = world->sun();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(shadowPasses(), 1u);
        EXPECT_EQ(world->renderPasses().front(), world->shadowPass());
        EXPECT_EQ(world->shadowPass()->lightCamera(), next->lightCamera());
    };
    forEachCase({{"under a level path of a dropped section", Holder::kLevelPathInSection},
                 {"under an entity of a dropped section", Holder::kEntityInSection},
                 {"removed by a script", Holder::kNone}},
                check);
}

class ZQSceneEntityRemovalScriptTest : public zqtest::Scene3DScriptTest {};

// A script that keeps the scene's camera keeps a live camera, whatever it removed.
TEST_F(ZQSceneEntityRemovalScriptTest, AKeptCameraStaysTheScenesWhateverAScriptRemoves) {
    const char* removals[] = {
        "scene.findFirst('Mount').remove()",
        "scene.findFirst('Crate').remove.call(scene.camera())",
    };
    for (const char* removal : removals) {
        SCOPED_TRACE(removal);
        TearDown();
        SetUp();
        place(nullptr, "Mount", Vec3(0, 0, 4))->addChild(ZQModelCamera::create("Eye"), true);
        open();
        ASSERT_EQ(run("(kept = scene.camera(), kept.setNearPlane(2), 0)"), "value: 0");
        ASSERT_EQ(run(removal), "value: true");
        steps(3);
        EXPECT_EQ(run("[kept === scene.camera(), kept.nearPlane()]"), "value: [true,2]");
    }
}

}  // namespace
