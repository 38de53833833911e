#pragma once

#include <box2d/b2_fixture.h>

#include <string>
#include <vector>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "model/ZQModel.h"

struct b2Vec2;
class b2Shape;

// The collision outline of a 2D asset or object, given by its corner points in design
// units relative to the owner's origin, y up. The physics world works in metres with y
// down: 20 design units are one metre. A one-way collision vector longer than 0 lets
// bodies pass in its direction.
class ZQModelPolygon : public ZQModel {
    ZQ_MODEL_IDENTITY(ZQModelPolygon, ZQModel)

public:
    // Box2D is built for at most this many polygon vertices; longer outlines from data are
    // cut to it when read, and only this many reach the physics shape.
    static constexpr int kMaxVertices = b2_maxPolygonVertices;
    static constexpr float kMetresPerUnit = 0.05f;

    explicit ZQModelPolygon(const std::string& name);
    ZQModelPolygon(const ZQModelPolygon& source) = default;
    static std::shared_ptr<ZQModelPolygon> create(const std::string& name = "") {
        return zqMakeModel<ZQModelPolygon>(name);
    }

    // Point editing; indexes count from 0. Out-of-range indexes change nothing. Unless
    // silent, a change ends with the model-changed notification.
    virtual void addPoint(const cocos2d::Vec2& point, bool silent);
    // An index equal to the count appends without a change report, whatever `silent` says.
    virtual void insertPoint(int index, const cocos2d::Vec2& point, bool silent);
    virtual void removePoint(int index, bool silent);
    virtual void setPoint(int index, const cocos2d::Vec2& point, bool silent);
    virtual bool isConvex() const;
    // Appends the four corners of a box of `size` (120 by 80 unless both sides are above
    // 0) centred on -offset, counter-clockwise from the bottom left; one report.
    virtual void addBoxPoints(const cocos2d::Size& size, const cocos2d::Vec2& offset, bool silent);
    void clearPoints(bool silent);

    int pointCount() const { return static_cast<int>(m_points.size()); }
    // The point, or (0, 0) for an index out of range.
    cocos2d::Vec2 pointAt(int index) const;
    bool isEmpty() const { return m_points.empty(); }
    const std::vector<cocos2d::Vec2>& points() const { return m_points; }
    const cocos2d::Vec2& oneWayCollisionVector() const { return m_oneWayCollisionVector; }

    // A fixture definition with Box2D's defaults and the outline scaled into metres, or
    // without a shape when the outline is unusable (callers test `shape`). The shape is
    // newly allocated and belongs to the caller, who may delete it once the fixture is made.
    b2FixtureDef createFixtureDef(float scaleX, float scaleY) const;
    // Whether createFixtureDef at that scale gives a shape.
    bool hasValidShape(float scaleX, float scaleY) const;
    // The scaled outline that reaches the physics shape, in metres (at most 64 points; a
    // polygon's shape takes the first kMaxVertices, a circle's its first as the centre).
    std::vector<b2Vec2> scaledPoints(float scaleX, float scaleY) const;

    void collectKeys() override;
    void packAttributes(ZQPackContext& context) override;
    void unpackAttributes(ZQPackContext& context) override;

protected:
    void reportChange(bool silent);

    std::vector<cocos2d::Vec2> m_points;

private:
    // Whether a non-empty scaled outline makes a sound shape, and the shape itself.
    virtual bool isUsableOutline(const std::vector<b2Vec2>& scaled) const;
    virtual b2Shape* makeShape(const std::vector<b2Vec2>& scaled, float scaleX) const;

    cocos2d::Vec2 m_oneWayCollisionVector;
};
