// OBJ model files in a game folder: read once per path and shared through the 3D sprite
// cache, their parts' colours and textures on the sprite's meshes, what cannot be found
// named once, and files that cannot be read giving no sprite and one log line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/ZQLog.h"
#include "engine/3d/Bundle3D.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/Sprite3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/AssetWriter.h"
#include "tests/engine/support/ObjModelWriter.h"

namespace {

using cocos2d::Bundle3D;
using cocos2d::Mesh;
using cocos2d::Sprite3D;
using cocos2d::Vec3;
using zqtest::ObjModelWriter;

// Relative to the working folder, which SetUp moves into the test's own temporary folder. The
// tests reuse this path, so what the cache holds for it matters.
constexpr const char* kModel = "models/crate.obj";

// Runs each test inside a temporary folder that stands for the game folder, with an empty model
// cache and the log lines collected in m_log.
class Bundle3DTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        ASSERT_NE(getcwd(m_savedFolder, sizeof m_savedFolder), nullptr);
        ASSERT_EQ(chdir(m_folder.path().c_str()), 0);
        std::filesystem::create_directories("models/textures");
        // The cache is keyed by path and outlives a test. An entry left for the same path would be
        // used in place of the file that the test writes.
        cocos2d::Sprite3DCache::getInstance()->removeAllSprite3DData();
        zqSetLogSink([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture does.
        zqSetLogSink({});
        cocos2d::Sprite3DCache::getInstance()->removeAllSprite3DData();
        // The working folder belongs to the whole process: without this, later tests would start
        // in this test's folder.
        EXPECT_EQ(chdir(m_savedFolder), 0);
        HeadlessEngineTest::TearDown();
    }
    // A cube around the origin whose largest corner is (half, half, half), so the bounding box of
    // a loaded model tells which version of the file was read.
    static ObjModelWriter crate(float half) {
        ObjModelWriter writer;
        writer.addBox("Crate", "", {-half, -half, -half}, {half, half, half});
        return writer;
    }

    zqtest::TempFolder m_folder;
    char m_savedFolder[4096] = {};
    std::vector<std::string> m_log;
};

TEST_F(Bundle3DTest, AModelIsReadOncePerPathAndSharedUntilTheCacheIsEmptied) {
    ASSERT_TRUE(crate(1).write(kModel));
    const auto first = Bundle3D::loadMeshData(kModel);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Bundle3D::loadMeshData(kModel), first);
    // A box has 6 faces of 2 triangles with 3 corners each: 36 points.
    EXPECT_EQ(Bundle3D::getTrianglesList(kModel).size(), 36u);
    ASSERT_TRUE(crate(2).write("models/other.obj"));
    EXPECT_NE(Bundle3D::loadMeshData("models/other.obj"), first);

    // Later sprites of the path take what was read, even once the file has changed.
    ASSERT_TRUE(crate(3).write(kModel));
    Sprite3D* sprite = Sprite3D::create(kModel);
    ASSERT_NE(sprite, nullptr);
    // The file now holds a cube of half size 3; a corner at 1 shows that the sprite was built from
    // the cached data.
    EXPECT_EQ(sprite->getMesh()->getAABB()._max, Vec3(1, 1, 1));
    cocos2d::Sprite3DCache::getInstance()->removeAllSprite3DData();
    // With the cache empty, the same path is read from disk again. The sprite's old mesh is
    // replaced, not added to, so the count stays 1.
    ASSERT_TRUE(sprite->initWithFile(kModel));
    EXPECT_EQ(sprite->getMeshCount(), 1u);
    EXPECT_EQ(sprite->getMesh()->getAABB()._max, Vec3(3, 3, 3));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(Bundle3DTest, EachPartBecomesAMeshWithItsOwnColourAndTexture) {
    ASSERT_TRUE(zqtest::writePng("models/textures/stone.png", 4, 4, [](int, int) {
        return zqtest::Rgba{90, 90, 200, 255};
    }));
    ObjModelWriter writer;
    // Texture names are relative to the model's folder: textures/stone.png is found in the texture
    // cache as models/textures/stone.png. Moss names no texture, so that part has its colour
    // alone.
    writer.materials = {{"Stone", 1, 1, 1, "textures/stone.png"}, {"Moss", 0.2f, 0.8f, 0.3f, ""}};
    writer.addBox("Base", "Stone", {-1, 0, -1}, {1, 1.5f, 1});
    writer.addBox("Top", "Moss", {-1.25f, 1.5f, -1.25f}, {1.25f, 2, 1.25f});
    ASSERT_TRUE(writer.write(kModel, "crate.mtl"));

    Sprite3D* sprite = Sprite3D::create(kModel);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->getMeshCount(), 2u);
    Mesh* base = sprite->getMeshes()[0];
    Mesh* top = sprite->getMeshes()[1];
    EXPECT_EQ(base->getName(), "Base");
    EXPECT_EQ(top->getName(), "Top");
    cocos2d::Texture2D* stone = director->getTextureCache()->getTextureForKey("models/textures/stone.png");
    // Stop here on null, as the next comparison would also hold if neither the cache nor the mesh
    // had a texture.
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(base->getTexture(), stone);
    EXPECT_TRUE(base->drawsOwnTexture());
    EXPECT_EQ(base->getOwnColor(), Vec3(1, 1, 1));
    EXPECT_EQ(top->getTexture(), nullptr);
    EXPECT_FALSE(top->drawsOwnTexture());
    EXPECT_EQ(top->getOwnColor(), Vec3(0.2f, 0.8f, 0.3f));
    EXPECT_EQ(top->getMaterial(), nullptr) << "the material comes from whoever shows the sprite";
    // The sprite's box encloses both parts: the width and depth come from Top, the floor at y 0
    // from Base and the height of 2 from Top.
    EXPECT_EQ(sprite->getAABB()._min, Vec3(-1.25f, 0, -1.25f));
    EXPECT_EQ(sprite->getAABB()._max, Vec3(1.25f, 2, 1.25f));
    EXPECT_TRUE(m_log.empty());

