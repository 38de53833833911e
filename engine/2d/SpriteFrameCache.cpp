/*
 * Loads atlas property lists into a name-to-frame map and hands the frames out by name.
 * addSpriteFramesWithFile reads and parses the file, finds the image path, loads the texture, and
 * only then builds frames, so a failure at any of those steps leaves the map unchanged. Number
 * texts are parsed leniently: missing or short ones become zero values. The map holds one
 * reference on each frame, given back by removeSpriteFrames(), which the destructor also calls.
 */
#include "engine/2d/SpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include "common/ZQLog.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/renderer/TextureCache.h"

namespace cocos2d {

namespace {

// Created on first use; after destroyInstance() the next getInstance() starts with an empty cache.
SpriteFrameCache* s_instance = nullptr;

// The numbers of a text such as "{{1,2},{3,4}}" or "{5,6}", in order.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float value = std::strtof(p, &end);
            // A lone sign or dot is not a number and strtof does not move, so the step forward is
            // what keeps the loop from running forever.
            if (end == p) {
                ++p;
                continue;
            }
            numbers.push_back(value);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

Rect rectFrom(const PlistValue* value) {
    std::vector<float> n = value ? numbersIn(value->text()) : std::vector<float>();
    // Fewer than four numbers give a zero rectangle, never a partly filled one.
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect::ZERO;
}

Vec2 pointFrom(const PlistValue* value) {
    std::vector<float> n = value ? numbersIn(value->text()) : std::vector<float>();
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2::ZERO;
}

// The atlas's image: the name in its metadata, resolved inside the game folder (empty when
// it would lie outside), else the .plist path with ".png".
std::string texturePathFor(const std::string& plistPath, const PlistValue& root) {
    if (const PlistValue* metadata = root.get("metadata")) {
        // The first non-empty name decides. If it resolves to an empty path, that is returned as
        // it is, and the .png fallback is not tried.
        for (const char* key : {"realTextureFileName", "textureFileName"}) {
            const PlistValue* name = metadata->get(key);
            if (name && !name->text().empty())
                return FileUtils::getInstance()->resolveResourceName(plistPath, name->text());
        }
    }
    size_t dot = plistPath.find_last_of('.');
    size_t slash = plistPath.find_last_of('/');
    // A dot counts as an extension only after the last slash: "ui/a.plist" gives "ui/a.png", while
    // "v1.2/a" keeps its folder name and gives "v1.2/a.png".
    std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                           ? plistPath.substr(0, dot) : plistPath;
    return stem + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_instance) s_instance = new SpriteFrameCache();
    return s_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    std::vector<uint8_t> bytes;
    const FileReadStatus status = FileUtils::getInstance()->readFile(plistPath, bytes);
    if (status != FileReadStatus::kRead) {
        zqLog("[SpriteFrameCache] cannot read the atlas (%s): %s", describeFileReadStatus(status), plistPath.c_str());
        return;
    }
    PlistValue root = PlistValue::parse(std::string(bytes.begin(), bytes.end()));
    const PlistValue* frames = root.get("frames");
    if (!frames || !frames->isDict()) {
        zqLog("[SpriteFrameCache] not an atlas property list: %s", plistPath.c_str());
        return;
    }
    std::string texturePath = texturePathFor(plistPath, root);
    if (texturePath.empty()) {
        zqLog("[SpriteFrameCache] the atlas names an image outside the game folder: %s", plistPath.c_str());
        return;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(texturePath);
    if (!texture) {
        zqLog("[SpriteFrameCache] cannot load the atlas image: %s", texturePath.c_str());
        return;
    }
    // Any format other than 3, including a missing one, is read with the older key names.
    int format = 0;
    if (const PlistValue* metadata = root.get("metadata"))
        if (const PlistValue* f = metadata->get("format")) format = f->asInt();

    for (const auto& entry : frames->dict()) {
        // Skips names already taken before building a frame that addSpriteFrame would turn away.
        if (_frames.count(entry.first)) continue;
        const PlistValue& f = entry.second;
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        if (format == 3) {
            rect = rectFrom(f.get("textureRect"));
            offset = pointFrom(f.get("spriteOffset"));
            Vec2 size = pointFrom(f.get("spriteSourceSize"));
            original = Size(size.x, size.y);
            if (const PlistValue* r = f.get("textureRotated")) rotated = r->asBool();
        } else {
            rect = rectFrom(f.get("frame"));
            offset = pointFrom(f.get("offset"));
            Vec2 size = pointFrom(f.get("sourceSize"));
            original = Size(size.x, size.y);
            if (const PlistValue* r = f.get("rotated")) rotated = r->asBool();
        }
        // Without a usable source size the picture counts as untrimmed. Sprite takes its content
        // size from this value, so zero would give an empty node.
        if (original.width <= 0.0f || original.height <= 0.0f) original = rect.size;
        addSpriteFrame(SpriteFrame::createWithTexture(texture, rect, rotated, offset, original), entry.first);
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || _frames.count(name)) return;
    // Frames from the factory are autoreleased; this reference keeps them for as long as the map
    // does.
    frame->retain();
    _frames.emplace(name, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    // The pointer is lent without an extra reference, so a caller that keeps it past
    // removeSpriteFrames() must retain it.
    return it == _frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrames() {
    // Drops only the cache's references; sprites showing a frame hold their own.
    for (auto& entry : _frames) entry.second->release();
    _frames.clear();
}

}  // namespace cocos2d
