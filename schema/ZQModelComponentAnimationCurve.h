#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeInt.h"
#include "schema/ZQModelComponent.h"

// Plays the keyframe curves stored on "Out" and "3D" (animation id 0) for "Duration"
// frames of 1/30 s, sending their values every frame of a play; when "Output" is linked it
// hands itself to the linked inputs instead.
class ZQModelComponentAnimationCurve : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentAnimationCurve, ZQModelComponent)

public:
    explicit ZQModelComponentAnimationCurve(const std::string& name);
    ZQModelComponentAnimationCurve(const ZQModelComponentAnimationCurve& source);
    static std::shared_ptr<ZQModelComponentAnimationCurve> create(const std::string& name = "Animation Curve") {
        return zqMakeModel<ZQModelComponentAnimationCurve>(name);
    }

    // The length of a play in seconds: "Duration" frames of 1/30 s.
    float durationSeconds() const { return static_cast<float>(m_duration->value() * (1.0 / 30.0)); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeInt* m_duration = nullptr;
};
