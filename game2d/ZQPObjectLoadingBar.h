#pragma once

#include <memory>

#include "engine/2d/Node.h"

class ZQModelObjectLoadingBar;

// The bar of the loading screen: a 400 by 4 outline at the node's position, filled from
// the left as far as the loader has come (the model controller's progress, 0 to 100, read
// at every draw; the loader thread writes it). Only the position is applied to the bar:
// the node's rotation and scale are not, as the bar is drawn in its parent's space.
class ZQPObjectLoadingBar : public cocos2d::Node {
public:
    static constexpr float kHalfWidth = 200.0f;
    static constexpr float kHalfHeight = 2.0f;

    static ZQPObjectLoadingBar* create(const std::shared_ptr<ZQModelObjectLoadingBar>& model);

    virtual void restart() { m_elapsed = 0.0f; }
    virtual void setAnimationId(int animationId) { m_animationId = animationId; }

    // The filled width for a progress value (0 to 100, clamped).
    static float fillWidth(int progress);

    void update(float dt) override;
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;

private:
    ZQPObjectLoadingBar() = default;
    void addRect(cocos2d::Renderer* renderer, float x1, float y1, float x2, float y2) const;

    std::shared_ptr<ZQModelObjectLoadingBar> m_model;
    float m_elapsed = 0.0f;
    int m_animationId = 0;
    cocos2d::Mat4 m_parentTransform;
};
