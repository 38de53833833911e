/*
 * Turns Box2D's drawing callbacks into a growing list of primitives. The callbacks scale metres to
 * design units through scaled or circlePoints, and add appends the points with their colour. Solid
 * shapes give a half-bright, half-transparent fan and then a full outline, so drawing in list
 * order keeps the outline on top. Passes pile up unless clear is called between them.
 */
#include "game2d/physics/GLESDebugDraw.h"

#include <algorithm>
#include <cmath>

namespace {
// Must stay a full turn divided by kCircleSegments, or circles no longer close evenly.
constexpr float kAngleStep = 0.3926991f;  // 2 pi / 16
// In metres: an axis comes out 0.4 x 20 = 8 design units long.
constexpr float kAxisLength = 0.4f;
}  // namespace

GLESDebugDraw::GLESDebugDraw() { SetFlags(e_shapeBit | e_jointBit); }

void GLESDebugDraw::add(Kind kind, const b2Color& color, float alpha, std::vector<cocos2d::Vec2> points) {
    m_primitives.push_back(Primitive{kind, cocos2d::Color4F(color.r, color.g, color.b, alpha), std::move(points)});
}

std::vector<cocos2d::Vec2> GLESDebugDraw::scaled(const b2Vec2* vertices, int32 count) {
    std::vector<cocos2d::Vec2> points;
    // A negative count would turn into a huge size_t; as 0 it gives an empty list.
    points.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int32 i = 0; i < count; ++i) points.emplace_back(vertices[i].x * kRatio, vertices[i].y * kRatio);
    return points;
}

std::vector<cocos2d::Vec2> GLESDebugDraw::circlePoints(const b2Vec2& center, float radius) {
    std::vector<cocos2d::Vec2> points;
    // The first point is not repeated: the last lies at 15 x 22.5 = 337.5 degrees, and the line
    // loop closes the gap.
    for (int i = 0; i < kCircleSegments; ++i) {
        const float angle = kAngleStep * static_cast<float>(i);
        points.emplace_back((center.x + radius * std::cos(angle)) * kRatio, (center.y + radius * std::sin(angle)) * kRatio);
    }
    return points;
}

void GLESDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    add(Kind::kLineLoop, color, 1.0f, scaled(vertices, vertexCount));
}

void GLESDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    // Fill and outline share this count, so of 12 vertices both use the first 10.
    const int32 count = std::min(vertexCount, static_cast<int32>(kMaxSolidVertices));
    add(Kind::kTriangleFan, b2Color(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f), 0.5f, scaled(vertices, count));
    add(Kind::kLineLoop, color, 1.0f, scaled(vertices, count));
}

void GLESDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    add(Kind::kLineLoop, color, 1.0f, circlePoints(center, radius));
}

void GLESDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
    add(Kind::kTriangleFan, b2Color(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f), 0.5f, circlePoints(center, radius));
    add(Kind::kLineLoop, color, 1.0f, circlePoints(center, radius));
    // With a unit axis this lands on the rim, and the spoke shows the circle's rotation.
    const b2Vec2 rim = center + radius * axis;
    DrawSegment(center, rim, color);
}

void GLESDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    const b2Vec2 ends[2] = {p1, p2};
    add(Kind::kSegment, color, 1.0f, scaled(ends, 2));
}

void GLESDebugDraw::DrawTransform(const b2Transform& xf) {
    DrawSegment(xf.p, xf.p + kAxisLength * xf.q.GetXAxis(), b2Color(1.0f, 0.0f, 0.0f));
    DrawSegment(xf.p, xf.p + kAxisLength * xf.q.GetYAxis(), b2Color(0.0f, 1.0f, 0.0f));
}

void GLESDebugDraw::DrawPoint(const b2Vec2& p, float, const b2Color& color) { add(Kind::kPoint, color, 1.0f, scaled(&p, 1)); }
