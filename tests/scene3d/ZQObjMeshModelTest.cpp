// Mesh models in OBJ form: the sprite the 3D scene makes of one, the collision triangles
// and shapes it gives, and the files it cannot read (a null sprite, nothing to collide
// with, one log line each time).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/3d/Bundle3D.h"
#include "engine/3d/Mesh.h"
#include "scene3d/ZQPackedMeshFile.h"
#include "scene3d/ZQSprite3D.h"
#include "scene3d/physics/ZQBullet.h"
#include "scene3d/physics/ZQCollisionShape.h"
#include "tests/engine/support/AssetWriter.h"
#include "tests/engine/support/ObjModelWriter.h"
#include "tests/scene3d/ZQMeshFolderFixture.h"

namespace {

using cocos2d::Vec3;
using zqtest::ObjModelWriter;

// Writes small OBJ files into the fixture's private folder and follows each through both of its
// uses: the sprite made by createFromMeshModel and the triangles that collision shapes are built
// from. Both tests are tables of cases whose writer functions fill the model's file. The sprite is
// asked for first and the collision data second, with the log emptied in between, so the log shows
// whether the second request reported anything again. As the cases share one model id, caches are
// cleared before each.
class ObjMeshModelTest : public ZQMeshFolderTest {
protected:
    // A mesh model (id 7, the extension given) whose file the writer fills.
    std::shared_ptr<ZQModelMesh> objModel(const std::function<void(const std::string& path)>& write,
                                          const std::string& extension = "obj") {
        // This overload of model() only names the file. The writer decides what lands at that
        // path, and may leave it missing.
        auto mesh = model(7, extension);
        write(mesh->filePath());
        return mesh;
    }
    // A cube of side 2 about the origin: 12 triangles, 2 by 2 in x and y. Each call returns a new
    // writer, so a case can change its copy without touching the others.
    static ObjModelWriter cube() {
        ObjModelWriter writer;
        writer.materials = {{"Moss", 0.2f, 0.8f, 0.3f, ""}};
        writer.addBox("Cube", "Moss", {-1, -1, -1}, {1, 1, 1});
        return writer;
    }
};

TEST_F(ObjMeshModelTest, ModelsAreDrawnAndCollideAsTheirFilesSay) {
    // Written once, ahead of the cases: clearing the caches leaves files alone. It lies beside the
    // mesh file, whose material names it as plain "stone.png".
    ASSERT_TRUE(zqtest::writePng("data/meshes/stone.png", 2, 2, [](int, int) {
        return zqtest::Rgba{80, 80, 220, 255};
    }));
    const Vec3 moss(0.2f, 0.8f, 0.3f), white(1, 1, 1);
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> write;
        // One entry per mesh, in the order of the sprite's meshes; "textured" runs parallel to it,
        // and its length is the expected mesh count.
        std::vector<Vec3> colors;  // per mesh
        std::vector<bool> textured;
        size_t triangles;
        cocos2d::Size size;  // the box's x and y extent
        std::vector<std::string> log;
        const char* extension = "obj";
    };
    const Case cases[] = {
        {"a cube", [](const std::string& path) { cube().write(path, "cube.mtl"); }, {moss}, {false}, 12, {2, 2}, {}},
        {"an upper-case extension",
         [](const std::string& path) { cube().write(path, "cube.mtl"); },
         {moss},
         {false},
         12,
         {2, 2},
         {},
         "OBJ"},
        {"two objects, one textured",
         [](const std::string& path) {
             // Two boxes of 12 triangles give 24. The top is the wider one, from -1.25 to 1.25, so
             // the width is 2.5; the heights 0 to 1.5 and 1.5 to 2 join to 2.
             ObjModelWriter writer;
             writer.materials = {{"Stone", 1, 1, 1, "stone.png"}, {"Moss", 0.2f, 0.8f, 0.3f, ""}};
             writer.addBox("Base", "Stone", {-1, 0, -1}, {1, 1.5f, 1});
             writer.addBox("Top", "Moss", {-1.25f, 1.5f, -1.25f}, {1.25f, 2, 1.25f});
             writer.write(path, "pedestal.mtl");
         },
         {white, moss},
         {true, false},
         24,
         {2.5f, 2},
         {}},
        {"a missing material library",
         [](const std::string& path) { zqtest::writeTextFile(path, cube().obj("gone.mtl")); },
         {white},
         {false},
         12,
         {2, 2},
         {"Mesh data/meshes/ZQModelMesh_ID7.obj: the material library gone.mtl is missing"}},
        {"a missing texture",
         [](const std::string& path) {
             // The library itself is found here, so the mesh keeps its moss colour and goes
             // untextured; with the library missing, it falls back to white.
             ObjModelWriter writer = cube();
             writer.materials[0].texture = "moss.png";
             writer.write(path, "cube.mtl");
         },
         {moss},
         {false},
         12,
         {2, 2},
         {"Mesh data/meshes/ZQModelMesh_ID7.obj: the texture moss.png cannot be found"}},
    };
    for (const Case& c : cases) {
        // Most cases write to the same path, so data cached from the one before could otherwise
        // answer for the new file.
        clearCaches();
        m_log.clear();
        const auto mesh = objModel(c.write, c.extension);
        ZQSprite3D* sprite = ZQSprite3D::createFromMeshModel(mesh);
        ASSERT_NE(sprite, nullptr) << c.name;
        EXPECT_EQ(sprite->getName(), "Mesh 7") << c.name;
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, c.size.width) << c.name;
        EXPECT_FLOAT_EQ(sprite->getContentSize().height, c.size.height) << c.name;
        ASSERT_EQ(sprite->getMeshCount(), c.colors.size()) << c.name;
        for (size_t i = 0; i < c.colors.size(); ++i) {
            EXPECT_EQ(sprite->getMeshes()[i]->getOwnColor(), c.colors[i]) << c.name << " " << i;
            EXPECT_EQ(sprite->getMeshes()[i]->drawsOwnTexture(), c.textured[i]) << c.name << " " << i;
        }
        EXPECT_EQ(sprite->collectMeshes(), sprite->getMeshes()) << c.name;
        EXPECT_EQ(m_log, c.log) << c.name;

