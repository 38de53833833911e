/*
 * Records where a moving head has been and turns that trail into a textured ribbon. update ages
 * the points, drops the faded ones and may add one at the head; draw builds quads from whatever
 * points remain and passes them to the renderer. Setting the position only moves the head, so the
 * ribbon changes at the next update.
 */
#include "engine/3d/MotionStreak3D.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace cocos2d {

namespace {
constexpr float kStreakFramesPerSecond = 60.0f;
}  // namespace

MotionStreak3D* MotionStreak3D::create(float fade, float minSeg, float stroke, const Color3B& color,
                                       Texture2D* texture) {
    // Written as a negation so that a NaN fade is refused too.
    if (!texture || !(fade > 0.0f)) return nullptr;
    auto* streak = new (std::nothrow) MotionStreak3D();
    if (!streak) return nullptr;
    streak->_fade = fade;
    streak->_minSeg = std::max(minSeg, 0.0f);
    streak->_stroke = stroke;
    streak->_texture = texture;
    texture->retain();
    streak->_realColor = color;
    streak->_displayedColor = color;
    // A fade of hours would keep points without end: the limit bounds the ribbon.
    const float perFade = std::min(fade * kStreakFramesPerSecond, static_cast<float>(kMaxPointsLimit - 2));
    // A fade of 0.5 gives 30 + 2 = 32 points; a fade of 60 is cut to 1022 and gives 1024.
    streak->_maxPoints = static_cast<size_t>(perFade) + 2;
    streak->_points.reserve(streak->_maxPoints);
    streak->scheduleUpdate();
    streak->autorelease();
    return streak;
}

MotionStreak3D::~MotionStreak3D() {
    if (_texture) _texture->release();
}

void MotionStreak3D::setPosition(const Vec2& position) { _head = Vec3(position.x, position.y, _head.z); }

void MotionStreak3D::setPosition3D(const Vec3& position) { _head = position; }

void MotionStreak3D::update(float delta) {
    for (Point& point : _points) point.age += delta;
    // Points are kept oldest first, so the ones past their fade are at the front.
    const auto firstLive =
        std::find_if(_points.begin(), _points.end(), [this](const Point& point) { return point.age < _fade; });
    _points.erase(_points.begin(), firstLive);

    // With a minimum segment of 0 this never returns, so even a resting head leaves a point every
    // update.
    if (!_points.empty() && _points.back().position.distance(_head) < _minSeg) return;
    // A full ribbon gives up its oldest point early, which keeps the size within the reserved
    // capacity.
    if (_points.size() >= _maxPoints) _points.erase(_points.begin());
    _points.push_back({_head, _sweepAxis, 0.0f});
}

Color4B MotionStreak3D::vertexColor(const Point& point) const {
    float alpha = static_cast<float>(_displayedOpacity);
    // At opacity 200, a point aged a quarter of the fade gets 200 * 0.75 = 150.
    if (!_opaque) alpha *= std::max(0.0f, 1.0f - point.age / _fade);
    return Color4B(_displayedColor.r, _displayedColor.g, _displayedColor.b,
                   static_cast<uint8_t>(std::lround(std::min(alpha, 255.0f))));
}

std::vector<V3F_C4B_T2F_Quad> MotionStreak3D::buildQuads(const Mat4& transform) const {
    std::vector<V3F_C4B_T2F_Quad> quads;
    if (_points.size() < 2) return quads;
    quads.reserve(_points.size() - 1);
    const float half = _stroke * 0.5f;
    // At least 1 after the check above, so the division for v is defined; five points give v of 0,
    // 0.25, 0.5, 0.75 and 1.
    const float last = static_cast<float>(_points.size() - 1);
    auto edge = [&](size_t i, float side) {
        const Point& point = _points[i];
        // The texture runs across the ribbon in u and from the oldest point to the newest in v.
        return V3F_C4B_T2F{transform.transformPoint(point.position + point.axis * (half * side)), vertexColor(point),
                           Tex2F{side < 0.0f ? 0.0f : 1.0f, static_cast<float>(i) / last}};
    };
    for (size_t i = 0; i + 1 < _points.size(); ++i) {
        V3F_C4B_T2F_Quad quad;
        quad.bl = edge(i, -1.0f);
        quad.br = edge(i, 1.0f);
        // The top edge of this quad is computed exactly like the bottom edge of the next, so
        // neighbours meet without a gap even where the axis changes.
        quad.tl = edge(i + 1, -1.0f);
        quad.tr = edge(i + 1, 1.0f);
        quads.push_back(quad);
    }
    return quads;
}

void MotionStreak3D::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    for (const V3F_C4B_T2F_Quad& quad : buildQuads(transform))
        renderer->addQuad3D(_globalZOrder, _texture, _blendFunc, quad);
}

}  // namespace cocos2d
