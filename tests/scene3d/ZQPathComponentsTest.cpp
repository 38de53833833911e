// The components that read the level path and the way an entity travelled: outputs
// anchored to the path, the one-time distance trigger, copies trailing an entity, and the
// particle component that shows nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "components/ZQComponentAnimation3D.h"
#include "components/ZQComponentDistance.h"
#include "components/ZQComponentFollow.h"
#include "components/ZQComponentLevelPath.h"
#include "engine/3d/Material.h"
#include "engine/3d/Mesh.h"
#include "engine/renderer/GLProgramState.h"
#include "model/ZQAnimationCurve.h"
#include "model/ZQAttributeString.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQMath3D.h"
#include "scene3d/ZQPackedMeshFile.h"
#include "scene3d/ZQScenePath.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQAttributeMesh.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentAnimation3D.h"
#include "schema/ZQModelComponentAnimationCurve.h"
#include "schema/ZQModelComponentDistance.h"
#include "schema/ZQModelComponentFollow.h"
#include "schema/ZQModelComponentLevelPath.h"
#include "schema/ZQModelComponentParticles.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelLevelSection.h"
#include "schema/ZQModelMesh.h"
#include "support/ZQPackedMeshWriter.h"
#include "tests/engine/TempFolder.h"
#include "tests/scene3d/ZQPhysicsFixture.h"

namespace {

using cocos2d::Vec3;

using zqtest::expectNear;

class ZQPathComponentsTest : public zqtest::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        ASSERT_NE(getcwd(m_savedFolder, sizeof m_savedFolder), nullptr);
        ASSERT_EQ(chdir(m_folder.path().c_str()), 0);
        ::mkdir("data", 0755);
        ::mkdir("data/meshes", 0755);
        clearPackedMeshCache();
    }
    void TearDown() override {
        zqSetLogSink({});
        PhysicsFixture::TearDown();
        clearPackedMeshCache();
        EXPECT_EQ(chdir(m_savedFolder), 0);
    }

    template <class Model>
    std::shared_ptr<Model> component(const std::shared_ptr<ZQModelEntityAsset>& entity, const std::string& name) {
        auto model = Model::create(name);
        entity->asset()->addChild(model, true);
        return model;
    }
    template <class Component>
    Component* live(const std::shared_ptr<ZQModelEntityAsset>& entity, const std::shared_ptr<ZQModel>& model) {
        return dynamic_cast<Component*>(entityOf(entity)->componentByModel(model.get()));
    }
    // A lit 3D model component showing a small box, 0.1 model units above the entity.
    std::shared_ptr<ZQModelComponentAnimation3D> body(const std::shared_ptr<ZQModelEntityAsset>& entity) {
        auto mesh = ZQModelMesh::create("Box");
        mesh->setId(7);
        mesh->stringAttribute("Extension")->setValue("pack_mesh");
        const std::vector<uint8_t> bytes = ZQPackedMeshWriter::box(0.2f, 0.2f, 0.2f).pack();
        m_folder.write(mesh->filePath(), std::string(bytes.begin(), bytes.end()));
        m_meshes.push_back(mesh);
        auto model = component<ZQModelComponentAnimation3D>(entity, "Body");
        static_cast<ZQAttributeMesh*>(model->attribute("Mesh"))->setValue(mesh);
        zqtest::setText(*model, "Material", "kDefault");
        zqtest::setVector(*model, "Position", Vec3(0, 0.1f, 0));
        zqtest::setFlag(*model, "Enabled", true);
        return model;
    }

    zqtest::TempFolder m_folder;
    char m_savedFolder[4096] = {};
    std::vector<std::shared_ptr<ZQModelMesh>> m_meshes;
    std::vector<std::string> m_log;
};

