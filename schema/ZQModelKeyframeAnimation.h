#pragma once

#include <string>

#include "model/ZQAttributeDecl.h"
#include "model/ZQModel.h"

class ZQAttributeFloat;

// One packed 3D animation file,
// "data/animations/ZQModelKeyframeAnimation_ID<id>.pack_animation" (always under the
// literal folder "data"), with the hash of the file and its length in seconds.
class ZQBaseModelKeyframeAnimation : public ZQModel {
public:
    explicit ZQBaseModelKeyframeAnimation(const std::string& name);
    ZQBaseModelKeyframeAnimation(const ZQBaseModelKeyframeAnimation& source);

    virtual std::string filePath() const;
    float duration() const;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_duration = nullptr;
};

class ZQModelKeyframeAnimation : public ZQBaseModelKeyframeAnimation {
    ZQ_MODEL_IDENTITY(ZQModelKeyframeAnimation, ZQBaseModelKeyframeAnimation)

public:
    explicit ZQModelKeyframeAnimation(const std::string& name) : ZQBaseModelKeyframeAnimation(name) {}
    ZQModelKeyframeAnimation(const ZQModelKeyframeAnimation& source) = default;
    static std::shared_ptr<ZQModelKeyframeAnimation> create(const std::string& name = "") {
        return zqMakeModel<ZQModelKeyframeAnimation>(name);
    }
};
