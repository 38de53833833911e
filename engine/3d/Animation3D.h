#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

// The keys of a clip by bone name. A key time is a fraction of the clip: 0 its start, 1 its
// end, whatever its total time in seconds.
struct Animation3DData {
    struct Vec3Key {
        float time;
        Vec3 key;
    };
    struct QuatKey {
        float time;
        Quaternion key;
    };
    std::map<std::string, std::vector<Vec3Key>> translationKeys;
    std::map<std::string, std::vector<QuatKey>> rotationKeys;
    std::map<std::string, std::vector<Vec3Key>> scaleKeys;
    float totalTime = 0.0f;

    void reset() { *this = Animation3DData(); }
};

// A clip: for every animated bone, up to three curves (translation, rotation, scale)
// sampled at a fraction of the clip. Keys are taken in the order given; before the first
// key a curve holds the first value, after the last key the last value.
class Animation3D : public Ref {
public:
    struct Curves {
        std::vector<Animation3DData::Vec3Key> translation;
        std::vector<Animation3DData::QuatKey> rotation;
        std::vector<Animation3DData::Vec3Key> scale;
    };

    static Animation3D* create(const Animation3DData& data);
    // Takes the keys over: a clip read only to be played (a file's, of up to a million
    // keys) is not copied.
    bool init(Animation3DData data);

    float getDuration() const { return _duration; }
    const std::unordered_map<std::string, Curves>& getBoneCurves() const { return _curves; }
    const Curves* getBoneCurves(const std::string& bone) const;

    static Vec3 sample(const std::vector<Animation3DData::Vec3Key>& keys, float t);
    static Quaternion sample(const std::vector<Animation3DData::QuatKey>& keys, float t);

protected:
    Animation3D() = default;

private:
    float _duration = 0.0f;
    std::unordered_map<std::string, Curves> _curves;
};

// Clips by key, retained until removed: a clip read from a file is parsed once.
class Animation3DCache {
public:
    static Animation3DCache* getInstance();
    Animation3D* getAnimation(const std::string& key) const;
    // A second clip under a key already taken replaces the first.
    void addAnimation(const std::string& key, Animation3D* animation);
    void removeAllAnimations();
    size_t size() const { return _animations.size(); }

private:
    std::unordered_map<std::string, Animation3D*> _animations;
};

}  // namespace cocos2d
