#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes packed mesh files ("pack_mesh") for tests, fuzz seeds and the sample game: the
// description below packed as the player reads it. Every field may be set to what a damaged
// file would hold (a text where bytes belong, a missing key, a bad index).
struct ZQPackedMeshWriter {
    struct Buffer {
        std::vector<uint8_t> bytes;
        bool asText = false;  // packed as a text instead of a byte string
    };
    struct Attribute {
        int type = 0;
        int buffer = 0;
        std::string name;
        std::optional<int> vertexSize;  // absent: the key is left out
    };
    struct Bone {
        std::string id;
        std::vector<float> transform;
    };

    std::vector<Buffer> buffers;
    std::vector<Attribute> attributes;
    std::optional<std::vector<Bone>> bones;

    // A mesh of position-only vertices (three floats each) and a triangle list.
    static ZQPackedMeshWriter positions(const std::vector<float>& xyz, const std::vector<uint16_t>& indices);
    // An axis-aligned box of the given half extents around the origin, with positions,
    // normals and texture coordinates (24 vertices, 12 triangles).
    static ZQPackedMeshWriter box(float halfX, float halfY, float halfZ);

    // A skinned mesh of flat squares in the xy plane facing +z: per vertex a position, a
    // normal, a texture coordinate, four joint weights and four joint indices (into
    // `bones`). Each square's corners carry the square's weights and joints.
    struct SkinnedSquare {
        float centreX = 0, centreY = 0, half = 0.5f;
        float weights[4] = {1, 0, 0, 0};
        float joints[4] = {0, 0, 0, 0};
    };
    static ZQPackedMeshWriter skinnedSquares(const std::vector<SkinnedSquare>& squares, std::vector<Bone> bones);

    static std::vector<uint8_t> floatBytes(const std::vector<float>& values);
    static std::vector<uint8_t> indexBytes(const std::vector<uint16_t>& indices);

    std::vector<uint8_t> pack() const;
};
