// The OBJ model reader: boxes and multi-object files with their materials, how polygons
// are cut and corners completed, vertex weights and tags passed over, material libraries
// that cannot be used, and damaged or oversized files refused with the reason.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/3d/ObjMeshReader.h"
#include "tests/engine/support/ObjModelWriter.h"

namespace {

using cocos2d::MeshFilePart;
using cocos2d::ObjMeshReader;
using cocos2d::Vec3;
using zqtest::ObjModelWriter;

// Material libraries by name; a name that is not there cannot be read.
ObjMeshReader::Result read(const std::string& obj, const std::map<std::string, std::string>& libraries = {},
                           size_t maxTriangles = ObjMeshReader::kMaxTriangles) {
    // The callback answers with an empty string once it has filled in the text, and otherwise with
    // the reason. That reason ends the note the reader leaves: "cannot be read" becomes "the
    // material library moss.mtl cannot be read" in the test for unusable libraries.
    return ObjMeshReader::read(
        obj.data(), obj.size(),
        [&libraries](const std::string& name, std::string& text) -> std::string {
            const auto found = libraries.find(name);
            if (found == libraries.end()) return "cannot be read";
            text = found->second;
            return {};
        },
        maxTriangles);
}

// Vertices lie in one flat float array, so the normal starts at vertex times the floats per
// vertex, plus the normal's offset. The vertex number is not checked here; callers pass values
// taken from the part's own indices.
Vec3 normalAt(const MeshFilePart& part, uint32_t vertex) {
    const float* n = &part.vertices[vertex * MeshFilePart::kFloatsPerVertex + MeshFilePart::kNormalOffset];
    return {n[0], n[1], n[2]};
}

TEST(ObjMeshReaderTest, ABoxIsOnePartWithOutwardFacesAndItsMaterial) {
    ObjModelWriter writer;
    writer.materials = {{"Stone", 0.25f, 0.5f, 0.75f, "stone.png"}};
    writer.addBox("Crate", "Stone", {-1, 0, -2}, {1, 3, 2});
    // The name given to the writer is the one the model asks for, so it has to match the key in
    // the map; otherwise the box would come out white with a note.
    const auto result = read(writer.obj("crate.mtl"), {{"crate.mtl", writer.mtl()}});
    ASSERT_TRUE(result.ok) << result.why;
    EXPECT_TRUE(result.notes.empty());
    ASSERT_EQ(result.data.parts.size(), 1u);
    const MeshFilePart& part = result.data.parts[0];
    EXPECT_EQ(part.name, "Crate");
    EXPECT_EQ(part.diffuseColor, Vec3(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(part.textureName, "stone.png");
    EXPECT_EQ(part.materialLibrary, "crate.mtl");
    EXPECT_EQ(part.vertexCount(), 24u) << "four corners per face, each with its face's normal";
    // Six faces of two triangles with three corners each: 6 x 2 x 3 = 36. The two triangles of a
    // face share two of its four vertices, which is why 24 vertices are enough.
    ASSERT_EQ(part.indices.size(), 36u);
    EXPECT_EQ(part.box._min, Vec3(-1, 0, -2));
    EXPECT_EQ(part.box._max, Vec3(1, 3, 2));
    EXPECT_EQ(result.data.box._max, Vec3(1, 3, 2));
    // The midpoint of the corners (-1, 0, -2) and (1, 3, 2). A box is convex, so the direction
    // from here to any triangle's middle leads outwards.
    const Vec3 centre(0, 1.5f, 0);
    for (size_t t = 0; t < part.indices.size(); t += 3) {
        const Vec3 a = part.position(part.indices[t]), b = part.position(part.indices[t + 1]),
                   c = part.position(part.indices[t + 2]);
        const Vec3 normal = normalAt(part, part.indices[t]);
        EXPECT_NEAR(normal.length(), 1.0f, 1e-6f);
        EXPECT_GT(normal.dot((a + b + c) / 3.0f - centre), 0.0f) << "the normal points out of the box";
        // The winding is checked apart from the stored normal: the cross product of the edges
        // depends on corner order alone, so a flipped triangle with a correct normal still fails.
        EXPECT_GT((b - a).cross(c - a).dot(normal), 0.0f) << "counter-clockwise seen from outside";
    }
    for (size_t v = 0; v < part.vertexCount(); ++v)
        for (int k : {MeshFilePart::kTexCoordOffset, MeshFilePart::kTexCoordOffset + 1}) {
            const float coordinate = part.vertices[v * MeshFilePart::kFloatsPerVertex + static_cast<size_t>(k)];
            EXPECT_TRUE(coordinate == 0.0f || coordinate == 1.0f) << coordinate;
        }
    // One position per index, not per vertex: 36 rather than 24.
    EXPECT_EQ(result.data.triangleCorners().size(), 36u);
}

// Each object is a part of its own, split further by material; an object before any
// "usemtl" is white and untextured (later ones keep the material in force, as the format
// has it); parts keep the file's order.
TEST(ObjMeshReaderTest, ObjectsAndMaterialsMakeOnePartEach) {
    ObjModelWriter writer;
    writer.materials = {{"Stone", 1, 1, 1, "stone.png"}, {"Moss", 0.2f, 0.8f, 0.3f, ""}};
    writer.addBox("Plain", "", {3, 0, 0}, {4, 1, 1});
    writer.addBox("Base", "Stone", {-1, 0, -1}, {1, 1.5f, 1});
    writer.addBox("Top", "Moss", {-1.25f, 1.5f, -1.25f}, {1.25f, 2, 1.25f});
    writer.addBox("Still Moss", "", {-1, 2, -1}, {1, 3, 1});
    // Relative indices let these lines name their own three positions without knowing how many the
    // boxes wrote before them. The second face, -1 -3 -2, is the first one rotated, so it keeps
    // the same winding and differs only in its material.
    writer.extra = "o Mixed\nv 0 5 0\nv 1 5 0\nv 0 6 0\nusemtl Stone\nf -3 -2 -1\nusemtl Moss\nf -1 -3 -2\n";
    const auto result = read(writer.obj("two.mtl"), {{"two.mtl", writer.mtl()}});
    ASSERT_TRUE(result.ok) << result.why;
    struct Expected {
        const char* name;
        Vec3 color;
        const char* texture;
        size_t triangles;
    };
    const Vec3 moss(0.2f, 0.8f, 0.3f);
    // "Still Moss" names no material and inherits the one "Top" set, while "Plain" comes before
    // any. "Mixed" appears twice because its material changes between its two faces.
    const Expected expected[] = {
        {"Plain", Vec3(1, 1, 1), "", 12}, {"Base", Vec3(1, 1, 1), "stone.png", 12}, {"Top", moss, "", 12},
        {"Still Moss", moss, "", 12},     {"Mixed", Vec3(1, 1, 1), "stone.png", 1}, {"Mixed", moss, "", 1},
    };
    // This has to stop the test on a mismatch, since the loop below indexes the parts by the
    // expected count.
    ASSERT_EQ(result.data.parts.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const MeshFilePart& part = result.data.parts[i];
        EXPECT_EQ(part.name, expected[i].name) << i;
        EXPECT_EQ(part.diffuseColor, expected[i].color) << i;
        EXPECT_EQ(part.textureName, expected[i].texture) << i;
        EXPECT_EQ(part.indices.size(), 3 * expected[i].triangles) << i;
    }
    // The whole model's box joins those of its parts: the minimum x and both z limits come from
    // "Top", the maximum x of 4 from "Plain", and the maximum y of 6 from the third position of
    // "Mixed".
    EXPECT_EQ(result.data.box._min, Vec3(-1.25f, 0, -1.25f));
    EXPECT_EQ(result.data.box._max, Vec3(4, 6, 1.25f));
    // Four boxes of 12 triangles and the two single ones of "Mixed" make 50.
    EXPECT_EQ(result.data.triangleCorners().size(), 3u * 50u);
}

// A quad is cut along its shorter diagonal, a larger polygon as a fan; relative indices
// count back from the last position; a corner without a normal takes its triangle's, one
// without a texture coordinate (0, 0).
TEST(ObjMeshReaderTest, PolygonsAreCutAndCornersCompleted) {
    // The corners run counter-clockwise in the plane z = 0, so a normal worked out from any of the
    // triangles below is (0, 0, 1). The diagonal from the first to the third is 4 long, the other
    // 2, so the quad has to be cut between the second and the fourth.
    const std::string kite = "v -2 0 0\nv 0 -1 0\nv 2 0 0\nv 0 1 0\n";
    struct Case {
        const char* name;
        std::string obj;
        std::vector<Vec3> corners;
    };
    const Vec3 p0(-2, 0, 0), p1(0, -1, 0), p2(2, 0, 0), p3(0, 1, 0);
    // With four positions, -4 -3 -1 stands for 1 2 4. The pentagon's fan turns about its first
    // corner and gives 5 - 2 = 3 triangles.
    const Case cases[] = {
        {"a triangle", kite + "f 1 2 3\n", {p0, p1, p2}},
        {"relative indices", kite + "f -4 -3 -1\n", {p0, p1, p3}},
        {"a quad along its short diagonal", kite + "f 1 2 3 4\n", {p0, p1, p3, p1, p2, p3}},
        {"a pentagon as a fan", kite + "v -1 1 0\nf 1 2 3 4 5\n", {p0, p1, p2, p0, p2, p3, p0, p3, Vec3(-1, 1, 0)}},
    };
    for (const Case& c : cases) {
        const auto result = read(c.obj);
        ASSERT_TRUE(result.ok) << c.name << ": " << result.why;
        EXPECT_EQ(result.data.triangleCorners(), c.corners) << c.name;
        const MeshFilePart& part = result.data.parts.at(0);
        for (uint32_t index : part.indices) {
            EXPECT_EQ(normalAt(part, index), Vec3(0, 0, 1)) << c.name;
            EXPECT_EQ(part.vertices[index * MeshFilePart::kFloatsPerVertex + MeshFilePart::kTexCoordOffset], 0.0f);
        }
    }
    // A polygon of more corners than a byte can count is one fan all the same.
    std::string polygon = kite + "f";
    // Corners alternate between positions 3 and 2, so the triangles have no area; they must still
    // be counted. 300 corners give 300 - 2 = 298 triangles.
    for (int i = 0; i < 300; ++i) polygon += i % 2 ? " 2" : " 3";
    const auto many = read(polygon + "\n");
    ASSERT_TRUE(many.ok) << many.why;
    EXPECT_EQ(many.data.triangleCorners().size(), 3u * 298u);
}

// Vertex weights and tags are no part of a model here: whatever their numbers, the model
// reads as it would without them, at any line ending and indentation.
TEST(ObjMeshReaderTest, VertexWeightAndTagLinesArePassedOver) {
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    const std::vector<Vec3> corners = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
    struct Case {
        const char* name;
        std::string obj;
    };
    // The weight lines stand before, between and after the model's own lines, so one that
    // swallowed a neighbour or stopped the reading would change the corners. The tag line
    // announces 8192 values of each kind and supplies none.
    const Case cases[] = {
        {"a joint beyond any integer", "vw 1 " + std::string(150, '5') + " 0.25\n" + triangle},
        {"an endless joint", triangle + "vw 0 1e999 0.5\n"},
        {"a negative joint", triangle + "vw 2 -1 0.5\n"},
        {"indented, after a carriage return", "v 0 0 0\rv 1 0 0\r\t vw 0 -7 1\rv 0 1 0\r\nf 1 2 3"},
        {"the last line, with no line end", triangle + "vw 0 -1 0.5"},
        {"tags claiming thousands of values each, before objects", "t a 8192/8192/8192\nt b 9/9/9\no A\n" + triangle},
    };
    for (const Case& c : cases) {
        const auto result = read(c.obj);
        ASSERT_TRUE(result.ok) << c.name << ": " << result.why;
        EXPECT_EQ(result.data.triangleCorners(), corners) << c.name;
    }
}

TEST(ObjMeshReaderTest, AnUnreadableMaterialLibraryLeavesThePartsWhiteWithANote) {
    ObjModelWriter writer;
    writer.materials = {{"Moss", 0.2f, 0.8f, 0.3f, "moss.png"}};
    writer.addBox("Top", "Moss", {0, 0, 0}, {1, 1, 1});
    // Each material costs the library two kilobytes, whatever its text: their number is
    // bounded, and so is the number of libraries one model may name.
    std::string manyMaterials;
    // The bound is inclusive, so this alone is one material more than the limit, before the
    // writer's own are added.
    for (size_t m = 0; m <= ObjMeshReader::kMaxMaterials; ++m) manyMaterials += "newmtl m" + std::to_string(m) + "\n";
    std::string manyLibraries;
    std::map<std::string, std::string> otherLibraries = {{"moss.mtl", writer.mtl()}};
    // These use up every library a model may name. Placed before the model's lines, they leave
    // moss.mtl as the one too many, although it could be read.
    for (size_t l = 0; l < ObjMeshReader::kMaxMaterialLibraries; ++l) {
        manyLibraries += "mtllib other" + std::to_string(l) + ".mtl\n";
        // Each is a usable library, so none adds a note of its own and the only note is the one
        // about the limit.
        otherLibraries["other" + std::to_string(l) + ".mtl"] = "newmtl Other\n";
    }
    struct Case {
        const char* name;
        std::map<std::string, std::string> libraries;
        std::string note;
        std::string before;  // lines before the model's own
    };
    // A library is taken whole or not at all: the one with too many materials defines Moss first,
    // and the one with the bad exponent names a texture, yet the part stays white and untextured.
    // 2147483648 is one more than a 32-bit int holds.
    const Case cases[] = {
        {"missing", {}, "the material library moss.mtl cannot be read", ""},
        {"an exponent beyond an int",
         {{"moss.mtl", "newmtl Moss\nKd 0.2 0.8 0.3e2147483648\nmap_Kd moss.png\n"}},
         "the material library moss.mtl holds a number out of range", ""},
        {"more materials than a model may have", {{"moss.mtl", writer.mtl() + manyMaterials}},
         "the material library moss.mtl takes the model beyond " + std::to_string(ObjMeshReader::kMaxMaterials) +
             " materials",
         ""},
        {"named after as many other libraries as a model may name", otherLibraries,
         "more than " + std::to_string(ObjMeshReader::kMaxMaterialLibraries) +
             " material libraries: the rest are passed over",
         manyLibraries},
    };
    for (const Case& c : cases) {
        const auto result = read(c.before + writer.obj("moss.mtl"), c.libraries);
        ASSERT_TRUE(result.ok) << c.name << ": " << result.why;
        // Comparing the whole list also proves that there is exactly one note.
        EXPECT_EQ(result.notes, std::vector<std::string>{c.note}) << c.name;
        ASSERT_EQ(result.data.parts.size(), 1u) << c.name;
        EXPECT_EQ(result.data.parts[0].diffuseColor, Vec3(1, 1, 1)) << c.name;
        EXPECT_TRUE(result.data.parts[0].textureName.empty()) << c.name;
    }
}

TEST(ObjMeshReaderTest, DamagedAndOversizedModelsAreRefusedWithTheReason) {
    // Three positions, one normal and one texture coordinate, but no face: the cases add the line
    // that does the damage, and index 2 is already past the end for normals and texture
    // coordinates.
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\n";
    const char executable[] = {0x7f, 'E', 'L', 'F', 2,   1,   1,   0,   0,   0,  'v',
                               ' ',  '1', 0,   'f', ' ', '1', ' ', '2', ' ', '3'};
    // The length is passed explicitly because the bytes contain zeros, and a string built from the
    // pointer alone would end at the first of them.
    const std::string binary(executable, sizeof executable);
    struct Case {
        const char* name;
        std::string obj;
        const char* why;
    };
    // Two kinds of bad number are told apart. 1e999 or an exponent of 2147483647 can be read but
    // gives an infinite value, reported for the position or normal holding it. An exponent that
    // does not fit an int, such as 2147483648 or -2147483649, is out of range as a number, leading
    // zeros or not.
    const Case cases[] = {
        {"an empty file", "", "the file is empty"},
        {"positions only", triangle, "no triangles"},
        {"a line and a point", triangle + "l 1 2\np 3\n", "no triangles"},
        {"bytes that are no model", binary, "no triangles"},
        {"a position past the end", triangle + "f 1 2 4\n", "a face names no position"},
        {"a relative index before the start", triangle + "f -4 -2 -1\n", "a face names no position"},
        {"a normal past the end", triangle + "f 1//1 2//2 3//1\n", "a face names no normal"},
        {"a texture coordinate past the end", triangle + "f 1/2 2/1 3/1\n", "a face names no texture coordinate"},
        {"index zero", triangle + "f 0 1 2\n", "a face names no position"},
        {"an endless position", "v 1e999 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "a position that is not a finite number"},
        {"an endless normal", triangle + "vn 0 1e999 0\nf 1//2 2//2 3//2\n", "a normal that is not a finite number"},
        {"an exponent at an int's largest", "v 1e2147483647 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
         "a position that is not a finite number"},
        {"an exponent just beyond an int", "v 1e2147483648 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "a number out of range"},
        {"a negative one, after zeros", triangle + "vt 0.5 2E-0002147483649\nf 1/2 2/1 3/1\n",
         "a number out of range"},
        {"too many triangles", triangle + "f 1 2 3\nf 1 3 2\nf 2 1 3\n", "more than 2 triangles"},
    };
    for (const Case& c : cases) {
        // The limit of 2 triangles applies to every case, but only the last has more than one
        // face, so it cannot hide the other reasons.
        const auto result = read(c.obj, {}, 2);
        EXPECT_FALSE(result.ok) << c.name;
        // Only part of the message is compared, so the reader may add details around the reason.
        EXPECT_NE(result.why.find(c.why), std::string::npos) << c.name << ": " << result.why;
        // A refused model hands over nothing, even when some of its faces came before the fault.
        EXPECT_TRUE(result.data.parts.empty()) << c.name;
    }
}

}  // namespace
