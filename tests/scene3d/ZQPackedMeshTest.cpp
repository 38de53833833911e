// The packed-mesh reader: sound files and the layout rules, damaged files refused with the
// reason, and the per-model reading with its log line and its cache.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "common/ZQLimits.h"
#include "common/ZQLog.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshSkin.h"
#include "engine/3d/NodeData.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/platform/FileUtils.h"
#include "model/ZQAttributeString.h"
#include "scene3d/ZQPackedMesh.h"
#include "scene3d/ZQPackedMeshFile.h"
#include "scene3d/ZQSprite3D.h"
#include "schema/ZQModelMesh.h"
#include "schema/ZQModelSkeleton.h"
#include "support/ZQPackedMeshWriter.h"
#include "tests/scene3d/ZQMeshFolderFixture.h"

namespace {

using Writer = ZQPackedMeshWriter;

// One triangle of three position-only vertices.
Writer triangle() { return Writer::positions({0, 0, 0, 1, 0, 0, 0, 2, 3}, {0, 1, 2}); }

// The same triangle laid out normal, texture coordinate, then position: texture
// coordinates far from the positions, so that taking the wrong floats shows.
Writer triangleWithPositionLast() {
    // Starting from triangle() keeps its index buffer in place as buffer 1; only the vertex bytes
    // and the attribute list are replaced.
    Writer writer = triangle();
    // Each vertex is eight floats: three of normal, two of texture coordinate, three of position.
    // The 24 floats thus make three vertices whose positions start at floats 5, 13 and 21.
    writer.buffers[0].bytes =
        Writer::floatBytes({0, 0, 1, 9, 9, 0, 0, 0, 0, 0, 1, 9, 9, 1, 0, 0, 0, 0, 1, 9, 9, 0, 2, 3});
    // An entry gives its type, its buffer, its name and its size in floats. The order of the
    // entries sets the offsets within a vertex, here 0, 3 and 5, so it must match the order of the
    // floats above. The closing type-1 entry names the index buffer and has no size.
    writer.attributes = {{0, 0, "vertexNormal", 3}, {0, 0, "vertexTexCoord", 2}, {0, 0, "vertexPosition", 3},
                         {1, 1, "", std::nullopt}};
    return writer;
}

bool read(const std::vector<uint8_t>& bytes, ZQPackedMesh& mesh, std::string& why) {
    return zqReadPackedMesh(bytes.data(), bytes.size(), mesh, why);
}

TEST(PackedMeshTest, ABoxKeepsItsLayoutItsTrianglesAndItsBox) {
    ZQPackedMesh mesh;
    std::string why;
    // The arguments are half the box's sides: 1, 2, 3 give corners from (-1, -2, -3) to (1, 2, 3).
    ASSERT_TRUE(read(Writer::box(1, 2, 3).pack(), mesh, why)) << why;
    EXPECT_EQ(mesh.stride, 8);
    ASSERT_EQ(mesh.attributes.size(), 3u);
    // Each row is an attribute's size in floats and its vertexAttrib. The sizes add up to the
    // stride, 3 + 3 + 2 = 8.
    const int expected[][2] = {{3, 0}, {3, 6}, {2, 2}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mesh.attributes[i].size, expected[i][0]);
        EXPECT_EQ(mesh.attributes[i].vertexAttrib, expected[i][1]);
    }
    // Six faces of four vertices make 24, and six faces of two triangles with three indices each
    // make 36.
    EXPECT_EQ(mesh.vertexCount(), 24u);
    EXPECT_EQ(mesh.indices.size(), 36u);
    EXPECT_EQ(mesh.boundingBox._min, cocos2d::Vec3(-1, -2, -3));
    EXPECT_EQ(mesh.boundingBox._max, cocos2d::Vec3(1, 2, 3));
    const auto corners = mesh.triangleCorners();
    ASSERT_EQ(corners.size(), 36u);
    // Each corner of each triangle must be a corner of the box, so only the signs may differ. An
    // index or offset gone wrong would bring in a normal or texture coordinate instead.
    for (const auto& corner : corners) {
        EXPECT_EQ(std::abs(corner.x), 1.0f);
        EXPECT_EQ(std::abs(corner.y), 2.0f);
        EXPECT_EQ(std::abs(corner.z), 3.0f);
    }
    EXPECT_TRUE(mesh.boneNames.empty());
}

