#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/AABB.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

// One drawable part of a 3D model file (an object or group of an OBJ file, under one
// material): indexed triangles over interleaved vertices of kFloatsPerVertex floats each
// (position, normal, texture coordinate), the material's diffuse colour and its diffuse
// texture.
struct MeshFilePart {
    static constexpr int kFloatsPerVertex = 8;
    static constexpr int kNormalOffset = 3;
    static constexpr int kTexCoordOffset = 6;

    std::string name;
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    Vec3 diffuseColor{1.0f, 1.0f, 1.0f};
    // The texture as the material library names it (empty for none), and that library as
    // the model file names it: texture names are relative to it.
    std::string textureName;
    std::string materialLibrary;
    // Where the texture is, once the file's reader has found it; empty when there is none.
    std::string texturePath;
    AABB box;

    size_t vertexCount() const { return vertices.size() / kFloatsPerVertex; }
    Vec3 position(uint32_t vertex) const {
        const float* p = &vertices[static_cast<size_t>(vertex) * kFloatsPerVertex];
        return {p[0], p[1], p[2]};
    }
};

// A whole model file: its parts in the file's order, and the box around all of them.
struct MeshFileData {
    std::vector<MeshFilePart> parts;
    AABB box;

    // Every triangle's corners, three per triangle, part after part: for collision meshes.
    std::vector<Vec3> triangleCorners() const;
};

}  // namespace cocos2d
