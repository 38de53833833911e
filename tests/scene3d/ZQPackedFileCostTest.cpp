// The player's packed 3D files at and past their limits, read from a game folder as a scene
// reads them: keyframe clips and packed meshes, loaded or refused within a bound of memory,
// which unlike time does not grow on a busy machine. Both used to be unpacked whole into
// objects of a few dozen bytes for each byte of small numbers: a clip of two million frames
// cost half a gigabyte before its refusal, a mesh file of 32 MB 800 MB. A file refused by its
// counts costs little more than its own bytes; one loaded, its bytes and what is built.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/ZQLimits.h"
#include "engine/base/PoolManager.h"
#include "model/ZQAttributeFloat.h"
#include "scene3d/ZQAnimation3D.h"
#include "scene3d/ZQPackedMeshFile.h"
#include "schema/ZQModelKeyframeAnimation.h"
#include "support/ZQAnimationFileWriter.h"
#include "support/ZQPackedMeshWriter.h"
#include "tests/engine/support/CostMeter.h"
#include "tests/scene3d/ZQMeshFolderFixture.h"

namespace {

// `frames` frames shared evenly by `nodes` nodes, each frame with a position and, when
// `whole`, a rotation and a scale too.
std::vector<uint8_t> clipOf(size_t nodes, size_t frames, bool whole) {
    ZQAnimationFileWriter writer;
    for (size_t n = 0; n < nodes; ++n) {
        ZQAnimationFileWriter::Node node{"bone" + std::to_string(n), {}};
        const size_t count = frames / nodes + (n < frames % nodes ? 1 : 0);
        node.frames.reserve(count);
        for (size_t k = 0; k < count; ++k) {
            node.frames.push_back({static_cast<float>(k) / static_cast<float>(count), std::vector<float>{1.5f, 2, 3},
                                   std::nullopt, std::nullopt});
            if (whole) {
                node.frames.back().rotation = std::vector<float>{0.1f, 0.2f, 0.3f, 0.9f};
                node.frames.back().scale = std::vector<float>{1, 1.25f, 1};
            }
        }
        writer.nodes.push_back(std::move(node));
    }
    return writer.pack();
}

// A mesh of `triangles` triangles over a grid of 256 x 256 vertices.
std::vector<uint8_t> meshOf(size_t triangles) {
    std::vector<float> xyz;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) xyz.insert(xyz.end(), {static_cast<float>(x), static_cast<float>(y), 0});
    std::vector<uint16_t> indices;
    indices.reserve(3 * triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const auto corner = static_cast<uint16_t>((t / 2) % (255 * 256));
        if (t % 2 == 0) indices.insert(indices.end(), {corner, static_cast<uint16_t>(corner + 1), static_cast<uint16_t>(corner + 256)});
        else indices.insert(indices.end(), {static_cast<uint16_t>(corner + 1), static_cast<uint16_t>(corner + 257), static_cast<uint16_t>(corner + 256)});
    }
    return ZQPackedMeshWriter::positions(xyz, indices).pack();
}

// A packed array of small numbers filling `bytes`: a value of one byte each.
std::vector<uint8_t> smallNumbers(size_t bytes) {
    const auto count = static_cast<uint32_t>(bytes - 5);
    std::vector<uint8_t> packed = {0xdd, static_cast<uint8_t>(count >> 24), static_cast<uint8_t>(count >> 16),
                                   static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)};
    packed.resize(bytes, 0x01);
    return packed;
}

// What refusing a file by its counts may cost: its bytes read, twice over, and a little more.
// Unpacking it whole took ten times its size and more.
size_t refusalBound(const std::vector<uint8_t>& file) { return 2 * file.size() + 32 * zqtest::kMebibyte; }

// A game folder of its own, with room for clips beside the meshes.
class PackedFileCostTest : public ZQMeshFolderTest {
protected:
    void SetUp() override {
        ZQMeshFolderTest::SetUp();
        ::mkdir("data/animations", 0755);
    }
    void TearDown() override {
        cocos2d::Animation3DCache::getInstance()->removeAllAnimations();
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        ZQMeshFolderTest::TearDown();
    }
    void write(const std::string& path, const std::vector<uint8_t>& bytes) {
        m_folder.write(path, std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(PackedFileCostTest, ClipsAtAndPastTheFrameLimitAreReadOrRefusedCheaply) {
    constexpr size_t kLimit = zq::limits::kMaxAnimationFrames;
    struct Case {
        const char* name;
        size_t nodes, frames;
        bool whole;
        bool loaded;
    };
    const Case cases[] = {
        {"at the frame limit, every frame whole", 256, kLimit, true, true},
        {"one frame past the limit", 256, kLimit + 1, false, false},
        {"two million frames", 64, 2000000, false, false},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clipModel = ZQModelKeyframeAnimation::create(c.name);
        clipModel->setId(id++);
        clipModel->exactAttribute<ZQAttributeFloat>("Duration")->setValue(30.0f);
        const std::vector<uint8_t> bytes = clipOf(c.nodes, c.frames, c.whole);
        write(clipModel->filePath(), bytes);
        const zqtest::CostMeter meter;
        ZQAnimation3D* clip = ZQAnimation3D::create(clipModel, true);
        zqtest::expectPeakRiseBelow(meter, c.loaded ? zqtest::kGenerousBytes : refusalBound(bytes), c.name);
        EXPECT_EQ(clip != nullptr, c.loaded);
        cocos2d::Animation3DCache::getInstance()->removeAllAnimations();
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

TEST_F(PackedFileCostTest, MeshesAtAndPastTheLimitsAreReadOrRefusedCheaply) {
    constexpr size_t kLimit = zq::limits::kMaxMeshTriangles;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t triangles;  // 0: refused
    };
    const Case cases[] = {
        {"at the triangle limit", meshOf(kLimit), kLimit},
        {"one triangle past the limit", meshOf(kLimit + 1), 0},
        {"small numbers up to the file size limit", smallNumbers(zq::limits::kMaxMeshFileBytes), 0},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearCaches();
        auto mesh = model(id++, "pack_mesh", c.bytes);
        const zqtest::CostMeter meter;
        const auto read = readPackedMesh(mesh);
        const size_t corners = meshTriangleList(mesh).size();
        zqtest::expectPeakRiseBelow(meter, c.triangles > 0 ? zqtest::kGenerousBytes : refusalBound(c.bytes), c.name);
        EXPECT_EQ(read != nullptr, c.triangles > 0);
        EXPECT_EQ(corners, 3 * c.triangles);
    }
}

}  // namespace
