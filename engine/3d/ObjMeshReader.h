#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/3d/MeshFileData.h"

namespace cocos2d {

// Reads a Wavefront OBJ model from its text, with the material libraries ("mtllib") it
// names, through tinyobjloader. Each object or group becomes one part per material it uses,
// in the file's order; polygons are cut into triangles (a quad along its shorter diagonal,
// larger ones as a fan). A corner without a normal takes its triangle's, one without a
// texture coordinate (0, 0). Vertex weights ("vw") are passed over.
//
// The file comes from outside the program, so every index is checked against the lists it
// names and every number for being finite before anything is built; a file that breaks
// either, has no triangle, a face of more than 255 corners (the library counts them in a
// byte), an exponent that the library's int cannot hold, or more than `maxTriangles`
// triangles is refused as a whole (a material library with such an exponent is passed over).
class ObjMeshReader {
public:
    static constexpr size_t kMaxTriangles = size_t{1} << 21;

    // The text of a material library that the model names; false when there is none to read.
    using MaterialLibraryReader = std::function<bool(const std::string& name, std::string& text)>;

    struct Result {
        bool ok = false;
        MeshFileData data;
        // Why the file was refused, when it was.
        std::string why;
        // What was passed over without refusing the file: a material library or a
        // material that is missing (its parts stay white and untextured).
        std::vector<std::string> notes;
    };

    static Result read(const char* text, size_t size, const MaterialLibraryReader& libraries,
                       size_t maxTriangles = kMaxTriangles);
};

}  // namespace cocos2d
