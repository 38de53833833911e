/*
 * Moves a set of child nodes by a shared velocity, scaled per child, and jumps each back once it
 * has left the wrap area. Adding a child, singly or as a row, stores its ratio, wrap distance and
 * own velocity in an offset object and puts the child itself in the scene. Each scroll call then
 * walks the offsets, moves the child each one points to and tests it for wrapping, one axis at a
 * time.
 */
#include "game2d/CCParallaxScrollNode.h"

#include <cmath>

#include "engine/base/Director.h"

namespace {

// Scroll velocities are given per frame of 1/32 s.
constexpr float kScrollFrames = 32.0f;

float signOf(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

}  // namespace

CCParallaxScrollOffset* CCParallaxScrollOffset::createWithChild(cocos2d::Node* child, const cocos2d::Vec2& ratio,
                                                                const cocos2d::Vec2& position,
                                                                const cocos2d::Vec2& wrapDistance,
                                                                const cocos2d::Vec2& relativeVelocity) {
    auto* offset = new CCParallaxScrollOffset();
    if (!offset->init()) {
        delete offset;
        return nullptr;
    }
    offset->autorelease();
    // Set after init(), which zeroes these fields.
    offset->m_scrollRatio = ratio;
    offset->m_wrapDistance = wrapDistance;
    offset->m_relativeVelocity = relativeVelocity;
    child->setPosition(position);
    child->setAnchorPoint(cocos2d::Vec2::ZERO);
    // A plain pointer, no reference taken: the child must stay alive for as long as its offset is
    // scrolled.
    offset->m_child = child;
    return offset;
}

bool CCParallaxScrollOffset::init() {
    if (!cocos2d::Layer::init()) return false;
    m_relativeVelocity = cocos2d::Vec2::ZERO;
    m_wrapDistance = cocos2d::Vec2::ZERO;
    setPosition(cocos2d::Vec2::ZERO);
    m_scrollRatio = cocos2d::Vec2::ZERO;
    return true;
}

CCParallaxScrollNode::~CCParallaxScrollNode() {
    for (CCParallaxScrollOffset* offset : m_offsets) offset->release();
}

bool CCParallaxScrollNode::init() {
    if (!cocos2d::Layer::init()) return false;
    m_wrapBounds = cocos2d::Director::getInstance()->getWinSize();
    m_childRotation = 0.0f;
    setAnchorPoint(cocos2d::Vec2::ZERO);
    return true;
}

void CCParallaxScrollNode::addScrollingChild(cocos2d::Node* child, int z, const cocos2d::Vec2& ratio,
                                             const cocos2d::Vec2& position, const cocos2d::Vec2& wrapDistance,
                                             const cocos2d::Vec2& relativeVelocity) {
    const cocos2d::Size size = child->getContentSize();
    // Half the scaled size turns the caller's corner position into the centre, which the 0.5
    // anchor set below needs. A child 100 wide at scale 2 placed at x 0 gets x 100.
    const cocos2d::Vec2 half(static_cast<float>(child->getScaleX() * static_cast<double>(size.width) * 0.5),
                             static_cast<float>(child->getScaleY() * static_cast<double>(size.height) * 0.5));
    CCParallaxScrollOffset* offset =
        CCParallaxScrollOffset::createWithChild(child, ratio, position + half, wrapDistance, relativeVelocity);
    if (!offset) return;
    // Only the child joins the scene, not the offset, so this reference keeps the autoreleased
    // offset alive until the destructor releases it.
    offset->retain();
    m_offsets.push_back(offset);
    child->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    // Read once, on adding: a later setChildRotation() doesn't turn children already here.
    child->setRotation(m_childRotation);
    addChild(child, z);
}

void CCParallaxScrollNode::addScrollingRow(const std::vector<cocos2d::Node*>& objects, int z, const cocos2d::Vec2& ratio,
                                           const cocos2d::Vec2& position, const cocos2d::Vec2& direction,
                                           const cocos2d::Vec2& relativeVelocity, const cocos2d::Vec2& spacing) {
    // The whole length must be known before the first child is added, as each gets it as wrap
    // distance. Two objects 100 wide, spacing 10, direction (1, 0): total.x is 220, and they start
    // at x 0 and 110.
    cocos2d::Vec2 total;
    for (cocos2d::Node* object : objects) {
        const cocos2d::Size size = object->getContentSize();
        total.x += size.width * object->getScaleX() + spacing.x * direction.x;
        total.y += size.height * object->getScaleY() + spacing.y * direction.y;
    }
    cocos2d::Vec2 p = position;
    for (cocos2d::Node* object : objects) {
        addScrollingChild(object, z, ratio, p, total, relativeVelocity);
        const cocos2d::Size size = object->getContentSize();
        p.x += (size.width * object->getScaleX() + spacing.x) * direction.x;
        p.y += (size.height * object->getScaleY() + spacing.y) * direction.y;
    }
}

void CCParallaxScrollNode::scrollWithVelocity(const cocos2d::Vec2& velocity, float dt) {
    const cocos2d::Vec2 v = velocity * kScrollFrames;
    for (CCParallaxScrollOffset* offset : m_offsets) {
        cocos2d::Node* child = offset->child();
        // With velocity 2, relative velocity 1, ratio 0.5 and dt 0.5, the step is (64 + 32) * 0.5
        // * 0.5 = 24.
        const cocos2d::Vec2 t = v + offset->relativeVelocity() * kScrollFrames;
        const cocos2d::Vec2 d(t.x * dt * offset->scrollRatio().x, t.y * dt * offset->scrollRatio().y);
        child->setPosition(child->getPosition() + d);
        const cocos2d::Size size = child->getContentSize();
        const cocos2d::Vec2 p = child->getPosition();
        // Testing the direction of travel keeps a child waiting beyond the opposite edge from
        // wrapping. Moving left at x -101, width 100, wrap distance 300, it lands at 199. There is
        // at most one jump per axis in a call.
        if ((d.x < 0.0f && p.x + size.width * child->getScaleX() < 0.0f) || (d.x > 0.0f && p.x > m_wrapBounds.width))
            child->setPosition(p.x - signOf(d.x) * std::fabs(offset->wrapDistance().x), p.y);
        // Read again so that the vertical jump keeps an x just changed by the horizontal one.
        const cocos2d::Vec2 q = child->getPosition();
        if ((d.y < 0.0f && q.y + size.height * child->getScaleY() < 0.0f) || (d.y > 0.0f && q.y > m_wrapBounds.height))
            child->setPosition(q.x, q.y - signOf(d.y) * std::fabs(offset->wrapDistance().y));
    }
}
