/*
 * Turns a keyframe-animation model into an engine clip. The clip cache is asked first; on a miss
 * the model's file is read up to a size limit, parsed into clip data and handed to the base init.
 */
#include "scene3d/ZQAnimation3D.h"

#include <utility>
#include <vector>

#include "common/ZQLimits.h"
#include "common/ZQLog.h"
#include "engine/platform/FileUtils.h"
#include "scene3d/ZQAnimationFile.h"
#include "schema/ZQModelKeyframeAnimation.h"

// The name keeps apart models that share a file, as in "a.bin#walk" and "a.bin#run".
std::string ZQAnimation3D::cacheKey(const ZQModelKeyframeAnimation& model) {
    // Looked up and registered under the same key: the path as the model gives it.
    return model.filePath() + "#" + model.name();
}

ZQAnimation3D* ZQAnimation3D::create(const std::shared_ptr<ZQModelKeyframeAnimation>& model, bool skeletal) {
    if (!model) return nullptr;
    auto* cached = cocos2d::Animation3DCache::getInstance()->getAnimation(cacheKey(*model));
    // A cached clip of another class counts as a miss, like no clip at all: the cast gives null
    // for both.
    if (auto* animation = dynamic_cast<ZQAnimation3D*>(cached)) return animation;
    auto* animation = new ZQAnimation3D();
    if (!animation->initWithModel(model, skeletal)) {
        delete animation;
        return nullptr;
    }
    animation->autorelease();
    return animation;
}

bool ZQAnimation3D::initWithModel(const std::shared_ptr<ZQModelKeyframeAnimation>& model, bool skeletal) {
    if (!model) return false;
    const std::string path = model->filePath();
    std::vector<uint8_t> bytes;
    if (cocos2d::FileUtils::getInstance()->readFile(path, bytes, zq::limits::kMaxAnimationFileBytes) !=
        cocos2d::FileReadStatus::kRead) {
        zqLog("Animation %s: the file cannot be read", path.c_str());
        return false;
    }
    cocos2d::Animation3DData data;
    std::string why;
    if (!zqReadAnimationFile(bytes.data(), bytes.size(), skeletal, model->duration(), data, why)) {
        zqLog("Animation %s refused: %s", path.c_str(), why.c_str());
        return false;
    }
    if (!init(std::move(data))) return false;
    // Registered last, so a clip that failed to read or parse is not cached and the next create
    // tries its file again.
    cocos2d::Animation3DCache::getInstance()->addAnimation(cacheKey(*model), this);
    return true;
}
