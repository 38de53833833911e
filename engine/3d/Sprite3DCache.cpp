/*
 * One map holds both outcomes of a read: shared model data, or null for a refusal. getSpriteData()
 * returns null for a refused path and for an unread one alike, so isRefusedFile() is what tells
 * them apart.
 */
#include "engine/3d/Sprite3DCache.h"

#include <utility>

namespace cocos2d {

Sprite3DCache* Sprite3DCache::getInstance() {
    static Sprite3DCache cache;
    return &cache;
}

std::shared_ptr<const MeshFileData> Sprite3DCache::getSpriteData(const std::string& path) const {
    const auto found = _files.find(path);
    return found == _files.end() ? nullptr : found->second;
}

void Sprite3DCache::addSprite3DData(const std::string& path, std::shared_ptr<const MeshFileData> data) {
    _files[path] = std::move(data);
}

void Sprite3DCache::addRefusedFile(const std::string& path) { _files[path] = nullptr; }

bool Sprite3DCache::isRefusedFile(const std::string& path) const {
    const auto found = _files.find(path);
    return found != _files.end() && !found->second;
}

void Sprite3DCache::removeSprite3DData(const std::string& path) { _files.erase(path); }

// Drops only the cache's references: data still held elsewhere stays alive.
void Sprite3DCache::removeAllSprite3DData() { _files.clear(); }

}  // namespace cocos2d
