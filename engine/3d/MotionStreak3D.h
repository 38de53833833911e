#pragma once

#include <cstddef>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/renderer/Types.h"

namespace cocos2d {

class Texture2D;

// A ribbon left behind a moving point in 3D. The point is the streak's position: setting
// it moves the head, not the node, so the ribbon lies in the parent's space while the node
// itself stays at the parent's origin. Every update the head leaves a new point once it is
// at least the minimum segment away from the newest one; a point lives `fade` seconds,
// its alpha falling from full to nothing over that time (an opaque streak keeps full alpha
// until the point goes). The ribbon is `stroke` wide across the sweep axis each point took
// when it was left, and is drawn as 3D quads with the streak's colour, texture and blend.
class MotionStreak3D : public Node {
public:
    struct Point {
        Vec3 position;
        Vec3 axis;
        float age = 0.0f;
    };

    // Null without a texture or with a fade that is not positive.
    static MotionStreak3D* create(float fade, float minSeg, float stroke, const Color3B& color, Texture2D* texture);
    ~MotionStreak3D() override;

    void setPosition(const Vec2& position) override;
    void setPosition3D(const Vec3& position) override;
    Vec3 getPosition3D() const override { return _head; }

    // The direction, in the parent's space, the ribbon spreads across at the points left
    // from now on; its length scales the width.
    void setSweepAxis(const Vec3& axis) { _sweepAxis = axis; }
    const Vec3& getSweepAxis() const { return _sweepAxis; }
    void setOpaque(bool opaque) { _opaque = opaque; }
    bool isOpaque() const { return _opaque; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    Texture2D* getTexture() const { return _texture; }
    float getStroke() const { return _stroke; }
    // Forgets every point: the ribbon starts again at the next update.
    void reset() { _points.clear(); }

    // Ages the points, drops those older than the fade, then leaves a point at the head
    // when it has moved far enough.
    void update(float delta) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // Oldest first.
    const std::vector<Point>& getPoints() const { return _points; }
    // The most points a streak keeps: enough for one point per frame at 60 frames a second
    // over the fade, and never more than kMaxPointsLimit.
    size_t getMaxPoints() const { return _maxPoints; }
    static constexpr size_t kMaxPointsLimit = 1024;
    // One quad per pair of neighbouring points, oldest first, through `transform`.
    std::vector<V3F_C4B_T2F_Quad> buildQuads(const Mat4& transform) const;

protected:
    MotionStreak3D() = default;

private:
    Color4B vertexColor(const Point& point) const;

    float _fade = 1.0f;
    float _minSeg = 0.0f;
    float _stroke = 1.0f;
    Texture2D* _texture = nullptr;  // retained
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool _opaque = true;
    Vec3 _head;
    Vec3 _sweepAxis{1.0f, 0.0f, 0.0f};
    size_t _maxPoints = 2;
    std::vector<Point> _points;
};

}  // namespace cocos2d
