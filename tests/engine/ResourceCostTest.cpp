// Files at each limit of the engine's readers load, and files past one are refused, at a
// cost shown by the work done rather than by time: a refused file is refused before its
// costly part (its text handed to the parsing library, its pixel data inflated or decoded),
// and the memory of a load stays within a generous bound. Each such file used to cost
// seconds and up to gigabytes before it was drawn or refused, on the main thread. An OBJ
// model is measured as a scene takes it (its meshes and its collision triangles), a picture
// as a texture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "common/ZQLimits.h"
#include "common/ZQPngInflation.h"
#include "engine/3d/Bundle3D.h"
#include "engine/3d/ObjMeshReader.h"
#include "engine/3d/Sprite3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/platform/Image.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TempFolder.h"
#include "tests/engine/support/AssetWriter.h"
#include "tests/engine/support/CostMeter.h"

namespace {

using cocos2d::Bundle3D;
using cocos2d::ObjMeshReader;

// One triangle's positions, then `faces` copies of the face line: each corner a vertex of
// its own once read, the costliest model per triangle.
std::string modelOf(size_t faces, const std::string& face = "f 1 2 3\n", const std::string& head = "") {
    std::string text = head + "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    text.reserve(text.size() + faces * face.size());
    for (size_t f = 0; f < faces; ++f) text += face;
    return text;
}

// As many copies of `line` as fit in `bytes`, with room for a few lines more.
std::string linesUpTo(size_t bytes, const std::string& line) {
    std::string text;
    text.reserve(bytes);
    for (size_t count = (bytes - 64) / line.size(); count > 0; --count) text += line;
    return text;
}

// As many lines as fit in a model file at the size limit.
size_t linesUpToTheSizeLimit(const std::string& line) { return (Bundle3D::kMaxFileBytes - 64) / line.size(); }

class ResourceCostTest : public zqtest::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        ASSERT_NE(getcwd(m_savedFolder, sizeof m_savedFolder), nullptr);
        ASSERT_EQ(chdir(m_folder.path().c_str()), 0);
    }
    void TearDown() override {
        cocos2d::Sprite3DCache::getInstance()->removeAllSprite3DData();
        EXPECT_EQ(chdir(m_savedFolder), 0);
        HeadlessEngineTest::TearDown();
    }

    zqtest::TempFolder m_folder;
    char m_savedFolder[4096] = {};
};

