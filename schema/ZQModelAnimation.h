#pragma once

#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQChildTrackingModel.h"

class ZQAttributeBool;
class ZQAttributeFloat;

// A 2D animation: a timeline whose frames are its placed-object children (of any object
// class), animated per animation. The game field advances its time by "Speed" times the
// frame time and starts over after "Duration" (seconds of animation time).
class ZQBaseModelAnimation : public ZQChildTrackingModel<ZQModel> {
public:
    explicit ZQBaseModelAnimation(const std::string& name);
    // The copy starts without frames: its own children fill the list.
    ZQBaseModelAnimation(const ZQBaseModelAnimation& source);

    float speed() const;
    float duration() const;
    bool isLoop() const;
    bool isAdditiveBlending() const;
    // Clamped to the attribute's limits; the attribute reports only a change.
    void setDuration(float duration);
    void setLoop(bool loop);

    // The frame object at index in the order of addition, or empty past the end.
    std::shared_ptr<ZQModel> frame(unsigned index) const;
    const std::vector<std::shared_ptr<ZQModel>>& frames() const { return trackedChildren(); }
    // Removes every frame object from the children, each removal reported; children that
    // are not frames stay.
    void removeAllFrames();

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_speed = nullptr;
    ZQAttributeFloat* m_duration = nullptr;
    ZQAttributeBool* m_loop = nullptr;
    ZQAttributeBool* m_additiveBlending = nullptr;
};

class ZQModelAnimation : public ZQBaseModelAnimation {
    ZQ_MODEL_IDENTITY(ZQModelAnimation, ZQBaseModelAnimation)

public:
    explicit ZQModelAnimation(const std::string& name) : ZQBaseModelAnimation(name) {}
    ZQModelAnimation(const ZQModelAnimation& source) = default;
    static std::shared_ptr<ZQModelAnimation> create(const std::string& name = "") {
        return zqMakeModel<ZQModelAnimation>(name);
    }
};