        // The collision shapes come from the same file, read once.
        m_log.clear();
        // Three corners per triangle, with shared ones repeated: 36 for the cube.
        const std::vector<Vec3> corners = meshTriangleList(mesh);
        EXPECT_EQ(corners.size(), 3 * c.triangles) << c.name;
        // Doubles the shape but not the sprite, hence the factor 2 in the height check below: the
        // cube's top at 1 becomes 2. The tolerance leaves room for a margin around the shape.
        const Vec3 scale(2, 2, 2);
        btCollisionShape* shape =
            createCollisionShape("kMeshShape", Vec3(), cocos2d::Quaternion(0, 0, 0, 1), Vec3(1, 1, 1), mesh, scale);
        ASSERT_NE(shape, nullptr) << c.name;
        // Neither cast is checked at run time; they hold only while "kMeshShape" with a readable
        // mesh yields a triangle mesh shape over a btTriangleMesh.
        auto* triangles = static_cast<btTriangleMesh*>(static_cast<btBvhTriangleMeshShape*>(shape)->getMeshInterface());
        EXPECT_EQ(static_cast<size_t>(triangles->getNumTriangles()), c.triangles) << c.name;
        btVector3 low, high;
        shape->getAabb(btTransform::getIdentity(), low, high);
        EXPECT_NEAR(high.y(), 2.0f * sprite->boundingBoxWithChildren()._max.y, 0.1f) << c.name;
        // The caller owns the shape and must hand it back through destroyCollisionShape.
        destroyCollisionShape(shape);
        btCollisionShape* hull =
            createCollisionShape("kHullShape", Vec3(), cocos2d::Quaternion(0, 0, 0, 1), Vec3(1, 1, 1), mesh, scale);
        ASSERT_NE(hull, nullptr) << c.name;
        // The hull takes the corner list as it is, without merging duplicates: 36 points for a
        // cube that has 8 distinct corners.
        EXPECT_EQ(static_cast<size_t>(static_cast<btConvexHullShape*>(hull)->getNumPoints()), corners.size());
        destroyCollisionShape(hull);
        EXPECT_TRUE(m_log.empty()) << c.name;
    }
}

// A file refused for its size or its contents is read and named once: the collision mesh
// asked of it afterwards takes the refusal as it stands. A missing file is looked for again.
TEST_F(ObjMeshModelTest, FilesThatCannotBeReadGiveNoSpriteNothingToCollideWithAndOneLine) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> write;
        const char* line;
        bool lookedForAgain;
    };
    const Case cases[] = {
        {"a damaged file",
         [](const std::string& path) {
             // The face line is well formed, but a single box has far fewer than 300 positions, so
             // its last index points at nothing.
             ObjModelWriter writer = cube();
             writer.extra = "f 1 2 300\n";
             writer.write(path, "cube.mtl");
         },
         "Mesh data/meshes/ZQModelMesh_ID7.obj refused: a face names no position", false},
        {"an oversized file",
         [](const std::string& path) {
             // A valid cube stretched one byte past the limit, so that size alone is the reason
             // for the refusal.
             cube().write(path, "cube.mtl");
             std::filesystem::resize_file(path, cocos2d::Bundle3D::kMaxFileBytes + 1);
         },
         "Mesh data/meshes/ZQModelMesh_ID7.obj refused: larger than 33554432 bytes", false},
        {"no file", [](const std::string&) {},
         "Mesh data/meshes/ZQModelMesh_ID7.obj: the file cannot be read (missing)", true},
    };
    for (const Case& c : cases) {
        clearCaches();
        const auto mesh = objModel(c.write);
        // Emptied after the file is written, so the comparison below sees only what loading the
        // sprite logs.
        m_log.clear();
        EXPECT_EQ(ZQSprite3D::createFromMeshModel(mesh), nullptr) << c.name;
        EXPECT_EQ(m_log, std::vector<std::string>{c.line}) << c.name;
        m_log.clear();
        EXPECT_TRUE(meshTriangleList(mesh).empty()) << c.name;
        EXPECT_EQ(createCollisionShape("kMeshShape", Vec3(), cocos2d::Quaternion(0, 0, 0, 1), Vec3(1, 1, 1), mesh,
                                       Vec3(1, 1, 1)),
                  nullptr)
            << c.name;
        // Two requests were made since the log was emptied, the triangle list and the shape, and a
        // missing file is reported by each. A refused file adds no line.
        const std::vector<std::string> again = {c.line, c.line};
        EXPECT_EQ(m_log, c.lookedForAgain ? again : std::vector<std::string>()) << c.name;
        // The "no file" case uses this same path and relies on the earlier cases' files being
        // gone. Where nothing was written, remove just returns false.
        std::filesystem::remove(mesh->filePath());
    }
}

}  // namespace
