#include "engine/3d/Bundle3D.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/ZQLog.h"
#include "engine/3d/ObjMeshReader.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/platform/FileUtils.h"

namespace cocos2d {

namespace {

// Why a texture that a model names cannot be had, in words that follow its name; empty when
// it can. An empty path is a name that was refused: it climbs out of the game folder.
std::string whyTextureCannotBeHad(const std::string& texture) {
    if (texture.empty()) return explainFileReadStatus(FileReadStatus::kOutsideGameFolder, texture);
    const FileReadStatus status = lookAtFile(texture);
    if (status == FileReadStatus::kMissing) return "cannot be found";
    if (status != FileReadStatus::kRead) return explainFileReadStatus(status, texture);
    return {};
}

}  // namespace

bool Bundle3D::isModelFile(const std::string& path) {
    const size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return false;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "obj";
}

std::shared_ptr<const MeshFileData> Bundle3D::loadMeshData(const std::string& path) {
    Sprite3DCache* cache = Sprite3DCache::getInstance();
    if (auto data = cache->getSpriteData(path)) return data;
    // Named once, when it was refused.
    if (cache->isRefusedFile(path)) return nullptr;
    if (!isModelFile(path)) {
        zqLog("Mesh %s: only OBJ models are read by this engine", path.c_str());
        return nullptr;
    }
    FileUtils* files = FileUtils::getInstance();
    // Said here rather than by the file reader, so that the one line names the model.
    std::error_code error;
    const auto size = std::filesystem::file_size(files->resolvePath(path), error);
    if (!error && size > kMaxFileBytes) {
        zqLog("Mesh %s refused: larger than %zu bytes", path.c_str(), kMaxFileBytes);
        cache->addRefusedFile(path);
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    const FileReadStatus status = files->readFile(path, bytes, kMaxFileBytes);
    if (status != FileReadStatus::kRead) {
        zqLog("Mesh %s: the file cannot be read (%s)", path.c_str(), describeFileReadStatus(status));
        return nullptr;
    }
    const auto readLibrary = [&](const std::string& name, std::string& text) -> std::string {
        const std::string library = files->resolveResourceName(path, name);
        // An empty path is a name that was refused: it climbs out of the game folder.
        if (library.empty()) return explainFileReadStatus(FileReadStatus::kOutsideGameFolder, library);
        std::vector<uint8_t> libraryBytes;
        const FileReadStatus status = files->readFile(library, libraryBytes, ObjMeshReader::kMaxMaterialLibraryBytes);
        if (status != FileReadStatus::kRead) return explainFileReadStatus(status, library);
        text.assign(libraryBytes.begin(), libraryBytes.end());
        return {};
    };
    ObjMeshReader::Result result =
        ObjMeshReader::read(reinterpret_cast<const char*>(bytes.data()), bytes.size(), readLibrary);
    if (!result.ok) {
        zqLog("Mesh %s refused: %s", path.c_str(), result.why.c_str());
        cache->addRefusedFile(path);
        return nullptr;
    }
    for (const std::string& note : result.notes) zqLog("Mesh %s: %s", path.c_str(), note.c_str());
    // Each texture that cannot be had is named once, however many parts use it.
    std::vector<std::string> named;
    for (MeshFilePart& part : result.data.parts) {
        if (part.textureName.empty()) continue;
        const std::string library = files->resolveResourceName(path, part.materialLibrary);
        const std::string texture = library.empty() ? library : files->resolveResourceName(library, part.textureName);
        const std::string why = whyTextureCannotBeHad(texture);
        if (why.empty()) {
            part.texturePath = texture;
        } else if (std::find(named.begin(), named.end(), part.textureName) == named.end()) {
            named.push_back(part.textureName);
            zqLog("Mesh %s: the texture %s %s", path.c_str(), part.textureName.c_str(), why.c_str());
        }
    }
    auto data = std::make_shared<const MeshFileData>(std::move(result.data));
    cache->addSprite3DData(path, data);
    return data;
}

std::vector<Vec3> Bundle3D::getTrianglesList(const std::string& path) {
    const auto data = loadMeshData(path);
    return data ? data->triangleCorners() : std::vector<Vec3>();
}

}  // namespace cocos2d
