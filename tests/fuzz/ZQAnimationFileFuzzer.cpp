// Any bytes give a refused clip with a reason and no keys, or a clip read, in either format
// and for skeletons or plain nodes, without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scene3d/ZQAnimationFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (bool skeletal : {false, true}) {
        cocos2d::Animation3DData clip;
        std::string why;
        if (!zqReadAnimationFile(data, size, skeletal, 2.0f, clip, why)) {
            if (why.empty() || !clip.translationKeys.empty() || !clip.rotationKeys.empty() || !clip.scaleKeys.empty())
                __builtin_trap();
            continue;
        }
        if (clip.totalTime != 2.0f) __builtin_trap();
        cocos2d::Animation3D* animation = cocos2d::Animation3D::create(clip);
        for (const auto& [name, curves] : animation->getBoneCurves()) {
            cocos2d::Animation3D::sample(curves.translation, 0.5f);
            cocos2d::Animation3D::sample(curves.rotation, 0.5f);
        }
    }
    return 0;
}
