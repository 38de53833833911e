#pragma once

#include <string>
#include <unordered_map>

namespace cocos2d {

class SpriteFrame;

// Sprite frames by name, loaded from atlas property lists (.plist). An atlas names its
// image in its metadata ("textureFileName", relative to the .plist); without it the image
// is the .plist path with ".png". Frames of formats 1 and 2 ("frame", "offset",
// "rotated", "sourceSize") and 3 ("textureRect", "spriteOffset", "textureRotated",
// "spriteSourceSize") are read.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Adds every frame of the atlas (a frame already named stays). Logs and adds nothing
    // when the file or its image cannot be read.
    void addSpriteFramesWithFile(const std::string& plistPath);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();

    std::unordered_map<std::string, SpriteFrame*> _frames;
};

}  // namespace cocos2d