    // A texture given later replaces the file's own.
    sprite->setTexture(stone);
    // Base still counts as drawing its own texture, because the one given is the very texture its
    // file named. For Top, whose material named none, the same texture is a foreign one.
    EXPECT_FALSE(top->drawsOwnTexture());
    EXPECT_TRUE(base->drawsOwnTexture());
    auto* other = new cocos2d::Texture2D();
    ASSERT_TRUE(other->initWithSize(2, 2));
    base->setTexture(other);
    // Gives up the reference that came with new, now that the mesh has the texture.
    other->release();
    EXPECT_FALSE(base->drawsOwnTexture());
}

// What the file names but cannot be had is named once, in words that say why, and its parts
// are drawn without it.
TEST_F(Bundle3DTest, LibrariesAndTexturesThatCannotBeHadAreNamedOnce) {
    // What stands where the model's material library is looked for.
    enum class Library { kWritten, kMissing, kFolder };
    struct Case {
        const char* name;
        const char* texture;
        Library library;
        // The single line expected from the model loader. Left empty, it stands for the image
        // reader's line, which is put together in the loop from the picture's full path.
        std::string line;
        const char* libraryName = "crate.mtl";
        // The file reader's own line, before the model's.
        bool readerLine = false;
    };
    // The full paths in this table depend on the working folder, so it has to be built after SetUp
    // has changed folder. The files need not exist yet, since absolute() does not look for them.
    const Case cases[] = {
        {"a missing texture used twice", "gone.png", Library::kWritten,
         "Mesh models/crate.obj: the texture gone.png cannot be found"},
        {"a texture that is a link leading nowhere", "nowhere.png", Library::kWritten,
         "Mesh models/crate.obj: the texture nowhere.png cannot be found"},
        {"a texture that is a link loop", "loop.png", Library::kWritten,
         "Mesh models/crate.obj: the texture loop.png cannot be read: Too many levels of symbolic links"},
        {"a texture whose name leads outside the game folder", "../../../../../etc/hostname", Library::kWritten,
         "Mesh models/crate.obj: the texture ../../../../../etc/hostname is refused: its name leads outside the "
         "game folder"},
        {"a folder in a texture's place", "textures", Library::kWritten,
         "Mesh models/crate.obj: the texture textures is not a regular file (a folder, a pipe or a device stands in "
         "its place)"},
        {"a texture below a file", "notes.png/stone.png", Library::kWritten,
         "Mesh models/crate.obj: the texture notes.png/stone.png cannot be read: " +
             std::filesystem::absolute("models/notes.png").string() + " is not a folder"},
        {"a texture that is no picture", "notes.png", Library::kWritten, ""},
        {"a missing material library", "gone.png", Library::kMissing,
         "Mesh models/crate.obj: the material library crate.mtl is missing"},
        {"a folder in a material library's place", "gone.png", Library::kFolder,
         "Mesh models/crate.obj: the material library crate.mtl is not a regular file (a folder, a pipe or a device "
         "stands in its place)",
         "crate.mtl", true},
        {"a material library whose name leads outside the game folder", "gone.png", Library::kMissing,
         "Mesh models/crate.obj: the material library ../../../../etc/crate.mtl is refused: its name leads outside "
         "the game folder",
         "../../../../etc/crate.mtl"},
    };
    const std::string notes = m_folder.write("models/notes.png", "plain text");
    // A link's target counts from the link's own folder. The first link points to a file that does
    // not exist, the second to itself, which the system reports as too many levels of links.
    std::filesystem::create_symlink("gone.png", "models/nowhere.png");
    std::filesystem::create_symlink("loop.png", "models/loop.png");
    for (const Case& c : cases) {
        ObjModelWriter writer;
        writer.materials = {{"Stone", 1, 1, 1, c.texture}};
        writer.addBox("Base", "Stone", {0, 0, 0}, {1, 1, 1});
        // Both parts use the same material, so a line logged per part instead of per texture would
        // show up twice.
        writer.addBox("Top", "Stone", {0, 1, 0}, {1, 2, 1});
        // The case before may have left a file or a folder under this name; remove_all takes away
        // either and accepts that there is none.
        std::filesystem::remove_all("models/crate.mtl");
        if (c.library == Library::kWritten) {
            ASSERT_TRUE(writer.write(kModel, c.libraryName));
        } else {
            // Writes the model alone, which still names its library. As that library cannot be
            // read, its texture name gone.png never comes up, and no second line is expected for
            // it.
            ASSERT_TRUE(static_cast<bool>(std::ofstream(kModel, std::ios::binary) << writer.obj(c.libraryName)));
            if (c.library == Library::kFolder) std::filesystem::create_directory("models/crate.mtl");
        }
        // All cases share one model path. Without this, the second case would get the first one's
        // data, and its own files would never be read.
        cocos2d::Sprite3DCache::getInstance()->removeAllSprite3DData();
        m_log.clear();
        Sprite3D* sprite = Sprite3D::create(kModel);
        ASSERT_NE(sprite, nullptr) << c.name;
        ASSERT_EQ(sprite->getMeshCount(), 2u) << c.name;
        for (Mesh* mesh : sprite->getMeshes()) EXPECT_EQ(mesh->getTexture(), nullptr) << c.name;
        // The image reader names a picture it cannot decode.
        const std::string line = !c.line.empty() ? c.line : "[Image] cannot decode the image: " + notes;
        std::vector<std::string> lines{line};
        // The file reader reports the folder first, with its full path, and the model loader then
        // adds its own line.
        if (c.readerLine)
            lines.insert(lines.begin(), "[FileUtils] not a regular file, not read: " +
                                            std::filesystem::absolute("models/crate.mtl").string());
        EXPECT_EQ(m_log, lines) << c.name;
    }
}

