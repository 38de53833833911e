// Skinned drawing in a real window under Xvfb: a packed mesh with two joints, bound to a
// skeleton, drawn by the skin program where the bones put it. Pixels are probed where the
// camera sees the poses computed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/3d/Bone3D.h"
#include "engine/3d/Material.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/NodeData.h"
#include "engine/3d/Skeleton3D.h"
#include "model/ZQAttributeString.h"
#include "scene3d/ZQPackedMeshFile.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelSkeleton.h"
#include "support/ZQPackedMeshWriter.h"
#include "tests/scene3d/window/ZQRender3DWindowFixture.h"

namespace {

using cocos2d::Vec3;
using Writer = ZQPackedMeshWriter;

// The skeleton: "root" at the origin and its child "arm" one unit along +x.
std::shared_ptr<ZQModelSkeleton> skeletonModel() {
    auto root = std::make_unique<cocos2d::NodeData>();
    root->id = "root";
    auto* arm = new cocos2d::NodeData();
    arm->id = "arm";
    cocos2d::Mat4::createTranslation(Vec3(1, 0, 0), &arm->transform);
    root->children.push_back(arm);
    auto model = ZQModelSkeleton::create("Skeleton");
    model->addRootNode(std::move(root));
    return model;
}

// Three squares: the body at the origin on "root", the hand at (2, 0) on "arm", and a
// square at (0, -2) half on each.
Writer mesh() {
    Writer::SkinnedSquare body{0, 0, 0.4f, {1, 0, 0, 0}, {0, 0, 0, 0}};
    Writer::SkinnedSquare hand{2, 0, 0.4f, {1, 0, 0, 0}, {1, 0, 0, 0}};
    Writer::SkinnedSquare shared{0, -2, 0.4f, {0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}};
    std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<float> armInverse = identity;
    armInverse[12] = -1;  // the inverse of the arm's bind pose, a move of one unit along +x
    return Writer::skinnedSquares({body, hand, shared}, {{"root", identity}, {"arm", armInverse}});
}

class ZQSkinningWindowTest : public zqtest::ZQRender3DWindowTest {
protected:
    void SetUp() override {
        ZQRender3DWindowTest::SetUp();
        if (!HasFatalFailure()) enterGameFolder();
    }
    // The mesh shown through its mesh model, red and unlit, its root at world (0, 50, 0),
    // 50 world units to a mesh unit.
    ZQSprite3D* addSkinned() {
        auto model = ZQModelMesh::create("Arm");
        model->setId(7);
        model->stringAttribute("Extension")->setValue("pack_mesh");
        const std::vector<uint8_t> bytes = mesh().pack();
        folder.write(model->filePath(), std::string(bytes.begin(), bytes.end()));
        ZQSprite3D* sprite = ZQSprite3D::createFromMeshModel(model);
        EXPECT_NE(sprite, nullptr);
        if (!sprite) return nullptr;
        placeSprite(sprite, Vec3(0, 50, 0), 50.0f, kShaderMaterialUnlit, true);
        sprite->getMesh()->getMaterial()->getTechnique()->getPasses()[0]->getGLProgramState()->setUniformVec4(
            "diffuseColor", cocos2d::Vec4(1, 0, 0, 255));
        return sprite;
    }
    // Whether the camera sees the mesh's red at a point of the mesh's own space.
    bool redAt(float x, float y) {
        const cocos2d::Color4B c = seen(Vec3(x * 50.0f, 50.0f + y * 50.0f, 0));
        return c.r > 150 && c.g < 60 && c.b < 60;
    }
};

TEST_F(ZQSkinningWindowTest, WithoutSkeletonOrWithoutAnimationTheMeshStandsInItsBindPose) {
    addCamera();
    open();
    ZQSprite3D* sprite = addSkinned();
    ASSERT_NE(sprite, nullptr);
    const auto expectBindPose = [this](const char* when) {
        EXPECT_TRUE(redAt(0, 0)) << "body " << when;
        EXPECT_TRUE(redAt(2, 0)) << "hand " << when;
        EXPECT_TRUE(redAt(0, -2)) << "shared square " << when;
        EXPECT_FALSE(redAt(1, 1)) << when;
        EXPECT_FALSE(redAt(1.5f, -1.5f)) << when;
    };
    drawFrame();
    expectBindPose("before a skeleton is bound");
    sprite->bindSkeleton(skeletonModel());
    ASSERT_NE(sprite->getMesh()->getSkin(), nullptr);
    drawFrame();
    expectBindPose("with the skeleton at rest");
}

TEST_F(ZQSkinningWindowTest, ARotatedBoneMovesItsVerticesAndHalfWeightsGoHalfWay) {
    addCamera();
    open();
    ZQSprite3D* sprite = addSkinned();
    ASSERT_NE(sprite, nullptr);
    sprite->bindSkeleton(skeletonModel());
    // The arm turned a quarter turn about +z at its joint (1, 0): the hand at (2, 0) goes to
    // (1, 1); the shared square at (0, -2) goes half way to where the arm alone puts it,
    // (3, -1), that is to (1.5, -1.5).
    const float translation[3] = {1, 0, 0};
    const float rotation[4] = {0, 0, std::sin(0.25f * 3.14159265f), std::cos(0.25f * 3.14159265f)};
    cocos2d::Bone3D* arm = sprite->getSkeleton()->getBoneByName("arm");
    ASSERT_NE(arm, nullptr);
    arm->setAnimationValue(translation, rotation, nullptr, this, 1.0f);
    // One drawing only: the skeleton takes the frame's values when it draws.
    drawSceneAgain();
    EXPECT_TRUE(redAt(0, 0)) << "the body keeps its place";
    EXPECT_TRUE(redAt(1, 1)) << "hand moved";
    EXPECT_FALSE(redAt(2, 0)) << "hand left its bind place";
    EXPECT_TRUE(redAt(1.5f, -1.5f)) << "shared square half way";
    EXPECT_FALSE(redAt(0, -2)) << "shared square left its bind place";

    // Another drawing of the same frame (a shadow map's pass draws first) shows the same
    // pose; without values the next frame shows the bind pose again.
    drawSceneAgain();
    EXPECT_TRUE(redAt(1, 1)) << "the frame's pose held for its later passes";
    drawFrame();
    EXPECT_TRUE(redAt(2, 0));
    EXPECT_FALSE(redAt(1, 1));
}

}  // namespace