TEST_F(ZQPathComponentsTest, LevelPathSendsTheAnchorMovedByItsInputsEveryFrame) {
    section("Track", 100.0f);
    auto holder = place(nullptr, "Holder", Vec3());
    auto model = component<ZQModelComponentLevelPath>(holder, "Anchored");
    open();
    steps(1);  // entities join at the first step
    zqtest::SignalRecorder* position = listen(*model, "Position Out", entityOf(holder));
    zqtest::SignalRecorder* rotation = listen(*model, "Rotation Out", entityOf(holder));
    world->setSpeed(100.0f);
    steps(3);
    // Zero inputs: the anchor itself, once per frame.
    EXPECT_EQ(position->signals.size(), 3u);
    EXPECT_EQ(rotation->signals.size(), 3u);

    auto* anchored = live<ZQComponentLevelPath>(holder, model);
    anchored->onVec3(nullptr, model->attribute("Position"), Vec3(10, 20, 0));
    anchored->onVec3(nullptr, model->attribute("Rotation"), Vec3(0, 0, 90));
    position->signals.clear();
    // Components update before the path moves: the anchor the frame starts from.
    const Vec3 anchor = world->scenePath()->anchorPosition();
    steps(1);
    std::ostringstream expected;
    expected << "Position Out=" << anchor.x + 10 << "," << anchor.y + 20 << "," << anchor.z;
    EXPECT_EQ(position->signals, std::vector<std::string>{expected.str()});
    EXPECT_LT(anchor.z, -100.0f) << "the anchor moved with the path";
    // The engine's nodes turn the other way about z.
    expectNear(ZQComponentLevelPath::rotationOut(Vec3(0, 0, 90)), Vec3(0, 0, -90), "a quarter turn about z");
}

TEST_F(ZQPathComponentsTest, LevelPathRotationTurnsAboutXThenYThenZ) {
    const Vec3 inputs[] = {{0, 0, 0}, {90, 0, 0}, {0, 45, 0}, {30, 40, 0}, {10, -20, 35}, {-60, 15, 120}};
    for (const Vec3& input : inputs) {
        const Vec3 out = ZQComponentLevelPath::rotationOut(input);
        const cocos2d::Quaternion expected = cocos2d::Quaternion(Vec3(1, 0, 0), input.x * 0.017453292f) *
                                             cocos2d::Quaternion(Vec3(0, 1, 0), input.y * 0.017453292f) *
                                             cocos2d::Quaternion(Vec3(0, 0, 1), input.z * 0.017453292f);
        // The Euler angles sent turn an engine node the same way.
        EXPECT_LT(quaternionAngle(quaternionFromEuler(out), expected), 1e-3f)
            << input.x << "," << input.y << "," << input.z;
    }
}

// The entity stands 500 scene units into its section; the path moves 60 a frame. A
// component updates before the path moves in a frame: it sees the position the frame
// starts from.
TEST_F(ZQPathComponentsTest, DistanceFiresOnceWhenThePathComesWithinTarget) {
    struct Case {
        float target;
        float firesAbove;  // it fires at the first path position above this
    } cases[] = {
        {0.0f, 500.0f},
        {100.0f, 400.0f},
        {450.0f, 50.0f},
        {-200.0f, 700.0f},  // only once the path has passed the entity
        {600.0f, -100.0f},  // already within: at its first update
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        TearDown();
        SetUp();
        auto track = section("Track", 100.0f);
        auto post = place(track, "Post", Vec3(0, 0, -10));
        auto model = component<ZQModelComponentDistance>(post, "Near");
        zqtest::setNumber(*model, "Target", c.target);
        open();
        world->setSpeed(0.0f);
        steps(1);  // the first update measures the entity's place, at path position 0
        auto* distance = live<ZQComponentDistance>(post, model);
        ASSERT_NE(distance, nullptr);
        EXPECT_TRUE(distance->isEnabled());
        EXPECT_NEAR(distance->startPosition(), 500.0f, 0.5f);
        EXPECT_EQ(distance->reached(), c.firesAbove < 0.0f);
        zqtest::SignalRecorder* reached = listen(*model, "Reached", entityOf(post));
        world->setSpeed(60.0f);
        std::vector<float> firedAt;  // the path positions the frames that fired started from
        for (int frame = 0; frame < 30; ++frame) {
            const float before = world->scenePath()->pathPosition();
            const size_t heard = reached->signals.size();
            steps(1);
            if (reached->signals.size() > heard) firedAt.push_back(before);
        }
        EXPECT_TRUE(distance->reached());
        if (c.firesAbove < 0.0f) {
            EXPECT_TRUE(firedAt.empty()) << "never again";
            continue;
        }
        ASSERT_EQ(firedAt.size(), 1u) << "once, never again";
        EXPECT_EQ(reached->signals[0], "Reached=true");
        EXPECT_GT(firedAt[0], c.firesAbove);
        EXPECT_LE(firedAt[0] - 60.0f, c.firesAbove) << "in the first frame it could";
    }
}