TEST_F(Bundle3DTest, FilesThatCannotBeReadGiveNoSpriteAndOneLine) {
    ObjModelWriter damaged = crate(1);
    // The box has fewer than 99 positions, so this face points past the end of the list. One bad
    // face refuses the whole model.
    damaged.extra = "f 1 2 99\n";
    ASSERT_TRUE(damaged.write("models/damaged.obj"));
    // The content is a valid OBJ model: the file is turned down for its extension alone.
    ASSERT_TRUE(crate(1).write("models/crate.fbx"));
    // One byte over the limit, the smallest size that is refused. The file is grown after writing,
    // so no 32 MB of text has to be built.
    std::filesystem::resize_file(m_folder.write("models/huge.obj", "v 0 0 0\n"), Bundle3D::kMaxFileBytes + 1);
    struct Case {
        const char* path;
        const char* line;
    };
    const Case cases[] = {
        {"models/damaged.obj", "Mesh models/damaged.obj refused: a face names no position"},
        {"models/huge.obj", "Mesh models/huge.obj refused: larger than 33554432 bytes"},
        {"models/missing.obj", "Mesh models/missing.obj: the file cannot be read (missing)"},
        {"models/crate.fbx", "Mesh models/crate.fbx: only OBJ models are read by this engine"},
    };
    for (const Case& c : cases) {
        // Also drops what getTrianglesList logged for the case before, which is called after the
        // log has been compared.
        m_log.clear();
        EXPECT_EQ(Sprite3D::create(c.path), nullptr) << c.path;
        EXPECT_EQ(m_log, std::vector<std::string>{c.line});
        EXPECT_TRUE(Bundle3D::getTrianglesList(c.path).empty()) << c.path;
    }
}

}  // namespace
