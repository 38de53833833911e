#pragma once

#include <string>

#include "schema/ZQModelPolygon.h"

// A circular collision outline: point 0 is its centre and point 1 a point on its rim; it
// never holds more than these two.
class ZQModelCircle : public ZQModelPolygon {
    ZQ_MODEL_IDENTITY(ZQModelCircle, ZQModelPolygon)

public:
    static constexpr float kDefaultRadius = 30.0f;

    explicit ZQModelCircle(const std::string& name) : ZQModelPolygon(name) {}
    ZQModelCircle(const ZQModelCircle& source) = default;
    static std::shared_ptr<ZQModelCircle> create(const std::string& name = "") {
        return zqMakeModel<ZQModelCircle>(name);
    }

    // Only while the circle has fewer than two points.
    void addPoint(const cocos2d::Vec2& point, bool silent) override;
    // An empty circle becomes the default circle; index and point are ignored.
    void insertPoint(int index, const cocos2d::Vec2& point, bool silent) override;
    // Removing any point removes the circle.
    void removePoint(int index, bool silent) override;
    // Moving the centre moves the rim point with it, keeping the radius; reports unless
    // silent, even for an index out of range.
    void setPoint(int index, const cocos2d::Vec2& point, bool silent) override;
    bool isConvex() const override { return true; }
    // A circle of radius (width + height) / 5, or 30 for an empty size.
    void addBoxPoints(const cocos2d::Size& size, const cocos2d::Vec2& offset, bool silent) override;
    // Centre at -offset, rim point `radius` to its right.
    void addCirclePoints(float radius, const cocos2d::Vec2& offset, bool silent);
    // Distance from the centre to the rim point ((0, 0) when missing); 0 without points.
    float radius() const;

private:
    bool isUsableOutline(const std::vector<b2Vec2>& scaled) const override { return !scaled.empty(); }
    b2Shape* makeShape(const std::vector<b2Vec2>& scaled, float scaleX) const override;
};
