#pragma once

#include <functional>
#include <memory>

#include "engine/2d/Node.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

class ZQModelAnimation;

// STAND-IN for the 2D animation object, which the 2D game-field work brings with every
// part kind. It offers what the animation component of 3D entities calls: a node of the
// animation's image parts, played and stopped, advanced by its owner (the play time runs
// at the animation's speed and starts over after its duration, calling the finish
// callback), tinted, blended, and the merged box of its parts. Other part kinds are not
// shown; linked assets are spawned only in a 2D game field, which does not exist yet.
class ZQPAnimationObject : public cocos2d::Node {
public:
    // Autoreleased; `owner` is the node the object belongs to (unused here).
    static ZQPAnimationObject* create(const std::shared_ptr<ZQModelAnimation>& model, cocos2d::Node* owner, int flag);

    void play();
    void stop();
    void update(float dt) override;
    // Channels 0 to 1: alpha to every part, red, green and blue to image parts.
    void setColor(const cocos2d::Color4F& color);
    void setAlpha(float alpha);
    void setAdditiveBlending(bool additive);
    void spawnLinkedAssets() {}
    // The merged boxes of the parts, in the object's own space.
    cocos2d::Rect getBoundingBox() const;

    std::function<void()> onFinished;

private:
    ZQPAnimationObject() = default;

    std::shared_ptr<ZQModelAnimation> m_model;
    float m_time = 0.0f;
    bool m_playing = false;
};
