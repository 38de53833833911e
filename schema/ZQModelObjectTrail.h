#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectAsset.h"

class ZQAttributeFloat;
class ZQModelPolygon;

// A ribbon drawn behind a moving object of a 2D world: "Length" long, narrowing from
// "Start Width" at the head to "End Width" at the tail, waving with "Wave Height" and
// "Wave Length". Its physics outline is a 10 by 10 box it keeps for itself.
class ZQModelObjectTrail : public ZQModelObjectAsset {
    ZQ_MODEL_IDENTITY(ZQModelObjectTrail, ZQModelObjectAsset)

public:
    explicit ZQModelObjectTrail(const std::string& name);
    // The copy gets a box of its own.
    ZQModelObjectTrail(const ZQModelObjectTrail& source);
    static std::shared_ptr<ZQModelObjectTrail> create(const std::string& name = "Trail") {
        return zqMakeModel<ZQModelObjectTrail>(name);
    }

    float startWidth() const;
    float endWidth() const;
    float speed() const;
    float length() const;
    float waveHeight() const;
    float waveLength() const;

    std::shared_ptr<ZQModelPolygon> collisionShape() const override { return m_polygon; }
    cocos2d::Size contentSize(float time) const override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_startWidth = nullptr;
    ZQAttributeFloat* m_endWidth = nullptr;
    ZQAttributeFloat* m_speed = nullptr;
    ZQAttributeFloat* m_length = nullptr;
    ZQAttributeFloat* m_waveHeight = nullptr;
    ZQAttributeFloat* m_waveLength = nullptr;
    std::shared_ptr<ZQModelPolygon> m_polygon;
};
