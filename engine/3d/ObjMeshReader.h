#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "common/ZQLimits.h"
#include "common/ZQWorkCount.h"
#include "engine/3d/MeshFileData.h"

namespace cocos2d {

// Reads a Wavefront OBJ model from its text, with the material libraries ("mtllib") it
// names, through tinyobjloader. Each object or group becomes one part per material it uses,
// in the file's order; polygons are cut into triangles (a quad along its shorter diagonal,
// larger ones as a fan). A corner without a normal takes its triangle's, one without a
// texture coordinate (0, 0). Vertex weights ("vw"), tags, lines, points and smoothing groups
// are passed over.
//
// The file comes from outside the program, so its lines are counted before the library
// reads them, and every index is checked against the lists it names and every number for
// being finite before anything is built; a file that breaks either, has no triangle, an
// exponent that the library's int cannot hold, more than `maxTriangles` triangles or faces,
// or more than kMaxParts parts is refused as a whole. A material library with such an
// exponent, one that would take the model beyond kMaxMaterials, and those named after the
// first kMaxMaterialLibraries are passed over.
class ObjMeshReader {
public:
    static constexpr size_t kMaxTriangles = zq::limits::kMaxMeshTriangles;
    // Each part is one more mesh to draw, every frame.
    static constexpr size_t kMaxParts = 4096;
    static constexpr size_t kMaxMaterials = 4096;
    static constexpr size_t kMaxMaterialLibraries = 16;
    // A material takes a few lines: a library of the most materials fits in a few hundred
    // kilobytes. A larger one cannot be read.
    static constexpr size_t kMaxMaterialLibraryBytes = size_t{1} << 20;

    // Puts the text of a material library that the model names in `text`. Returns nothing
    // when it was read, else why it cannot be had, in words that follow the library's name
    // ("is missing").
    using MaterialLibraryReader = std::function<std::string(const std::string& name, std::string& text)>;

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

    // The models handed to the library to parse, over the whole process: a text refused by
    // its counted lines never is.
    static const ZQWorkCount& libraryParses();
};

}  // namespace cocos2d