TEST_F(ZQPathComponentsTest, DistanceWaitsDisabledUntilItsFirstUpdate) {
    section("Track", 100.0f);
    auto model = ZQModelComponentDistance::create("Near");
    ZQComponent* distance = ZQComponent::createFromModel(model);
    ASSERT_NE(dynamic_cast<ZQComponentDistance*>(distance), nullptr);
    EXPECT_FALSE(distance->isEnabled());
    // Without an entity it never measures, never fires.
    distance->update(1.0f / 60);
    EXPECT_FALSE(distance->isEnabled());
    delete distance;
}

class ZQFollowTest : public ZQPathComponentsTest {
protected:
    // A leader with a hidden body and a follow component, moved by hand along -Z.
    void build(float copies, float space) {
        section("Track", 100.0f);
        leader = place(nullptr, "Leader", Vec3());
        body(leader);
        model = component<ZQModelComponentFollow>(leader, "Trail");
        zqtest::setText(*model, "Model To Copy", "Body");
        zqtest::setNumber(*model, "Copies", copies);
        zqtest::setNumber(*model, "Space", space);
        open();
        steps(1);
        follow = live<ZQComponentFollow>(leader, model);
        ASSERT_NE(follow, nullptr);
    }
    // As build (4 copies, 40 apart), with an animation-curve component linked to "Curve"
    // that sends `curve`.
    void buildWithCurve(std::unique_ptr<ZQAnimationCurve> curve) {
        section("Track", 100.0f);
        leader = place(nullptr, "Leader", Vec3());
        body(leader);
        model = component<ZQModelComponentFollow>(leader, "Trail");
        zqtest::setText(*model, "Model To Copy", "Body");
        zqtest::setNumber(*model, "Copies", 4);
        zqtest::setNumber(*model, "Space", 40.0f);
        sizes = component<ZQModelComponentAnimationCurve>(leader, "Sizes");
        sizes->attribute("Out")->setAnimationCurves({curve.release()}, 0);
        sizes->attribute("Output")->connect(model->attribute("Curve"), true);
        open();
        steps(1);
        follow = live<ZQComponentFollow>(leader, model);
        ASSERT_NE(follow, nullptr);
        ASSERT_NE(follow->curve(), nullptr) << "handed over at the curve component's first step";
    }
    float originalScale() {
        return live<ZQComponentAnimation3D>(leader, leader->asset()->children().front())->sprite3D()->getScaleX();
    }
    void walk(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            ZQEntityAssetCc* entity = entityOf(leader);
            entity->setPosition3D(entity->getPosition3D() + Vec3(0, 0, -step));
            steps(1);
        }
    }

    std::shared_ptr<ZQModelEntityAsset> leader;
    std::shared_ptr<ZQModelComponentFollow> model;
    std::shared_ptr<ZQModelComponentAnimationCurve> sizes;
    ZQComponentFollow* follow = nullptr;
};

TEST_F(ZQFollowTest, CopiesStandSpaceApartBehindTheLeaderFacingTheOneAhead) {
    build(3, 40.0f);
    ASSERT_EQ(follow->copies().size(), 3u);
    walk(60, 5.0f);  // 300 scene units along -Z
    const float z = entityOf(leader)->getPosition3D().z;
    ZQSprite3D* source = live<ZQComponentAnimation3D>(leader, leader->asset()->children().front())->sprite3D();
    EXPECT_FALSE(source->isVisible()) << "the original is hidden";
    for (size_t i = 0; i < 3; ++i) {
        ZQSprite3D* copy = follow->copies()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(copy->getParent(), world) << "in the scene, not under the entity";
        EXPECT_EQ(copy->getCameraMask(), 2u);
        // Each copy lies "Space" further back along the way the leader came, offset like
        // the original (5 scene units up). Copy 0 lags one frame behind the leader.
        expectNear(copy->getPosition3D(), Vec3(0, 5, z + 5.0f + 40.0f * static_cast<float>(i)), "place");
        EXPECT_EQ(copy->getScaleX(), source->getScaleX());
        ASSERT_TRUE(copy->getMesh() && copy->getMesh()->getMaterial() && source->getMesh()->getMaterial());
        EXPECT_FALSE(copy->getMesh()->isTransparent());
        // A material of its own with the same program: lights set on it stay its own.
        cocos2d::GLProgramState* own = copy->getMesh()->getMaterial()->getTechnique()->getPasses()[0]->getGLProgramState();
        cocos2d::GLProgramState* original =
            source->getMesh()->getMaterial()->getTechnique()->getPasses()[0]->getGLProgramState();
        EXPECT_NE(own, original);
        EXPECT_EQ(own->getGLProgram(), original->getGLProgram());
        if (i == 0) continue;
        // Its +Z points at the copy ahead, which lies towards -Z.
        expectNear(copy->getRotationQuat().rotate(Vec3(0, 0, 1)), Vec3(0, 0, -1), "facing");
    }
}

