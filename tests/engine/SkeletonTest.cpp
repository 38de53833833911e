#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/3d/MeshSkin.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/base/PoolManager.h"

using namespace cocos2d;

namespace {

Mat4 translation(float x, float y, float z) {
    Mat4 m;
    Mat4::createTranslation(x, y, z, &m);
    return m;
}

// root at (1, 0, 0) with one child 2 units above it.
class SkeletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = new NodeData();
        root->id = "root";
        root->transform = translation(1, 0, 0);
        auto* arm = new NodeData();
        arm->id = "arm";
        arm->transform = translation(0, 2, 0);
        root->children.push_back(arm);
        roots.push_back(root);
        skeleton = Skeleton3D::create(roots);
        skeleton->retain();
    }
    void TearDown() override {
        skeleton->release();
        for (NodeData* n : roots) delete n;
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    Vec3 armTranslation() const {
        float t[3];
        skeleton->getBoneByName("arm")->getAnimationValue(t, nullptr, nullptr, nullptr);
        return {t[0], t[1], t[2]};
    }

    std::vector<NodeData*> roots;
    Skeleton3D* skeleton = nullptr;
};

TEST_F(SkeletonTest, BonesFollowTheRecordsDepthFirst) {
    ASSERT_EQ(skeleton->getBoneCount(), 2u);
    EXPECT_EQ(skeleton->getBoneByIndex(0)->getName(), "root");
    Bone3D* arm = skeleton->getBoneByName("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->getParentBone(), skeleton->getBoneByIndex(0));
    EXPECT_EQ(skeleton->getBoneByName("leg"), nullptr);
    EXPECT_EQ(Skeleton3D::create({}), nullptr);
    skeleton->updateBoneMatrix();
    EXPECT_EQ(arm->getWorldMat().getTranslation(), Vec3(1, 2, 0));
}

TEST_F(SkeletonTest, ValuesBlendByWeightAndAreConsumedByTheUpdate) {
    Bone3D* arm = skeleton->getBoneByName("arm");
    const float a[3] = {2, 0, 0}, b[3] = {4, 0, 0};
    int tagA = 0, tagB = 0;
    struct Case {
        float weightA, weightB;
        float expectedX, expectedY;  // the rest pose (0, 2, 0) takes what the weights leave below 1
    };
    for (const Case& c : {Case{0.5f, 0.5f, 3.0f, 0.0f}, Case{1.0f, 1.0f, 3.0f, 0.0f}, Case{0.25f, 0.0f, 0.5f, 1.5f},
                          Case{0.0f, 0.75f, 3.0f, 0.5f}}) {
        arm->setAnimationValue(a, nullptr, nullptr, &tagA, c.weightA);
        arm->setAnimationValue(b, nullptr, nullptr, &tagB, c.weightB);
        EXPECT_NEAR(armTranslation().x, c.expectedX, 1e-5f) << c.weightA << " " << c.weightB;
        EXPECT_NEAR(armTranslation().y, c.expectedY, 1e-5f) << c.weightA << " " << c.weightB;
        skeleton->updateBoneMatrix();
        EXPECT_TRUE(arm->getAnimationValues().empty());
    }
    // Parts a value leaves out keep the rest pose.
    const float scale[3] = {2, 2, 2};
    arm->setAnimationValue(nullptr, nullptr, scale, &tagA, 1.0f);
    EXPECT_EQ(armTranslation(), Vec3(0, 2, 0));
    skeleton->updateBoneMatrix();
    // A source's second value replaces its first; Replace drops every other source.
    arm->setAnimationValue(a, nullptr, nullptr, &tagA, 1.0f);
    arm->setAnimationValue(b, nullptr, nullptr, &tagA, 1.0f);
    EXPECT_EQ(arm->getAnimationValues().size(), 1u);
    arm->setAnimationValue(a, nullptr, nullptr, &tagB, 1.0f);
    arm->setAnimationValue(b, nullptr, nullptr, nullptr, 1.0f, Bone3D::BlendMode::Replace);
    EXPECT_EQ(arm->getAnimationValues().size(), 1u);
    EXPECT_NEAR(armTranslation().x, 4.0f, 1e-5f);
}

TEST_F(SkeletonTest, PaletteIsWorldTimesInverseBindPose) {
    MeshSkin* skin = MeshSkin::create(skeleton, {"root", "arm", "missing"},
                                      {translation(-1, 0, 0), translation(-1, -2, 0), translation(5, 5, 5)});
    ASSERT_NE(skin, nullptr);
    // The arm turns a quarter about z at its rest place: points turn about (1, 2, 0).
    const float half = std::sqrt(0.5f);
    const float rotation[4] = {0, 0, half, half};
    skeleton->getBoneByName("arm")->setAnimationValue(nullptr, rotation, nullptr, nullptr, 1.0f);
    skeleton->updateBoneMatrix();
    const std::vector<Vec4>& palette = skin->getMatrixPalette();
    ASSERT_EQ(palette.size(), 9u);
    const float expected[9][4] = {
        {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},   // root at its bind pose
        {0, -1, 0, 3}, {1, 0, 0, 1}, {0, 0, 1, 0},  // T(1,2,0) Rz(90) T(-1,-2,0)
        {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},   // a bone the skeleton lacks
    };
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_NEAR(palette[i].x, expected[i][0], 1e-5f) << i;
        EXPECT_NEAR(palette[i].y, expected[i][1], 1e-5f) << i;
        EXPECT_NEAR(palette[i].z, expected[i][2], 1e-5f) << i;
        EXPECT_NEAR(palette[i].w, expected[i][3], 1e-5f) << i;
    }
    EXPECT_EQ(MeshSkin::create(skeleton, {"root"}, {}), nullptr);
    EXPECT_EQ(MeshSkin::create(nullptr, {}, {}), nullptr);
}

// Records come from game data, as deep as a bone chain goes: a chain far deeper than any
// stack could recurse through becomes a chain of bones, each the child of the one before.
TEST_F(SkeletonTest, DeepRecordsBecomeBonesWithoutOverflowingTheStack) {
    constexpr size_t kDepth = 100000;
    auto* top = new NodeData();
    NodeData* at = top;
    for (size_t i = 1; i < kDepth; ++i) {
        auto* child = new NodeData();
        child->transform = translation(1, 0, 0);
        at->children.push_back(child);
        at = child;
    }
    Skeleton3D* deep = Skeleton3D::create({top});
    ASSERT_NE(deep, nullptr);
    ASSERT_EQ(deep->getBoneCount(), kDepth);
    EXPECT_EQ(deep->getBoneByIndex(kDepth - 1)->getParentBone(), deep->getBoneByIndex(kDepth - 2));
    deep->updateBoneMatrix();
    EXPECT_EQ(deep->getBoneByIndex(kDepth - 1)->getWorldMat().getTranslation(), Vec3(kDepth - 1, 0, 0));
    // Deleting the records recurses; take the chain apart from the bottom.
    std::vector<NodeData*> chain{top};
    while (!chain.back()->children.empty()) chain.push_back(chain.back()->children.front());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->children.clear();
    for (NodeData* n : chain) delete n;
}

}  // namespace
