#pragma once

#include <cstddef>

namespace cocos2d {

// What an OBJ model's text holds, counted in one pass over its lines before the OBJ library
// reads them: a model beyond the reader's limits is refused before anything is made for it,
// and one within them is read into lists made at their full size at once. Lines are taken as
// the library takes them: each ends at a line feed or a carriage return (or a zero byte,
// within the line), and its keyword may follow spaces and tabs.
struct ObjTextCounts {
    size_t positions = 0;
    size_t normals = 0;
    size_t texCoords = 0;
    size_t faces = 0;
    size_t corners = 0;  // of all faces
    // What the faces make once cut into triangles (a face of n corners makes n - 2).
    size_t triangles = 0;
    // At most this many parts: runs of faces after an object, group or material line.
    size_t parts = 0;
};

ObjTextCounts scanObjText(const char* text, size_t size);

// The materials ("newmtl" lines) of a material library's text, counted the same way.
size_t countObjMaterials(const char* text, size_t size);

}  // namespace cocos2d
