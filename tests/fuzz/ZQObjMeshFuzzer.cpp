// Any text gives a refused model with a reason or parts that are safe to draw and collide
// with: whole vertices of finite numbers, whole triangles, every index naming a vertex of
// its part, every used position inside the part's box. The input is the model; after a
// line "#mtl" comes the text every material library it names reads as.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/3d/ObjMeshReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("\n#mtl\n");
    const std::string obj = input.substr(0, split);
    const std::string library = split == std::string::npos ? std::string() : input.substr(split + 6);
    const auto result =
        cocos2d::ObjMeshReader::read(obj.data(), obj.size(), [&](const std::string&, std::string& text) {
            text = library;
            return split != std::string::npos ? std::string() : std::string("is missing");
        });
    if (!result.ok) {
        if (result.why.empty() || !result.data.parts.empty()) __builtin_trap();
        return 0;
    }
    if (result.data.parts.empty()) __builtin_trap();
    std::size_t corners = 0;
    for (const cocos2d::MeshFilePart& part : result.data.parts) {
        if (part.vertices.empty() || part.vertices.size() % cocos2d::MeshFilePart::kFloatsPerVertex != 0)
            __builtin_trap();
        if (part.indices.empty() || part.indices.size() % 3 != 0) __builtin_trap();
        for (float value : part.vertices)
            if (!std::isfinite(value)) __builtin_trap();
        for (std::uint32_t index : part.indices) {
            if (index >= part.vertexCount()) __builtin_trap();
            if (!part.box.containPoint(part.position(index))) __builtin_trap();
        }
        for (float channel : {part.diffuseColor.x, part.diffuseColor.y, part.diffuseColor.z})
            if (!(channel >= 0.0f && channel <= 1.0f)) __builtin_trap();
        corners += part.indices.size();
    }
    if (corners / 3 > cocos2d::ObjMeshReader::kMaxTriangles) __builtin_trap();
    if (result.data.triangleCorners().size() != corners) __builtin_trap();
    return 0;
}