TEST_F(ZQFollowTest, CopiesWithoutSpaceShareTheNewestPointAndTheCountFollowsSignals) {
    build(3, 0.0f);
    walk(10, 5.0f);
    for (ZQSprite3D* copy : follow->copies()) EXPECT_EQ(copy->getPosition3D(), follow->copies()[0]->getPosition3D());
    const size_t children = world->getChildrenCount();
    ZQBaseAttribute* copies = model->attribute("Copies");
    struct Case {
        float value;
        size_t expected;
    } cases[] = {{1.0f, 1}, {2.9f, 2}, {2.0f, 2}, {0.5f, 1}, {-3.0f, 0}, {-1.0f, 0}, {5.0f, 5}, {1e9f, 256}};
    for (const Case& c : cases) {
        follow->onNumber(nullptr, copies, c.value);
        EXPECT_EQ(follow->copies().size(), c.expected) << c.value;
    }
    follow->onNumber(nullptr, copies, 3.0f);
    EXPECT_EQ(world->getChildrenCount(), children) << "removed copies leave the scene";
    // Removing the component takes its copies along.
    entityOf(leader)->removeComponent(follow);
    steps(1);
    EXPECT_EQ(world->getChildrenCount(), children - 3);
}

// The trail keeps what the most copies a signal may ask for would need, and no more: copies
// added later stand along the way already travelled at once.
TEST_F(ZQFollowTest, TheTrailKeepsWhatTheMostCopiesNeedAndLateCopiesStandAlongIt) {
    build(4, 10.0f);
    walk(1000, 5.0f);  // 5,000 scene units: without a bound, some 330 points
    // 256 copies 10 apart reach 2,550 units back, at a point every 15: 170 points, the
    // moving newest one and a few spare.
    const size_t bound = 2550 / 15 + 6;
    EXPECT_LE(follow->trail().size(), bound);
    walk(200, 5.0f);
    EXPECT_LE(follow->trail().size(), bound) << "a longer run keeps the same bound";
    const float z = entityOf(leader)->getPosition3D().z;
    expectNear(follow->copies()[3]->getPosition3D(), Vec3(0, 5, z + 5.0f + 30.0f), "the last copy");
    // More copies later: at their places along the trail in the very next frame, up to the
    // most a signal may ask for.
    follow->onNumber(nullptr, model->attribute("Copies"), 200.0f);
    walk(1, 5.0f);
    const float later = entityOf(leader)->getPosition3D().z;
    for (size_t i : {size_t{7}, size_t{100}, size_t{199}}) {
        SCOPED_TRACE(i);
        expectNear(follow->copies()[i]->getPosition3D(), Vec3(0, 5, later + 5.0f + 10.0f * static_cast<float>(i)),
                   "a late copy");
    }
}

