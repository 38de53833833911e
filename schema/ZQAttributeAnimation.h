#pragma once

#include <memory>
#include <string>

#include "model/ZQBaseAttributeModel.h"
#include "schema/ZQModelAnimation.h"

class ZQModelSpriteContainer;

// What the animation reference adds to an owned model reference: the image sequence it
// was last built from, and the looping to give an animation it creates (taken from the
// target's "Loop" whenever the reference is read). The looping goes before the target, in
// the room the attribute base leaves at its end; a copy takes the source's.
struct ZQAnimationLooping {
    bool m_loop = true;
};

class ZQBaseAttributeAnimation : public ZQBaseAttributeOwnedModel<ZQModelAnimation, ZQAnimationLooping> {
public:
    ZQBaseAttributeAnimation(const ZQKeyName& name, ZQModel* model) : ZQBaseAttributeOwnedModel(name, model) {}
    // Owns a clone of the source's animation; copies the looping, not the container.
    ZQBaseAttributeAnimation(const ZQKeyName& name, ZQModel* model, const ZQBaseAttributeAnimation& source)
        : ZQBaseAttributeOwnedModel(name, model, source) {}

    virtual std::shared_ptr<ZQModel> spriteContainer() const { return m_spriteContainer; }
    bool loop() const { return m_loop; }

    // Rebuilds the target animation to show the container: the old frames go (a new,
    // registered animation of 3 s is made when there is none), then one registered image
    // object named after the container shows it, and the container's frames set the
    // length, one frame of 1/30 s each. Reported as a value change.
    void setSpriteContainer(const std::shared_ptr<ZQModelSpriteContainer>& container);

    void unpackConnections(ZQPackContext& context) override;

private:
    std::shared_ptr<ZQModel> m_spriteContainer;
};

// A reference to a 2D animation (a character's run, an object's idle animation).
class ZQAttributeAnimation : public ZQBaseAttributeAnimation {
    ZQ_ATTRIBUTE_IDENTITY(ZQAttributeAnimation)

public:
    ZQAttributeAnimation(const ZQKeyName& name, ZQModel* model) : ZQBaseAttributeAnimation(name, model) {}
    ZQAttributeAnimation(const ZQKeyName& name, ZQModel* model, const ZQAttributeAnimation& source)
        : ZQBaseAttributeAnimation(name, model, source) {}
};
