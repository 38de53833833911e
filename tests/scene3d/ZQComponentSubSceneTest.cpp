// The sub-scene component and the keyframe-animation component that plays clips on it: the
// content it builds, clips restarted and cross-faded with the shortened transition, "End"
// ahead of a clip's end and once only, joints, depths and enabling.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "components/ZQComponentKeyframeAnimation.h"
#include "components/ZQComponentSubScene.h"
#include "engine/3d/Animate3D.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/base/PoolManager.h"
#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeFloat.h"
#include "scene3d/ZQAnimate3D.h"
#include "scene3d/ZQEntityAssetCc.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQAttributeKeyframeAnimation.h"
#include "schema/ZQAttributeSubScene.h"
#include "schema/ZQModelAssetUnitActor.h"
#include "schema/ZQModelComponentKeyframeAnimation.h"
#include "schema/ZQModelComponentSubScene.h"
#include "schema/ZQModelEntityAsset.h"
#include "schema/ZQModelKeyframeAnimation.h"
#include "schema/ZQModelSkeleton.h"
#include "schema/ZQModelSubScene.h"
#include "support/ZQAnimationFileWriter.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TempFolder.h"

namespace {

using Floats = std::vector<float>;

// Each test runs in its own temporary folder with a small figure as sub-scene. Models are prepared
// first: clip() writes a keyframe file, player() wires a component that plays it, and place() then
// builds and starts the entity. After that advance() moves actions and components on together. The
// folder and the transition time belong to the whole process, so SetUp saves them and TearDown
// puts them back.
class ZQComponentSubSceneTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        ASSERT_NE(getcwd(m_savedFolder, sizeof m_savedFolder), nullptr);
        // The two mkdir calls that follow use relative paths, so the change of folder has to come
        // first.
        ASSERT_EQ(chdir(m_folder.path().c_str()), 0);
        ::mkdir("data", 0755);
        ::mkdir("data/animations", 0755);
        // Animate3D holds one transition time for all animations, and playAnimation can shorten
        // it. Starting from a known 1 s keeps the tests independent of each other.
        m_savedTransition = cocos2d::Animate3D::getTransitionTime();
        cocos2d::Animate3D::setTransitionTime(1.0f);

        // Three parts: a root with two children, and a skeleton of one bone, "arm".
        subSceneModel = ZQModelSubScene::create("Figure");
        // The tree gives the order of entities(): the parent "Body" first, then "Head" and "Tail"
        // as its children.
        auto root = ZQModelEntityAsset::create("Body", ZQModelAssetUnitActor::create("Body Asset"));
        root->addChild(ZQModelEntityAsset::create("Head", ZQModelAssetUnitActor::create("Head Asset")), true);
        root->addChild(ZQModelEntityAsset::create("Tail", ZQModelAssetUnitActor::create("Tail Asset")), true);
        subSceneModel->addChild(root, true);
        auto skeleton = ZQModelSkeleton::create("Bones");
        auto arm = std::make_unique<cocos2d::NodeData>();
        arm->id = "arm";
        skeleton->addRootNode(std::move(arm));
        // The skeleton is a child of the sub-scene model, next to the entity tree and not inside
        // it.
        subSceneModel->addChild(skeleton, true);