// An animation-curve component linked to "Curve" sizes the copies: copy i takes the
// curve's value at i / 30 (keys here at exactly those times) once it turns to face the copy
// ahead; copy 0, which never turns, keeps the original's size.
TEST_F(ZQFollowTest, ALinkedCurveSizesEachCopyByItsIndex) {
    auto curve = std::make_unique<ZQAnimationCurve>();
    const float sizeOf[] = {0.0f, 0.5f, 2.0f, 3.0f};
    for (int i = 1; i < 4; ++i) curve->addPoint(sizeOf[i], static_cast<float>(i) / 30.0f, true);
    buildWithCurve(std::move(curve));
    walk(60, 5.0f);
    const float original = originalScale();
    ASSERT_EQ(follow->copies().size(), 4u);
    EXPECT_EQ(follow->copies()[0]->getScaleX(), original);
    for (size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ZQSprite3D* copy = follow->copies()[i];
        EXPECT_NEAR(copy->getScaleX(), sizeOf[i], 1e-4f);
        EXPECT_EQ(copy->getScaleY(), copy->getScaleX()) << "uniform";
        EXPECT_EQ(copy->getScaleZ(), copy->getScaleX()) << "uniform";
    }

    // The sender's model replaces its curve (the old one is freed): the copies keep the
    // sizes of the curve they were given.
    auto flat = std::make_unique<ZQAnimationCurve>();
    flat->addPoint(9.0f, 0.0f, true);
    sizes->attribute("Out")->setAnimationCurves({flat.release()}, 0);
    walk(10, 5.0f);
    EXPECT_NEAR(follow->copies()[3]->getScaleX(), sizeOf[3], 1e-4f);
}

// A curve whose value is not a finite number (a key of infinity or NaN, or the keys beside
// one, whose smoothed controls it spoils) gives no size: the copies keep the one they have,
// the original's, and only a finite value sizes a copy.
TEST_F(ZQFollowTest, ACurveWithoutAFiniteValueLeavesTheCopiesTheirSize) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<float> keys;  // the values at 1/30, 2/30 and 3/30, or one value for all
        bool sized[4];            // which copies take the curve's value (the last key's)
    } cases[] = {
        {"infinity", {inf}, {false, false, false, false}},
        {"minus infinity", {-inf}, {false, false, false, false}},
        {"NaN", {nan}, {false, false, false, false}},
        {"infinity between finite keys", {0.5f, inf, 3.0f}, {false, false, false, true}},
        {"NaN between finite keys", {0.5f, nan, 3.0f}, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto curve = std::make_unique<ZQAnimationCurve>();
        for (size_t k = 0; k < c.keys.size(); ++k) curve->addPoint(c.keys[k], static_cast<float>(k + 1) / 30.0f, true);
        buildWithCurve(std::move(curve));
        walk(60, 5.0f);
        const float original = originalScale();
        ASSERT_EQ(follow->copies().size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const ZQSprite3D* copy = follow->copies()[i];
            for (float scale : {copy->getScaleX(), copy->getScaleY(), copy->getScaleZ()}) {
                EXPECT_TRUE(std::isfinite(scale));
                EXPECT_FLOAT_EQ(scale, c.sized[i] ? c.keys.back() : original);
            }
        }
    }
}

TEST_F(ZQFollowTest, WithoutAUsableSourceOnlyTheTrailIsKept) {
    section("Track", 100.0f);
    leader = place(nullptr, "Leader", Vec3());
    model = component<ZQModelComponentFollow>(leader, "Trail");
    zqtest::setText(*model, "Model To Copy", "Nobody");
    zqtest::setNumber(*model, "Copies", 3);
    open();
    steps(1);
    follow = live<ZQComponentFollow>(leader, model);
    walk(20, 5.0f);
    EXPECT_TRUE(follow->copies().empty());
    follow->onNumber(nullptr, model->attribute("Copies"), 4.0f);
    EXPECT_TRUE(follow->copies().empty());
    EXPECT_GE(follow->trail().size(), 2u);
}

TEST_F(ZQPathComponentsTest, ParticlesShowNothingAndSayWhy) {
    zqSetLogSink([this](const std::string& line) { m_log.push_back(line); });
    section("Track", 100.0f);
    auto holder = place(nullptr, "Holder", Vec3());
    auto model = component<ZQModelComponentParticles>(holder, "Sparks");
    model->setId(12);
    open();
    steps(1);
    const size_t children = entityOf(holder)->getChildrenCount();
    entityOf(holder)->componentByModel(model.get())->onBool(nullptr, model->attribute("Enabled"), true);
    steps(1);
    EXPECT_EQ(entityOf(holder)->getChildrenCount(), children);
    EXPECT_NE(std::find(m_log.begin(), m_log.end(),
                        "Particles Sparks: 3D particle effects are not shown by this player "
                        "(data/effects/ZQModelComponentParticles_ID12.pu not read)"),
              m_log.end());
}

}  // namespace
