#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "game2d/physics/ZQBox2D.h"

// The game field's Box2D debug drawer, at 20 design units per metre, with shape and joint
// drawing switched on. Nothing in the player runs a debug-drawing pass, so it never reaches
// the screen: what the world asks it to draw is kept as primitives in design units (line
// loops, filled fans, segments and points), ready for a renderer that wants them, until
// clear().
class GLESDebugDraw : public b2Draw {
public:
    enum class Kind { kLineLoop, kTriangleFan, kSegment, kPoint };
    struct Primitive {
        Kind kind;
        cocos2d::Color4F color;
        std::vector<cocos2d::Vec2> points;
    };

    static constexpr float kRatio = 20.0f;
    static constexpr int kCircleSegments = 16;
    // A solid polygon is filled from at most this many vertices.
    static constexpr int kMaxSolidVertices = 10;

    GLESDebugDraw();

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

    const std::vector<Primitive>& primitives() const { return m_primitives; }
    void clear() { m_primitives.clear(); }

private:
    void add(Kind kind, const b2Color& color, float alpha, std::vector<cocos2d::Vec2> points);
    static std::vector<cocos2d::Vec2> scaled(const b2Vec2* vertices, int32 count);
    static std::vector<cocos2d::Vec2> circlePoints(const b2Vec2& center, float radius);

    std::vector<Primitive> m_primitives;
};
