/*
 * Chooses how a mesh model's file is read and keeps the packed ones, so that drawing and collision
 * share one parsed mesh. readPackedMesh and meshTriangleList both ask meshFileKind first; a packed
 * file then goes through the cache, the file read and the parser, in that order. Entries stay
 * until clearPackedMeshCache is called, so a file changed on disk is not noticed before that.
 */
#include "scene3d/ZQPackedMeshFile.h"

#include <string>
#include <unordered_map>

#include "common/ZQLimits.h"
#include "common/ZQLog.h"
#include "engine/3d/Bundle3D.h"
#include "engine/platform/FileUtils.h"
#include "schema/ZQModelMesh.h"

namespace zq_packed_mesh_file {

constexpr const char* kPackedExtension = "pack_mesh";

// Keyed by file path, a refused file holding null; the scene runs on the main thread only.
std::unordered_map<std::string, std::shared_ptr<const ZQPackedMesh>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const ZQPackedMesh>> meshes;
    return meshes;
}

}  // namespace zq_packed_mesh_file

using zq_packed_mesh_file::cache;
using zq_packed_mesh_file::kPackedExtension;

ZQMeshFileKind meshFileKind(const ZQModelMesh& model) {
    if (model.extension() == kPackedExtension) return ZQMeshFileKind::kPacked;
    return cocos2d::Bundle3D::isModelFile(model.filePath()) ? ZQMeshFileKind::kObj : ZQMeshFileKind::kUnread;
}

void logUnreadMeshFile(const ZQModelMesh& model) {
    zqLog("Mesh %s: only pack_mesh and obj files are read by this player", model.filePath().c_str());
}

std::shared_ptr<const ZQPackedMesh> readPackedMesh(const std::shared_ptr<ZQModelMesh>& model) {
    if (!model) return nullptr;
    const std::string path = model->filePath();
    if (meshFileKind(*model) != ZQMeshFileKind::kPacked) {
        logUnreadMeshFile(*model);
        return nullptr;
    }
    auto found = cache().find(path);
    // A stored null is returned here as well: the file was refused earlier and is neither read nor
    // logged again.
    if (found != cache().end()) return found->second;

    std::vector<uint8_t> bytes;
    if (cocos2d::FileUtils::getInstance()->readFile(path, bytes, zq::limits::kMaxMeshFileBytes) !=
        cocos2d::FileReadStatus::kRead) {
        zqLog("Mesh %s: the file cannot be read", path.c_str());
        // Nothing is stored for a file that cannot be read, so the next call tries it again.
        return nullptr;
    }
    auto mesh = std::make_shared<ZQPackedMesh>();
    std::string why;
    if (!zqReadPackedMesh(bytes.data(), bytes.size(), *mesh, why)) {
        zqLog("Mesh %s refused: %s", path.c_str(), why.c_str());
        // Named and read once: the collision mesh asks for the file after the sprite did.
        cache().emplace(path, nullptr);
        return nullptr;
    }
    cache().emplace(path, mesh);
    return mesh;
}

std::vector<cocos2d::Vec3> meshTriangleList(const std::shared_ptr<ZQModelMesh>& model) {
    if (!model) return {};
    switch (meshFileKind(*model)) {
        case ZQMeshFileKind::kObj:
            // Goes to the engine on each call; the cache here holds packed meshes only.
            return cocos2d::Bundle3D::getTrianglesList(model->filePath());
        case ZQMeshFileKind::kUnread:
            logUnreadMeshFile(*model);
            return {};
        case ZQMeshFileKind::kPacked:
            break;
    }
    const auto mesh = readPackedMesh(model);
    if (!mesh) return {};
    // The format's rule for triangle lists: position first. Such a mesh is still drawn.
    if (!mesh->positionFirst()) {
        zqLog("Mesh %s: its vertices do not start with the position, so it gives no collision triangles",
              model->filePath().c_str());
        return {};
    }
    return mesh->triangleCorners();
}

// Meshes already handed out live on through their callers' shared pointers; only later calls read
// the files again.
void clearPackedMeshCache() { cache().clear(); }