        subSceneComponent = ZQModelComponentSubScene::create("Figure View");
        static_cast<ZQAttributeSubScene*>(subSceneComponent->attribute("Scene"))->setValue(subSceneModel);
        // The view starts visible through this value, unless a test connects something to
        // "Enabled".
        static_cast<ZQAttributeBool*>(subSceneComponent->attribute("Enabled"))->setValue(true, true);
        asset->addChild(subSceneComponent, true);
    }
    void TearDown() override {
        cocos2d::Animate3D::setTransitionTime(m_savedTransition);
        // Tests reuse ids and names such as 1 and "walk" for clips they write anew, so clips
        // loaded earlier must not stay in the cache.
        cocos2d::Animation3DCache::getInstance()->removeAllAnimations();
        HeadlessEngineTest::TearDown();
        // The old folder is restored here because m_folder is destroyed only after TearDown, and
        // the process should have left it by then.
        EXPECT_EQ(chdir(m_savedFolder), 0);
    }

    // A clip of `seconds` moving the arm along x from 0 to 10.
    std::shared_ptr<ZQModelKeyframeAnimation> clip(int id, const std::string& name, float seconds) {
        auto model = ZQModelKeyframeAnimation::create(name);
        model->setId(id);
        // The length of the clip is set only here. The key times below stay 0 and 1 for any
        // length, so they are fractions of the clip and not seconds.
        model->exactAttribute<ZQAttributeFloat>("Duration")->setValue(seconds);
        ZQAnimationFileWriter writer;
        writer.nodes = {{"arm", {{0.0f, Floats{0, 0, 0}, std::nullopt, std::nullopt},
                                 {1.0f, Floats{10, 0, 0}, std::nullopt, std::nullopt}}}};
        const auto bytes = writer.pack();
        // The file goes where the model itself looks for it, so playing the clip runs through the
        // real loading.
        m_folder.write(model->filePath(), std::string(bytes.begin(), bytes.end()));
        return model;
    }
    // A keyframe-animation component wired to the sub-scene.
    std::shared_ptr<ZQModelComponentKeyframeAnimation> player(const std::string& name,
                                                              const std::shared_ptr<ZQModelKeyframeAnimation>& model,
                                                              bool play, float transition) {
        auto component = ZQModelComponentKeyframeAnimation::create(name);
        static_cast<ZQAttributeKeyframeAnimation*>(component->attribute("Animation"))->setValue(model);
        static_cast<ZQAttributeBool*>(component->attribute("Play"))->setValue(play, true);
        static_cast<ZQAttributeFloat*>(component->attribute("Transition Time"))->setValue(transition, true);
        // This connection is how the player finds the sub-scene it plays on. It must be made
        // before place().
        component->attribute("Self")->connect(subSceneComponent->attribute("Animation"), true);
        asset->addChild(component, true);
        return component;
    }
    // The entity is in the scene before it is activated, and components start last. A player whose
    // "Play" is set already has its action when this returns.
    ZQEntityAssetCc* place() {
        placed = ZQEntityAssetCc::create(ZQModelEntityAsset::create("Placed", asset), nullptr);
        scene->addChild(placed);
        placed->activate();
        placed->startComponents();
        return placed;
    }
    // Engine frames (actions) each followed by the entity's step (components).
    void advance(int frames, float dt = 0.05f) {
        for (int i = 0; i < frames; ++i) {
            // The engine frame moves the clip's action on, and only then does the component look
            // at it. In the other order "End" would come one frame late. The entity gets a step of
            // 0, so what the component sees comes from the action's time alone.
            runFrames(1, dt);
            placed->update(0.0f);
        }
    }
    static ZQComponentSubScene* subScene(ZQEntityAssetCc* placed) {
        return static_cast<ZQComponentSubScene*>(placed->componentByName("Figure View"));
    }

    std::shared_ptr<ZQModelAssetUnitActor> asset = ZQModelAssetUnitActor::create("Walker");
    std::shared_ptr<ZQModelSubScene> subSceneModel;
    // Null until place() is called, so advance() may only be used after it.
    ZQEntityAssetCc* placed = nullptr;
    std::shared_ptr<ZQModelComponentSubScene> subSceneComponent;
    zqtest::TempFolder m_folder;
    char m_savedFolder[4096] = {};
    float m_savedTransition = 0.0f;
};

