// An OBJ model drawn in a real window under Xvfb with one program for all its parts, as the
// 3D model component draws it: each part shows its own material's colour and texture,
// and a texture given to the whole sprite replaces the parts' own, tinted by their colours.
#include <gtest/gtest.h>

#include "engine/3d/Material.h"
#include "engine/3d/Mesh.h"
#include "engine/base/Director.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/TextureCache.h"
#include "model/ZQAttributeString.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQModelMesh.h"
#include "tests/engine/support/AssetWriter.h"
#include "tests/engine/support/ObjModelWriter.h"
#include "tests/scene3d/window/ZQRender3DWindowFixture.h"

namespace {

using cocos2d::Vec3;

class ZQObjModelWindowTest : public zqtest::ZQRender3DWindowTest {
protected:
    void SetUp() override {
        ZQRender3DWindowTest::SetUp();
        if (!HasFatalFailure()) enterGameFolder();
    }
};

TEST_F(ZQObjModelWindowTest, EachPartShowsItsOwnColourAndTextureUntilTheSpriteIsGivenOne) {
    ASSERT_TRUE(zqtest::writePng("data/meshes/blue.png", 4, 4, [](int, int) {
        return zqtest::Rgba{40, 60, 230, 255};
    }));
    ASSERT_TRUE(zqtest::writePng("data/meshes/red.png", 4, 4, [](int, int) { return zqtest::Rgba{250, 0, 0, 255}; }));
    zqtest::ObjModelWriter writer;
    writer.materials = {{"Blue", 1, 1, 1, "blue.png"}, {"Green", 0.1f, 0.9f, 0.2f, ""}};
    writer.addBox("Left", "Blue", {-2.5f, -1, -1}, {-0.5f, 1, 1});
    writer.addBox("Right", "Green", {0.5f, -1, -1}, {2.5f, 1, 1});
    auto model = ZQModelMesh::create("Pair");
    model->setId(3);
    ASSERT_TRUE(writer.write(model->filePath(), "pair.mtl"));

    addCamera();
    open();
    ZQSprite3D* sprite = ZQSprite3D::createFromMeshModel(model);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->getMeshCount(), 2u);
    placeSprite(sprite, Vec3(0, 50, 0), 20.0f, kShaderMaterialUnlit, false);
    cocos2d::GLProgramState* state =
        sprite->getMesh()->getMaterial()->getTechnique()->getPasses()[0]->getGLProgramState();
    state->setUniformInt("hasTexture", 0);
    drawFrame();
    const Vec3 left(-30, 50, 20), right(30, 50, 20);  // the near faces' middles
    const cocos2d::Color4B blue = seen(left), green = seen(right);
    EXPECT_NEAR(blue.r, 40, 12);
    EXPECT_NEAR(blue.g, 60, 12);
    EXPECT_NEAR(blue.b, 230, 12);
    EXPECT_NEAR(green.r, 25, 12);
    EXPECT_NEAR(green.g, 230, 12);
    EXPECT_NEAR(green.b, 51, 12);

    // The sprite's own texture, as a model component with a texture gives it.
    sprite->setTextureWithChildren(
        cocos2d::Director::getInstance()->getTextureCache()->addImage("data/meshes/red.png"));
    state->setUniformInt("hasTexture", 1);
    drawFrame();
    const cocos2d::Color4B red = seen(left), tinted = seen(right);
    EXPECT_NEAR(red.r, 250, 12);
    EXPECT_LT(red.b, 20);
    EXPECT_NEAR(tinted.r, 25, 12) << "red times the part's own green";
    EXPECT_LT(tinted.g, 20);
}

}  // namespace
