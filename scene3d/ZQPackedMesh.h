#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/AABB.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec3.h"

// The player's own mesh format, "pack_mesh": one packed map with "buffers" (raw bytes),
// "attributes" (the vertex layout and which buffer holds the vertices and which the
// triangle indices) and optional "bones" (the skin's joints and inverse bind poses).
//
// The file comes from outside the program, so everything the drawing and the physics
// later index with is checked here, once: the vertex layout holds a position of at least
// three floats (anywhere in the vertex), the vertex bytes are whole vertices, the index
// bytes whole triangles, and every index names an existing vertex. A file that breaks any
// of these, or holds more triangles than common/ZQLimits.h allows a model, is refused.

// One vertex attribute, in interleaving order: `size` floats per vertex, and the engine's
// vertex attribute number (0 position, 2 texture coordinate, 6 normal, 7 blend weights,
// 8 blend indices).
struct ZQPackedMeshAttribute {
    int size = 0;
    int vertexAttrib = 0;
};

struct ZQPackedMesh {
    // Interleaved vertices, `stride` floats each, the position `positionOffset` floats into
    // each vertex.
    std::vector<float> vertices;
    std::vector<ZQPackedMeshAttribute> attributes;
    int stride = 0;
    int positionOffset = 0;
    // A triangle list; every index is below vertexCount().
    std::vector<uint16_t> indices;
    // The skin: joint names in bone-index order and their inverse bind poses.
    std::vector<std::string> boneNames;
    std::vector<cocos2d::Mat4> inverseBindPoses;
    // The box around the vertices the triangles use.
    cocos2d::AABB boundingBox;

    size_t vertexCount() const { return stride > 0 ? vertices.size() / static_cast<size_t>(stride) : 0; }
    cocos2d::Vec3 position(size_t vertex) const;
    // The triangle corners, three per triangle, for collision meshes.
    std::vector<cocos2d::Vec3> triangleCorners() const;
    // Collision triangle lists are taken only from meshes whose vertices start with the
    // position; others are drawn, but give no collision triangles.
    bool positionFirst() const { return positionOffset == 0; }
};

// The sub-mesh id every packed mesh's one part carries.
inline constexpr const char* kPackedSubMeshId = "1";

// Reads a packed mesh from its bytes. False, with `why` saying what was wrong, for
// anything that is not a sound mesh; `mesh` is then left empty.
bool zqReadPackedMesh(const uint8_t* data, size_t size, ZQPackedMesh& mesh, std::string& why);