TEST_F(ZQComponentSubSceneTest, ContentIsOneSpriteWithTheSkeletonAndTheEntityTree) {
    place();
    ZQComponentSubScene* figure = subScene(placed);
    ASSERT_NE(figure, nullptr);
    ZQSprite3D* sprite = figure->sprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), placed);
    ASSERT_NE(sprite->getSkeleton(), nullptr);
    EXPECT_NE(sprite->getSkeleton()->getBoneByName("arm"), nullptr);
    ASSERT_EQ(figure->entities().size(), 3u);
    EXPECT_EQ(figure->entities()[0]->getParent(), sprite);
    EXPECT_EQ(figure->entities()[1]->getParent(), figure->entities()[0]);
    EXPECT_TRUE(sprite->isVisible()) << "enabled at start";

    figure->setGlobalDepth(5.0f);
    // Each entity gets 0.0001 more than the one before, starting above the given depth. The parts
    // thus keep their order among themselves and still stay close to depth 5.
    const float expected[] = {5.0001f, 5.0002f, 5.0003f};
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(figure->entities()[i]->getGlobalZOrder(), expected[i]);
}

TEST_F(ZQComponentSubSceneTest, AConnectedEnabledWaitsForItsSignal) {
    auto other = ZQModelComponentKeyframeAnimation::create("Driver");
    asset->addChild(other, true);
    // The connection outweighs the "Enabled" value of true from SetUp. The driver has no
    // animation, so no "End" arrives and the view stays hidden.
    other->attribute("End")->connect(subSceneComponent->attribute("Enabled"), true);
    place();
    EXPECT_FALSE(subScene(placed)->sprite()->isVisible());
}