TEST(PackedMeshTest, APositionAfterOtherAttributesIsFoundWhereItStands) {
    ZQPackedMesh mesh;
    std::string why;
    ASSERT_TRUE(read(triangleWithPositionLast().pack(), mesh, why)) << why;
    EXPECT_EQ(mesh.stride, 8);
    // The offset counts floats, not bytes: three of normal and two of texture coordinate come
    // first.
    EXPECT_EQ(mesh.positionOffset, 5);
    EXPECT_FALSE(mesh.positionFirst());
    // Were the first three floats of a vertex taken as its position, each vertex would be the
    // normal (0, 0, 1) and the box a single point.
    EXPECT_EQ(mesh.boundingBox._min, cocos2d::Vec3(0, 0, 0));
    EXPECT_EQ(mesh.boundingBox._max, cocos2d::Vec3(1, 2, 3));
    EXPECT_EQ(mesh.triangleCorners(),
              (std::vector<cocos2d::Vec3>{cocos2d::Vec3(0, 0, 0), cocos2d::Vec3(1, 0, 0), cocos2d::Vec3(0, 2, 3)}));
}

TEST(PackedMeshTest, TheBoxCoversOnlyTheVerticesTheTrianglesUse) {
    // The fourth vertex, at 50 on each axis, is named by no index. A box over the whole vertex
    // buffer would reach 50 instead of 1.
    Writer writer = Writer::positions({0, 0, 0, 1, 0, 0, 0, 1, 0, 50, 50, 50}, {0, 1, 2});
    ZQPackedMesh mesh;
    std::string why;
    ASSERT_TRUE(read(writer.pack(), mesh, why)) << why;
    EXPECT_EQ(mesh.boundingBox._max, cocos2d::Vec3(1, 1, 0));
}

// Which buffer holds what: the last type-0 entry names the vertices (an unknown attribute
// name too), the last type-1 entry the indices, 1 when there is none; other buffers (still
// byte strings) and other entry types are passed over; bytes after the object do not matter.
TEST(PackedMeshTest, BufferChoiceAndIgnoredParts) {
    const std::vector<float> xyz = {0, 0, 0, 1, 0, 0, 0, 2, 3};
    const std::vector<uint16_t> indices = {0, 1, 2};
    struct Case {
        const char* name;
        // Each change is applied to a fresh triangle(), whose buffer 0 holds the vertices and
        // buffer 1 the indices.
        std::function<void(Writer&)> change;
    };
    const Case cases[] = {
        {"no index entry: buffer 1", [](Writer& w) { w.attributes.pop_back(); }},
        {"vertices in buffer 2 named by an unknown attribute",
         [&](Writer& w) {
             // The appended buffer becomes number 2, after the two that triangle() has.
             w.buffers.push_back({Writer::floatBytes(xyz)});
             // Three bytes are no whole vertex, so the file would be refused if the reader still
             // took its vertices from buffer 0.
             w.buffers[0].bytes = {1, 2, 3};
             // The unknown attribute chooses the buffer but adds nothing to the stride: with its 4
             // floats counted a vertex would have 7, and the 9 floats of `xyz` would not divide
             // into whole vertices.
             w.attributes.push_back({0, 2, "vertexColor", 4});
         }},
        {"indices in buffer 0, vertices in 1",
         [&](Writer& w) {
             // The buffers trade places, so the entries must decide which is which; a reader that
             // assumed vertices first would take six index bytes for vertices.
             w.buffers = {{Writer::indexBytes(indices)}, {Writer::floatBytes(xyz)}};
             w.attributes = {{0, 1, "vertexPosition", 3}, {1, 0, "", std::nullopt}};
         }},
        {"an entry of another type", [](Writer& w) { w.attributes.push_back({7, 5, "x", 1}); }},
        {"an unused buffer of odd length", [](Writer& w) { w.buffers.push_back({{1, 2, 3}}); }},
    };
    for (const Case& c : cases) {
        Writer writer = triangle();
        c.change(writer);
        ZQPackedMesh mesh;
        std::string why;
        ASSERT_TRUE(read(writer.pack(), mesh, why)) << c.name << ": " << why;
        EXPECT_EQ(mesh.vertexCount(), 3u) << c.name;
        // The last corner is (0, 2, 3) only if both the vertices and the indices came from the
        // right buffers.
        EXPECT_EQ(mesh.triangleCorners().back(), cocos2d::Vec3(0, 2, 3)) << c.name;
    }
    std::vector<uint8_t> bytes = triangle().pack();
    // 0xc1 is a type byte the format reserves, so reading on past the first object would fail.
    bytes.insert(bytes.end(), {0xc1, 0xff, 0x00});
    ZQPackedMesh mesh;
    std::string why;
    EXPECT_TRUE(read(bytes, mesh, why)) << why;
}

