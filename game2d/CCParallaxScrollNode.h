#pragma once

#include <vector>

#include "engine/2d/Layer.h"

// One scrolled child of a parallax scroll node: its own velocity (added to the node's),
// its share of the velocity per axis, and how far it jumps when it wraps.
class CCParallaxScrollOffset : public cocos2d::Layer {
public:
    static CCParallaxScrollOffset* createWithChild(cocos2d::Node* child, const cocos2d::Vec2& ratio,
                                                   const cocos2d::Vec2& position, const cocos2d::Vec2& wrapDistance,
                                                   const cocos2d::Vec2& relativeVelocity);
    bool init() override;

    virtual const cocos2d::Vec2& wrapDistance() const { return m_wrapDistance; }
    virtual void setWrapDistance(const cocos2d::Vec2& distance) { m_wrapDistance = distance; }
    virtual const cocos2d::Vec2& relativeVelocity() const { return m_relativeVelocity; }
    virtual void setRelativeVelocity(const cocos2d::Vec2& velocity) { m_relativeVelocity = velocity; }
    virtual const cocos2d::Vec2& scrollRatio() const { return m_scrollRatio; }
    virtual void setScrollRatio(const cocos2d::Vec2& ratio) { m_scrollRatio = ratio; }
    virtual cocos2d::Node* child() const { return m_child; }
    virtual void setChild(cocos2d::Node* child) { m_child = child; }

private:
    cocos2d::Vec2 m_wrapDistance;
    cocos2d::Vec2 m_relativeVelocity;
    cocos2d::Vec2 m_scrollRatio;
    cocos2d::Node* m_child = nullptr;  // a child of the scroll node, which holds it
};

// A layer that moves its children by a velocity, each by its own share, and wraps them
// around: a child moving left that has passed the left edge jumps right by its row's
// length (and likewise to the right past the wrap bounds, up and down).
class CCParallaxScrollNode : public cocos2d::Layer {
public:
    CREATE_FUNC(CCParallaxScrollNode)
    ~CCParallaxScrollNode() override;
    bool init() override;

    void addScrollingChild(cocos2d::Node* child, int z, const cocos2d::Vec2& ratio, const cocos2d::Vec2& position,
                           const cocos2d::Vec2& wrapDistance, const cocos2d::Vec2& relativeVelocity);
    // Lays the objects one after another along `direction`, `spacing` apart, and makes
    // their total length the distance each jumps when it wraps.
    void addScrollingRow(const std::vector<cocos2d::Node*>& objects, int z, const cocos2d::Vec2& ratio,
                         const cocos2d::Vec2& position, const cocos2d::Vec2& direction,
                         const cocos2d::Vec2& relativeVelocity, const cocos2d::Vec2& spacing);
    // Velocities in units of 32 design units a second.
    void scrollWithVelocity(const cocos2d::Vec2& velocity, float dt);

    const cocos2d::Size& wrapBounds() const { return m_wrapBounds; }
    void setWrapBounds(const cocos2d::Size& bounds) { m_wrapBounds = bounds; }
    float childRotation() const { return m_childRotation; }
    void setChildRotation(float degrees) { m_childRotation = degrees; }
    const std::vector<CCParallaxScrollOffset*>& offsets() const { return m_offsets; }

private:
    cocos2d::Size m_wrapBounds;
    std::vector<CCParallaxScrollOffset*> m_offsets;  // retained
    float m_childRotation = 0.0f;
};
