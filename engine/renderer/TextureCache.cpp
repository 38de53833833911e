/*
 * Loads pictures into textures once and hands the same texture out on later requests. A file
 * request is resolved to its full path, looked up, and only then decoded and uploaded; generated
 * pictures go in under a caller's key. Two sets beside the map remember files that failed to
 * decode and files already logged as unreadable, and both are emptied by removeAllTextures.
 * Returned pointers are borrowed: a caller that needs one past its removal must retain it.
 */
#include "engine/renderer/TextureCache.h"

#include "common/ZQLog.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace cocos2d {

TextureCache::~TextureCache() { removeAllTextures(); }

TextureCache* TextureCache::sharedTextureCache() { return Director::getInstance()->getTextureCache(); }

Texture2D* TextureCache::addImage(const std::string& path) {
    FileReadStatus status = FileReadStatus::kMissing;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path, &status);
    if (fullPath.empty()) {
        nameUnreadable(path, status);
        return nullptr;
    }
    // The full path is the key, so different names that resolve to one file share one texture.
    auto it = _textures.find(fullPath);
    if (it != _textures.end()) return it->second;
    if (_undecodable.count(fullPath) != 0) return nullptr;
    Image image;
    // A picture no texture could hold is refused before it is decoded.
    if (!image.initWithImageFile(fullPath, Director::getInstance()->getRenderer()->getBackend()->maxTextureSide())) {
        _undecodable.insert(fullPath);
        return nullptr;
    }
    // The reference that comes with new becomes the cache's own; on failure it is released, which
    // destroys the texture.
    auto* texture = new Texture2D();
    if (!texture->initWithImageTaken(image)) {
        texture->release();
        return nullptr;
    }
    _textures.emplace(fullPath, texture);
    return texture;
}

void TextureCache::nameUnreadable(const std::string& path, FileReadStatus status) {
    // Missing is for the caller to say; a name refused by its letters was said so by the look
    // that refused it.
    if (status == FileReadStatus::kMissing || status == FileReadStatus::kOutsideGameFolder) return;
    // Once for the file, under whichever name; in the words of the name it was asked by.
    if (_namedUnreadable.insert(FileUtils::getInstance()->resolvePath(path)).second)
        zqLog("[TextureCache] picture not loaded: %s %s", path.c_str(), explainFileReadStatus(status, path).c_str());
}

// An existing key wins: the image is then not looked at, even if its pixels differ. The image is
// copied from, not emptied, and a null one gives null.
Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    _textures.emplace(key, texture);
    return texture;
}

// Only looks, never loads. The first search serves generated keys and full paths, the second
// shorter file names.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(key);
    if (fullPath.empty()) return nullptr;
    it = _textures.find(fullPath);
    return it == _textures.end() ? nullptr : it->second;
}

// Searches by pointer, since the key is not known. A texture that is not in the cache is left
// alone and not released. The return right after erase matters, as the iterator is invalid from
// then on.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            texture->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (Texture2D* texture = getTextureForKey(key)) removeTexture(texture);
}

void TextureCache::removeAllTextures() {
    for (auto& entry : _textures) entry.second->release();
    _textures.clear();
    // Forgetting the failures lets a repaired file be decoded, and a file still unreadable be
    // logged, again.
    _undecodable.clear();
    _namedUnreadable.clear();
}

}  // namespace cocos2d
