#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/3d/ObjMeshReader.h"
#include "engine/3d/ObjTextScan.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

// One corner of a face: zero-based numbers into the model's lists, -1 for a normal or
// texture coordinate that the corner does not name. Numbers are as the file gives them:
// one may lie beyond its list, for the reader to refuse.
struct ObjCorner {
    int position;
    int normal;
    int texCoord;
};

struct ObjFace {
    size_t firstCorner;
    uint32_t corners;
    int material;  // into the materials, -1 for none
};

// The faces between two object or group lines, under the name of the first.
struct ObjShape {
    std::string name;
    size_t firstFace;
    size_t endFace;
};

struct ObjMaterial {
    Vec3 diffuse;  // as the library gives it, not checked
    std::string texture;
    // The material library that holds it, as the model names it.
    std::string library;
};

// An OBJ model as the OBJ library reads it, in flat lists: each face one entry over a run
// of corners (the library's own model keeps a list per face, which costs ten times the
// text).
struct ObjParsedModel {
    std::vector<float> positions;  // x, y, z
    std::vector<float> normals;    // x, y, z
    std::vector<float> texCoords;  // u, v
    std::vector<ObjCorner> corners;
    std::vector<ObjFace> faces;
    std::vector<ObjShape> shapes;
    std::vector<ObjMaterial> materials;
};

// Reads `text` through the library, with room made at once for what `counts` found in it.
// Material libraries are read through `libraries` within the reader's limits; what cannot
// be used of them goes to `notes`. False, with `why`, when the text holds a number whose
// exponent the library's int cannot hold.
bool parseObjModel(const char* text, size_t size, const ObjTextCounts& counts,
                   const ObjMeshReader::MaterialLibraryReader& libraries, ObjParsedModel& model,
                   std::vector<std::string>& notes, std::string& why);

}  // namespace cocos2d
