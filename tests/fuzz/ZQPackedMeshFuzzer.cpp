// Any bytes give a refused mesh with a reason or a mesh that is safe to index: whole
// vertices, whole triangles, every index naming a vertex, a position of three floats
// where the layout puts it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scene3d/ZQPackedMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZQPackedMesh mesh;
    std::string why;
    if (!zqReadPackedMesh(data, size, mesh, why)) {
        if (why.empty() || !mesh.vertices.empty() || !mesh.indices.empty()) __builtin_trap();
        return 0;
    }
    if (mesh.stride < 3 || mesh.vertices.size() % static_cast<std::size_t>(mesh.stride) != 0) __builtin_trap();
    int offset = 0;
    bool position = false;
    for (const ZQPackedMeshAttribute& attribute : mesh.attributes) {
        if (attribute.vertexAttrib == 0 && !position) {
            position = attribute.size >= 3 && offset == mesh.positionOffset;
            if (!position) __builtin_trap();
        }
        offset += attribute.size;
    }
    if (!position || offset != mesh.stride) __builtin_trap();
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) __builtin_trap();
    for (std::uint16_t index : mesh.indices)
        if (index >= mesh.vertexCount()) __builtin_trap();
    if (mesh.triangleCorners().size() != mesh.indices.size()) __builtin_trap();
    if (mesh.boneNames.size() != mesh.inverseBindPoses.size()) __builtin_trap();
    return 0;
}
