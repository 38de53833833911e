#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/ZQLimits.h"
#include "engine/3d/MeshFileData.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

// The 3D model files the engine reads: Wavefront OBJ (".obj", any letter case) with the
// material libraries it names and their diffuse textures, found beside the file that names
// them and never outside the game folder.
class Bundle3D {
public:
    // Larger files are refused unread.
    static constexpr size_t kMaxFileBytes = zq::limits::kMaxMeshFileBytes;

    static bool isModelFile(const std::string& path);

    // The model in a file, read once and then taken from the 3D sprite cache. Null, with
    // one log line naming the file, when it is missing, of another kind, too large or
    // damaged; a file refused for its size or its contents is not read again. A material
    // library or texture that cannot be had is passed over with a log line of its own that
    // says why (missing, no regular file, or its name leads outside the game folder): its
    // parts stay white or untextured.
    static std::shared_ptr<const MeshFileData> loadMeshData(const std::string& path);

    // The triangle corners of the model in a file, three per triangle, for collision
    // meshes; empty when it cannot be read.
    static std::vector<Vec3> getTrianglesList(const std::string& path);
};

}  // namespace cocos2d