TEST_F(ResourceCostTest, ModelsAtAndPastTheLimitsAreReadOrRefusedCheaply) {
    const std::string tags = [] {
        // Each tag claims 8192 numbers of each kind, which the library's own model copied into
        // every object after it.
        std::string text;
        for (int t = 0; t < 40; ++t) text += "t tag 8192/8192/8192\n";
        return text;
    }();
    // Each material costs the library two kilobytes, whatever its text.
    const std::string materials = linesUpTo(ObjMeshReader::kMaxMaterialLibraryBytes, "newmtl a\n");
    const std::string moreMaterials = linesUpTo(Bundle3D::kMaxFileBytes, "newmtl a\n");
    struct Case {
        const char* name;
        std::string model;
        std::string library;  // "m.mtl" beside it, when not empty
        size_t triangles;     // 0: refused by its counted lines, before the library parses it
    };
    const size_t limit = ObjMeshReader::kMaxTriangles;
    const Case cases[] = {
        {"at the triangle limit", modelOf(limit), "", limit},
        {"one triangle past the limit", modelOf(limit + 1), "", 0},
        {"triangles up to the file size limit", modelOf(linesUpToTheSizeLimit("f 1 2 3\n")), "", 0},
        {"faces of no triangle up to the file size limit", modelOf(linesUpToTheSizeLimit("f 1 2\n"), "f 1 2\n"), "", 0},
        {"an object for each triangle up to the file size limit",
         modelOf(linesUpToTheSizeLimit("o p\nf 1 2 3\n"), "o p\nf 1 2 3\n"), "", 0},
        {"tags before an object for each triangle", modelOf(40, "o p\nf 1 2 3\n", tags), "", 40},
        {"a material library of materials up to its size limit", modelOf(1, "usemtl a\nf 1 2 3\n", "mtllib m.mtl\n"),
         materials, 1},
        {"a material library of materials up to the model's size limit",
         modelOf(1, "usemtl a\nf 1 2 3\n", "mtllib m.mtl\n"), moreMaterials, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cocos2d::Sprite3DCache::getInstance()->removeAllSprite3DData();
        m_folder.write("m.obj", c.model);
        m_folder.write("m.mtl", c.library);
        const uint64_t parses = ObjMeshReader::libraryParses().total();
        const zqtest::CostMeter meter;
        cocos2d::Sprite3D* sprite = cocos2d::Sprite3D::create("m.obj");
        const size_t corners = Bundle3D::getTrianglesList("m.obj").size();
        zqtest::expectPeakRiseBelow(meter, zqtest::kGenerousBytes, c.name);
        EXPECT_EQ(sprite != nullptr, c.triangles > 0);
        EXPECT_EQ(corners, 3 * c.triangles);
        // Once for the meshes and the triangles together; never for a model refused.
        EXPECT_EQ(ObjMeshReader::libraryParses().total() - parses, c.triangles > 0 ? 1u : 0u);
    }
}

// A picture at the side limit, and a panorama such as real games carry, are decoded once
// into a texture, in about the memory of their pixels and of the decoder's inflated rows
// beside them. One past the limit is refused by its header, before anything is inflated or
// decoded; one whose data inflate far beyond its rows is refused after a window of them.
TEST_F(ResourceCostTest, PicturesAtAndPastTheSideLimitAreDecodedOrRefusedCheaply) {
    const int side = zq::limits::kMaxImageSide;
    ASSERT_EQ(side, 8192);
    struct Case {
        const char* name;
        int width, height;
        size_t extraBytes;
        bool decoded;
    };
    const Case cases[] = {
        {"at the side limit", side, side, 0, true},
        {"a panorama of 6000 x 3000", 6000, 3000, 0, true},
        {"a column past the side limit", side + 1, 16, 0, false},
        {"a row past the side limit", 16, side + 1, 0, false},
        // Half a megabyte whose data the decoder took whole, however much they inflated to.
        {"16 x 16 inflating to half a gigabyte", 16, 16, size_t{512} << 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder.file(std::string(c.name) + ".png");
        ASSERT_TRUE(zqtest::writeBlankPng(path, c.width, c.height, {40, 90, 200, 255}, {false, c.extraBytes}));
        const uint64_t runs = cocos2d::Image::decoderRuns().total();
        const uint64_t inflated = zq::zqPngBytesInflated().total();
        const zqtest::CostMeter meter;
        cocos2d::Texture2D* texture = director->getTextureCache()->addImage(path);
        const auto width = static_cast<uint64_t>(c.width), height = static_cast<uint64_t>(c.height);
        // The rows as the file holds them (a filter byte and four bytes a pixel each).
        const uint64_t rows = height * (1 + 4 * width);
        const auto pixelBytes = static_cast<size_t>(4 * width * height);
        EXPECT_EQ(texture != nullptr, c.decoded);
        EXPECT_EQ(cocos2d::Image::decoderRuns().total() - runs, c.decoded ? 1u : 0u);
        const uint64_t inflatedNow = zq::zqPngBytesInflated().total() - inflated;
        if (c.decoded) {
            EXPECT_EQ(inflatedNow, rows) << "the check inflated the picture's rows once";
            zqtest::expectPeakRiseBelow(meter, 2 * pixelBytes + 64 * zqtest::kMebibyte, c.name);
        } else if (c.extraBytes == 0) {
            EXPECT_EQ(inflatedNow, 0u) << "refused by its header";
            zqtest::expectPeakRiseBelow(meter, 16 * zqtest::kMebibyte, c.name);
        } else {
            EXPECT_LT(inflatedNow, uint64_t{1} << 20) << "refused after a window of its data";
            zqtest::expectPeakRiseBelow(meter, 16 * zqtest::kMebibyte, c.name);
        }
        director->getTextureCache()->removeAllTextures();
    }
}

}  // namespace
