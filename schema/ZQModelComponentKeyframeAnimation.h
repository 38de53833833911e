#pragma once

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeFloat.h"
#include "schema/ZQAttributeKeyframeAnimation.h"
#include "schema/ZQModelComponent.h"

// Plays a 3D keyframe animation on its entity: started by "Play", stopped by any signal on
// "Stop", looped or not, at a speed, blending in over "Transition Time" seconds; "End"
// fires once per playback.
class ZQModelComponentKeyframeAnimation : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentKeyframeAnimation, ZQModelComponent)

public:
    explicit ZQModelComponentKeyframeAnimation(const std::string& name);
    ZQModelComponentKeyframeAnimation(const ZQModelComponentKeyframeAnimation& source);
    static std::shared_ptr<ZQModelComponentKeyframeAnimation> create(const std::string& name = "Keyframe Animation") {
        return zqMakeModel<ZQModelComponentKeyframeAnimation>(name);
    }

    std::shared_ptr<ZQModelKeyframeAnimation> animation() const { return m_animation->value(); }
    bool isLooped() const { return m_looped->value(); }
    float speed() const { return m_speed->value(); }
    float transitionTime() const { return m_transitionTime->value(); }
    // A stored true counts only while nothing drives the port.
    bool startsPlaying() const { return m_play->value() && m_play->links().empty(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeKeyframeAnimation* m_animation = nullptr;
    ZQAttributeBool* m_looped = nullptr;
    ZQAttributeFloat* m_speed = nullptr;
    ZQAttributeFloat* m_transitionTime = nullptr;
    ZQAttributeBool* m_play = nullptr;
};