TEST_F(ZQComponentSubSceneTest, PlayingAgainRestartsAndANewClipShortensTheTransition) {
    auto walk = clip(1, "walk", 2.0f);
    auto idle = clip(2, "idle", 2.0f);
    ZQComponentSubScene* figure = subScene(place());
    cocos2d::Action* first = figure->playAnimation(walk, false);
    ASSERT_NE(first, nullptr);
    // The first frame only starts the action at 0, and the other 30 frames add 0.05 s each: 1.5 s.
    advance(31);  // the first frame starts the clip
    EXPECT_NEAR(figure->animationTimeElapsed(walk), 1.5f, 1e-3f);
    // The same clip gives back the same action, and the list does not grow: it is rewound in place
    // and not played a second time beside itself.
    EXPECT_EQ(figure->playAnimation(walk, false), first);
    EXPECT_EQ(figure->animations().size(), 1u);
    // Without the restart the clip would have passed its end at 2 s by now.
    advance(31);
    EXPECT_NEAR(figure->animationTimeElapsed(walk), 1.5f, 1e-3f) << "restarted from its beginning";

    // 0.5 s left of the walk: the idle fades in over 0.5 s, not 1 s.
    ASSERT_NE(figure->playAnimation(idle, false), nullptr);
    // The walk has 2.0 - 1.5 = 0.5 s left, which is less than the 1 s transition, so the shorter
    // time wins. The shared time itself is changed, not only that of the new clip.
    EXPECT_NEAR(cocos2d::Animate3D::getTransitionTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(figure->animationTransitionTime(idle), 0.5f, 1e-3f);
    // A clip that is not playing answers 0 for its transition here and -1 for its elapsed time
    // below. The -1 tells it apart from a clip that has just begun.
    EXPECT_EQ(figure->animationTransitionTime(clip(3, "run", 1.0f)), 0.0f);
    figure->setAnimationTransitionTime(clip(4, "jump", 1.0f), 3.0f);
    EXPECT_NEAR(cocos2d::Animate3D::getTransitionTime(), 0.5f, 1e-3f) << "not playing: nothing changes";
    EXPECT_EQ(figure->animationTimeElapsed(clip(5, "sit", 1.0f)), -1.0f);
    figure->setAnimationSpeed(idle, 2.0f);
    EXPECT_EQ(figure->animationSpeed(idle), 2.0f);

    // The walk fades out and leaves the list.
    advance(12);
    EXPECT_FALSE(figure->isAnimationPlaying(walk));
    EXPECT_TRUE(figure->isAnimationPlaying(idle));
    figure->stopAnimation(idle);
    EXPECT_TRUE(figure->animations().empty());
}

TEST_F(ZQComponentSubSceneTest, ARunningClipPastItsEndLeavesTheTransitionAlone) {
    auto walk = clip(1, "walk", 2.0f);
    auto idle = clip(2, "idle", 2.0f);
    ZQComponentSubScene* figure = subScene(place());
    cocos2d::Action* walking = figure->playAnimation(walk, true);
    ASSERT_NE(walking, nullptr);
    // The looped clip's inner action overshoots its end within one step.
    advance(1);
    // playAnimation returns an outer action, so the Animate3D inside has to be dug out before it
    // can be stepped on its own.
    cocos2d::Animate3D* animate = zqAnimateOf(walking);
    ASSERT_NE(animate, nullptr);
    // 2.5 s into a clip of 2 s leaves -0.5 s. Such a remainder must not become the transition
    // time, which stays at 1 s.
    animate->step(2.5f);
    ASSERT_NE(figure->playAnimation(idle, false), nullptr);
    EXPECT_FLOAT_EQ(cocos2d::Animate3D::getTransitionTime(), 1.0f);
}

TEST_F(ZQComponentSubSceneTest, EndGoesOutOnceTransitionTimeAheadOfTheClipsEnd) {
    auto walk = clip(1, "walk", 2.0f);
    // With a transition of 0.3 s "End" is due at 2.0 - 0.3 = 1.7 s, so that a following clip can
    // fade in while this one still runs.
    auto walkingModel = player("Walking", walk, true, 0.3f);
    // "End" shows a second sub-scene view; hiding it again proves "End" does not repeat.
    auto shown = ZQModelComponentSubScene::create("Shown");
    static_cast<ZQAttributeSubScene*>(shown->attribute("Scene"))->setValue(subSceneModel);
    asset->addChild(shown, true);
    walkingModel->attribute("End")->connect(shown->attribute("Enabled"), true);
    place();
    auto* shownView = static_cast<ZQComponentSubScene*>(placed->componentByName("Shown"));
    auto* walking = static_cast<ZQComponentKeyframeAnimation*>(placed->componentByName("Walking"));
    ASSERT_NE(walking->action(), nullptr);
    EXPECT_FALSE(shownView->sprite()->isVisible());

    // 33 frames give 32 * 0.05 = 1.6 s, since the first one starts the clip. Three more reach 1.75
    // s, just past the signal at 1.7 s.
    advance(33);  // to elapsed 1.6
    EXPECT_FALSE(shownView->sprite()->isVisible());
    advance(3);  // past 1.7
    EXPECT_TRUE(shownView->sprite()->isVisible());
    // Hidden by hand, the view can only come back through another "End", so it also shows whether
    // the clip's real end sends a second one.
    shownView->setEnabled(false);
    advance(20);  // past the end
    // The component lets go of its action once the clip has finished.
    EXPECT_EQ(walking->action(), nullptr);
    EXPECT_FALSE(shownView->sprite()->isVisible());

    // Stopping with nothing playing signals nothing.
    walking->stop();
    EXPECT_FALSE(shownView->sprite()->isVisible());
}

TEST_F(ZQComponentSubSceneTest, JointsReadAndWriteTheNamedBone) {
    ZQComponentSubScene* figure = subScene(place());
    figure->setJointValue("arm", {1, 2, 3}, {0, 0, 0, 1}, {2, 2, 2}, 1.0f);
    cocos2d::Vec3 translation, scale;
    cocos2d::Quaternion rotation;
    float weight = 0.0f;
    figure->jointValue("arm", &translation, &rotation, &scale, &weight);
    EXPECT_EQ(translation, cocos2d::Vec3(1, 2, 3));
    EXPECT_EQ(scale, cocos2d::Vec3(2, 2, 2));
    EXPECT_FLOAT_EQ(weight, 1.0f);

    cocos2d::Vec3 untouched(7, 7, 7);
    // The scale starts at 5 to show that it is written. For a name without a bone the translation
    // keeps the caller's value, but the scale becomes zero.
    scale = cocos2d::Vec3(5, 5, 5);
    figure->jointValue("leg", &untouched, &rotation, &scale, &weight);
    EXPECT_EQ(untouched, cocos2d::Vec3(7, 7, 7));
    EXPECT_EQ(scale, cocos2d::Vec3::ZERO);
}

}  // namespace
