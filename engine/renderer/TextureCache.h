#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Ref.h"
#include "engine/platform/FileAccess.h"

namespace cocos2d {

class Image;
class Texture2D;

// Textures by key: files under their full path, others under the key they were added
// with (for example a generated 2x2 white texture). The cache holds one reference each.
class TextureCache : public Ref {
public:
    TextureCache() = default;
    ~TextureCache() override;

    // Old name of Director::getInstance()->getTextureCache().
    static TextureCache* sharedTextureCache();

    // Loads the file synchronously on first use; null when it is missing, cannot be read or
    // is undecodable. A file that is there but cannot be read (a link loop, a folder, one the
    // player may not read) is named once with its cause. A file that did not decode is not
    // decoded again (every object of a world may name the same picture, and a damaged one may
    // be read nearly whole before it fails) until the textures are removed.
    Texture2D* addImage(const std::string& path);
    // Makes a texture from decoded pixels under `key` (the cached one when the key exists).
    Texture2D* addImage(Image* image, const std::string& key);
    // Looks the key up as given, then as a file's full path.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

private:
    // Logs, once, why a file that fullPathForFilename could not give is unreadable: `status`
    // is what its look found.
    void nameUnreadable(const std::string& path, FileReadStatus status);

    std::unordered_map<std::string, Texture2D*> _textures;
    std::unordered_set<std::string> _undecodable;      // full paths
    std::unordered_set<std::string> _namedUnreadable;  // full paths
};

}  // namespace cocos2d
