#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/3d/MeshFileData.h"

namespace cocos2d {

// The 3D model files read so far, by path: every later sprite and collision shape of the
// same file takes what the first read made, and a file that was refused is refused again
// without being read (a scene asks for a model's meshes and for its collision mesh: a
// refused file was read and parsed for each). Used on the main thread only.
class Sprite3DCache {
public:
    static Sprite3DCache* getInstance();

    // Null when the path has not been read (or was refused).
    std::shared_ptr<const MeshFileData> getSpriteData(const std::string& path) const;
    void addSprite3DData(const std::string& path, std::shared_ptr<const MeshFileData> data);
    void addRefusedFile(const std::string& path);
    bool isRefusedFile(const std::string& path) const;
    // Forgets the file, read or refused.
    void removeSprite3DData(const std::string& path);
    // A game folder replaced under a running process, tests.
    void removeAllSprite3DData();

private:
    Sprite3DCache() = default;

    // Refused files hold null.
    std::unordered_map<std::string, std::shared_ptr<const MeshFileData>> _files;
};

}  // namespace cocos2d
