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

// The scene's one camera, made from the first camera model of the scene's tree, follows
// that model under its holder when the holder is made; when the holder goes, the camera
// stays the scene's where it stood in the world.
TEST_F(ZQSceneEntityRemovalTest, TheCameraOutlivesEveryTreeItIsTakenOutWith) {
    const auto check = [this](Holder kind, const std::shared_ptr<ZQModelLevelSection>& laid) {
        auto eye = ZQModelCamera::create("Eye");
        eye->setPosition(kAheadOfItsHolder);
        std::shared_ptr<ZQModel> holder;
        switch (kind) {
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
        (holder ? *holder : static_cast<ZQModel&>(*sceneModel)).addChild(eye, true);
        open();
        steps(2);
        ZQEntityCameraCc* camera = world->camera();
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(camera->model(), eye);
        ZQEntityCc* holderEntity = holder ? entityFor(holder) : nullptr;
        if (holder) {
            ASSERT_EQ(camera->getParent(), holderEntity);
        }
        const DestroyWatch watch(camera);
        const DestroyWatch holderWatch(holderEntity ? holderEntity : camera);
        // It follows nothing: only its holder has placed it.
        const cocos2d::Mat4 seenFrom = camera->engineCamera()->getNodeToWorldTransform();
        ASSERT_NEAR(seenFrom.m[14], holder ? 1800.0f : -200.0f, 0.01f) << "ahead of its holder";

        if (kind == Holder::kEntityRemovedByScript) holderEntity->remove();
        else if (kind == Holder::kNone) camera->remove();
        else dropOldestSection();
        steps(3);  // the removal, then frames drawn and stepped after it

        if (holder) {
            EXPECT_TRUE(holderWatch.destroyed()) << "the holder went";
        }
        ASSERT_FALSE(watch.destroyed());
        EXPECT_EQ(world->camera(), camera);
        EXPECT_EQ(camera->getParent(), world) << "back under the scene";
        EXPECT_EQ(std::count(world->entities().begin(), world->entities().end(), camera), 1);
        EXPECT_TRUE(hostDrawsWith(camera->engineCamera()));
        const cocos2d::Mat4 seenFromAfter = camera->engineCamera()->getNodeToWorldTransform();
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(seenFromAfter.m[i], seenFrom.m[i], 1e-3f) << "kept its place, " << i;
    };
    forEachCase({{"under a level path of a dropped section", Holder::kLevelPathInSection},
                 {"under an entity of a dropped section", Holder::kEntityInSection},
                 {"under an entity a script removes", Holder::kEntityRemovedByScript},
                 {"itself marked removed", Holder::kNone}},
                check);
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
