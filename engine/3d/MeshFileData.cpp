/*
 * Flattens a model's indexed parts into one corner list, repeating a shared vertex for each
 * triangle that uses it.
 */
#include "engine/3d/MeshFileData.h"

namespace cocos2d {

std::vector<Vec3> MeshFileData::triangleCorners() const {
    std::vector<Vec3> corners;
    size_t count = 0;
    for (const MeshFilePart& part : parts) count += part.indices.size();
    corners.reserve(count);
    for (const MeshFilePart& part : parts)
        for (uint32_t index : part.indices) corners.push_back(part.position(index));
    return corners;
}

}  // namespace cocos2d