TEST(PackedMeshTest, BonesKeepTheirOrderAndTheirMatrices) {
    Writer writer = triangle();
    std::vector<float> transform(16);
    // Each slot gets its own number, so a changed order shows: slot 13 must hold 13.5, while a
    // transposed matrix would have 7.5 there.
    for (int i = 0; i < 16; ++i) transform[static_cast<size_t>(i)] = static_cast<float>(i) + 0.5f;
    writer.bones = std::vector<Writer::Bone>{{"hip", transform}, {"knee", std::vector<float>(16, 2.0f)}};
    ZQPackedMesh mesh;
    std::string why;
    ASSERT_TRUE(read(writer.pack(), mesh, why)) << why;
    ASSERT_EQ(mesh.boneNames, (std::vector<std::string>{"hip", "knee"}));
    EXPECT_EQ(mesh.inverseBindPoses[0].m[0], 0.5f);
    EXPECT_EQ(mesh.inverseBindPoses[0].m[13], 13.5f);
    EXPECT_EQ(mesh.inverseBindPoses[1].m[15], 2.0f);
}

// Damaged files: each is refused as a whole and says why.
TEST(PackedMeshTest, DamagedFilesAreRefused) {
    struct Case {
        const char* name;
        std::function<void(Writer&)> change;
        // A part of the expected message, searched for within the whole, so the rest of the
        // wording may change without breaking the case.
        const char* why;
    };
    // Each case spoils one thing in a sound triangle. Its vertices take 36 bytes, 12 each, so
    // cutting 4 leaves 32, no whole number of vertices; with three vertices, index 3 is the first
    // that names none. The oversized list has 6 bytes for each triangle, three indices of two
    // bytes, all zero and so valid, which leaves only the count to refuse.
    const Case cases[] = {
        {"data as text", [](Writer& w) { w.buffers[0].asText = true; }, "byte string"},
        {"an unused buffer as text", [](Writer& w) { w.buffers.push_back({{1, 2}, true}); }, "byte string"},
        {"no buffers", [](Writer& w) { w.buffers.clear(); }, "buffers is empty"},
        {"no attributes", [](Writer& w) { w.attributes.clear(); }, "attributes is empty"},
        {"only an index entry", [](Writer& w) { w.attributes.erase(w.attributes.begin()); }, "no vertex attribute"},
        {"vertexSize missing", [](Writer& w) { w.attributes[0].vertexSize.reset(); }, "wrong kind"},
        {"vertexSize 0", [](Writer& w) { w.attributes[0].vertexSize = 0; }, "bad vertexSize"},
        {"vertexSize negative", [](Writer& w) { w.attributes[0].vertexSize = -3; }, "bad vertexSize"},
        {"position of two floats", [](Writer& w) { w.attributes[0].vertexSize = 2; }, "position of three"},
        {"no position", [](Writer& w) { w.attributes[0].name = "vertexNormal"; }, "no position"},
        {"a partial vertex", [](Writer& w) { w.buffers[0].bytes.resize(w.buffers[0].bytes.size() - 4); }, "whole vertices"},
        {"a stray byte of vertices", [](Writer& w) { w.buffers[0].bytes.push_back(0); }, "whole vertices"},
        {"an odd index byte", [](Writer& w) { w.buffers[1].bytes.push_back(0); }, "whole triangles"},
        {"two indices", [](Writer& w) { w.buffers[1].bytes.resize(4); }, "whole triangles"},
        {"no triangles", [](Writer& w) { w.buffers[1].bytes.clear(); }, "no triangles"},
        {"an index past the vertices", [](Writer& w) { w.buffers[1].bytes = Writer::indexBytes({0, 1, 3}); },
         "names no vertex"},
        {"no index buffer", [](Writer& w) { w.buffers.pop_back(); }, "no index buffer"},
        {"vertex buffer out of range", [](Writer& w) { w.attributes[0].buffer = 9; }, "no vertex buffer"},
        {"a negative buffer", [](Writer& w) { w.attributes[0].buffer = -1; }, "no vertex buffer"},
        {"a bone of 15 numbers",
         [](Writer& w) { w.bones = std::vector<Writer::Bone>{{"hip", std::vector<float>(15, 1.0f)}}; }, "16 numbers"},
        {"more triangles than a model may have",
         [](Writer& w) { w.buffers[1].bytes.assign(6 * (zq::limits::kMaxMeshTriangles + 1), 0); },
         "more than 262144 triangles"},
    };
    for (const Case& c : cases) {
        Writer writer = triangle();
        c.change(writer);
        ZQPackedMesh mesh;
        std::string why;
        EXPECT_FALSE(read(writer.pack(), mesh, why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        // A refusal must leave the mesh empty, so that a caller never meets half a file's data.
        EXPECT_TRUE(mesh.vertices.empty() && mesh.indices.empty() && mesh.attributes.empty()) << c.name;
    }
}

TEST(PackedMeshTest, BytesThatAreNoMeshMapAreRefusedInWords) {
    // One array more than the limit allows. The number added next completes the innermost array,
    // so nothing but the depth is wrong.
    std::vector<uint8_t> deep(zq::limits::kMaxPackedDepth + 1, 0x91);
    deep.push_back(0x01);
    // Small numbers, one byte each in the file and an object of two dozen bytes unpacked:
    // counted before anything is unpacked.
    constexpr uint32_t kNumbers = (1u << 20) + 1;
    // 0xdd opens an array with a count of four bytes, highest first: 1048577 is 00 10 00 01, one
    // more than the reader's limit of 1048576 values.
    std::vector<uint8_t> numbers = {0xdd, kNumbers >> 24, (kNumbers >> 16) & 0xff, (kNumbers >> 8) & 0xff,
                                    kNumbers & 0xff};
    // The array really holds as many numbers as it counts; otherwise the file would be refused for
    // a count larger than itself and the value limit would not be reached.
    numbers.resize(numbers.size() + kNumbers, 0x01);
    struct Case {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    const Case cases[] = {
        {{}, "the file is empty"},
        {{0xc1}, "bytes that are not packed data"},
        {{0x93, 0x01, 0x02}, "a count larger than the file"},  // an array cut short
        {deep, "nesting too deep"},
        {{0xc0}, "no packed object"},
        {{0x91, 0x01}, "the top level is not a map"},
        {numbers, "more than 1048576 packed values"},
        {{0x80}, "the top-level map is empty"},
        {{0x81, 0xa1, 'x', 0x01}, "no buffers"},
        {{0x82, 0xa7, 'b', 'u', 'f', 'f', 'e', 'r', 's', 0x01, 0xaa, 'a', 't', 't', 'r', 'i', 'b', 'u', 't', 'e', 's',
          0x01},
         "buffers is not an array"},
    };
    for (const Case& c : cases) {
        ZQPackedMesh mesh;
        std::string why;
        EXPECT_FALSE(read(c.bytes, mesh, why)) << c.why;
        // The whole message is compared here, not a part of it, so a change of wording in the
        // reader must be made here too.
        EXPECT_EQ(why, c.why);
    }
}

// Reading a mesh model's file in a game folder of its own.
using PackedMeshFileTest = ZQMeshFolderTest;

TEST_F(PackedMeshFileTest, AMeshIsReadOnceAndSharedByLaterCallers) {
    auto mesh = model(4, "pack_mesh", Writer::box(1, 1, 1).pack());
    const auto first = readPackedMesh(mesh);
    ASSERT_NE(first, nullptr);
    // The same pointer, not merely an equal mesh, shows that the second call gave back the first
    // result.
    EXPECT_EQ(readPackedMesh(mesh), first);
    EXPECT_EQ(meshTriangleList(mesh).size(), 36u);
    EXPECT_TRUE(m_log.empty());
}

// A refused file is read and named once, though the collision mesh asks for it after the
// sprite did; a missing one is looked for again.
TEST_F(PackedMeshFileTest, RefusedFilesOtherFormatsAndMissingFilesGiveNothingAndOneLine) {
    Writer bad = triangle();
    // Three vertices allow indices 0 to 2, so 7 names none.
    bad.buffers[1].bytes = Writer::indexBytes({0, 1, 7});
    struct Case {
        std::shared_ptr<ZQModelMesh> mesh;
        const char* line;
        // Two calls are made for each mesh. The refused file gives one line because its refusal is
        // remembered; the other two give a line for each call, 2 in all.
        size_t lines;  // for the mesh and its collision triangles
    };
    // No bytes are passed for this model, unlike the others, so its path leads to no file.
    auto missing = model(9, "pack_mesh");
    const Case cases[] = {
        {model(5, "pack_mesh", bad.pack()), "Mesh data/meshes/ZQModelMesh_ID5.pack_mesh refused: an index names no vertex",
         1},
        {model(6, "c3b", Writer::box(1, 1, 1).pack()),
         "Mesh data/meshes/ZQModelMesh_ID6.c3b: only pack_mesh and obj files are read by this player", 2},
        {missing, "Mesh data/meshes/ZQModelMesh_ID9.pack_mesh: the file cannot be read", 2},
    };
    for (const Case& c : cases) {
        // The log is shared by the cases, so it is emptied to let the count of lines belong to
        // this mesh alone.
        m_log.clear();
        EXPECT_EQ(readPackedMesh(c.mesh), nullptr) << c.line;
        EXPECT_TRUE(meshTriangleList(c.mesh).empty()) << c.line;
        // front() on an empty log would be undefined, so the test stops here if nothing was
        // logged.
        ASSERT_FALSE(m_log.empty());
        EXPECT_EQ(m_log.front(), c.line);
        EXPECT_EQ(m_log.size(), c.lines) << c.line;
    }
    EXPECT_EQ(readPackedMesh(nullptr), nullptr);
}

// The collision triangle list asks for the position first; drawing does not.
TEST_F(PackedMeshFileTest, APositionAfterOtherAttributesIsDrawnButGivesNoCollisionTriangles) {
    auto mesh = model(13, "pack_mesh", triangleWithPositionLast().pack());
    ZQSprite3D* sprite = ZQSprite3D::createFromMeshModel(mesh);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->getMeshCount(), 1u);
    EXPECT_EQ(sprite->getMesh()->getAABB()._min, cocos2d::Vec3(0, 0, 0));
    EXPECT_EQ(sprite->getMesh()->getAABB()._max, cocos2d::Vec3(1, 2, 3));
    // The content size is the width and height of the box, 1 by 2; its depth of 3 plays no part.
    EXPECT_EQ(sprite->getContentSize(), cocos2d::Size(1, 2));
    // This check must come before the triangle list is asked for, since that call writes the line
    // expected below. It shows that drawing alone gives no complaint.
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(meshTriangleList(mesh).empty());
    EXPECT_EQ(m_log, std::vector<std::string>{"Mesh data/meshes/ZQModelMesh_ID13.pack_mesh: its vertices do not start "
                                              "with the position, so it gives no collision triangles"});
}

TEST_F(PackedMeshFileTest, BindingASkeletonSkinsTheMeshesWithBonesDownTheTreeAndUnbindingUnskins) {
    Writer::SkinnedSquare square;
    const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Both bones are in the mesh file, but the skeleton built below has only the hip, so the knee
    // stays without a match.
    auto skinned = model(11, "pack_mesh", Writer::skinnedSquares({square}, {{"hip", identity}, {"knee", identity}}).pack());
    auto plain = model(12, "pack_mesh", Writer::box(1, 1, 1).pack());
    ZQSprite3D* holder = ZQSprite3D::create();
    ZQSprite3D* rigid = ZQSprite3D::createFromMeshModel(plain);
    ZQSprite3D* child = ZQSprite3D::createFromMeshModel(skinned);
    ZQSprite3D* grandchild = ZQSprite3D::createFromMeshModel(skinned);
    ASSERT_TRUE(holder && rigid && child && grandchild);
    // The holder has no mesh of its own. The skinned sprites stand one and two levels below it, so
    // binding has to walk the whole tree and not just the direct children.
    holder->addChild(rigid);
    holder->addChild(child);
    child->addChild(grandchild);
    EXPECT_EQ(child->skinData(), grandchild->skinData()) << "one file, one skin record";

    auto skeleton = ZQModelSkeleton::create("Skeleton");
    auto hip = std::make_unique<cocos2d::NodeData>();
    hip->id = "hip";
    skeleton->addRootNode(std::move(hip));
    holder->bindSkeleton(skeleton);
    ASSERT_NE(holder->getSkeleton(), nullptr);
    EXPECT_EQ(rigid->getMesh()->getSkin(), nullptr) << "a mesh without bones is never skinned";
    for (ZQSprite3D* sprite : {child, grandchild}) {
        cocos2d::MeshSkin* skin = sprite->getMesh()->getSkin();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->getSkeleton(), holder->getSkeleton());
        // The skin keeps both names in the file's order even though one has no bone in the
        // skeleton. The vertices refer to bones by index, so dropping the knee would shift the
        // bones after it.
        EXPECT_EQ(skin->getBoneNames(), (std::vector<std::string>{"hip", "knee"}));
        EXPECT_NE(skin->getBoneByIndex(0), nullptr);
        EXPECT_EQ(skin->getBoneByIndex(1), nullptr) << "the skeleton has no knee";
    }
    // Binding null is how a skeleton is taken off; the skins must go from both levels of the tree
    // as well as the skeleton from the holder.
    holder->bindSkeleton(nullptr);
    EXPECT_EQ(holder->getSkeleton(), nullptr);
    EXPECT_EQ(child->getMesh()->getSkin(), nullptr);
    EXPECT_EQ(grandchild->getMesh()->getSkin(), nullptr);
}

}  // namespace
