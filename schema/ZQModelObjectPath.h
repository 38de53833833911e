#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectAsset.h"

class ZQAttributeBool;
class ZQAttributeFloat;
class ZQAttributeStringList;

// A polyline of a 2D world along which the game field moves the objects that come within
// "Search Radius" of it. Its points are stored under "points" beside the attributes.
class ZQBaseModelObjectPath : public ZQModelObjectAsset {
public:
    explicit ZQBaseModelObjectPath(const std::string& name);
    ZQBaseModelObjectPath(const ZQBaseModelObjectPath& source);

    const std::vector<cocos2d::Vec2>& points() const { return m_points; }
    void setPoints(std::vector<cocos2d::Vec2> points) { m_points = std::move(points); }
    float searchRadius() const;
    float speed() const;
    // 0 to 100: the pull towards the path in percent.
    float attractionForce() const;
    bool keepVelocity() const;
    bool imageDirection() const;
    const std::string& playMode() const;
    const std::string& affectedAsset() const;
    const std::string& imageTransition() const;
    // The model id at the start of "Object Asset", 0 when it holds no number.
    int objectAssetId() const;

    cocos2d::Size contentSize(float time) const override;

    void collectKeys() override;
    // "points": one [x, y] pair of float32 per point, written even when there is none.
    void packAttributes(ZQPackContext& context) override;
    // Reads "points" when present; anything but an array of pairs of numbers throws the
    // packed data's type error, leaving the points as they were.
    void unpackAttributes(ZQPackContext& context) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_searchRadius = nullptr;
    ZQAttributeFloat* m_speed = nullptr;
    ZQAttributeFloat* m_attractionForce = nullptr;
    ZQAttributeBool* m_keepVelocity = nullptr;
    ZQAttributeBool* m_imageDirection = nullptr;
    ZQAttributeStringList* m_playMode = nullptr;
    ZQAttributeStringList* m_affectedAsset = nullptr;
    ZQAttributeStringList* m_objectAsset = nullptr;
    ZQAttributeStringList* m_imageTransition = nullptr;

    std::vector<cocos2d::Vec2> m_points;
};

class ZQModelObjectPath : public ZQBaseModelObjectPath {
    ZQ_MODEL_IDENTITY(ZQModelObjectPath, ZQBaseModelObjectPath)

public:
    explicit ZQModelObjectPath(const std::string& name) : ZQBaseModelObjectPath(name) {}
    ZQModelObjectPath(const ZQModelObjectPath& source) = default;
    static std::shared_ptr<ZQModelObjectPath> create(const std::string& name = "Path") {
        return zqMakeModel<ZQModelObjectPath>(name);
    }
};
