#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectAsset.h"

class ZQAttributeFloat;
class ZQModelPolygon;
class ZQModelSound;

// A waving flag of a 2D world: a texture (kept out of the atlases) drawn as a strip of
// "Length" that narrows from "Start Width" to "End Width" and waves with "Wave Height"
// and "Wave Length" at "Speed". Its physics outline is a 10 by 10 box it keeps for itself.
class ZQModelObjectFlag : public ZQModelObjectAsset {
    ZQ_MODEL_IDENTITY(ZQModelObjectFlag, ZQModelObjectAsset)

public:
    explicit ZQModelObjectFlag(const std::string& name);
    // The copy gets a box of its own.
    ZQModelObjectFlag(const ZQModelObjectFlag& source);
    static std::shared_ptr<ZQModelObjectFlag> create(const std::string& name = "Flag") {
        return zqMakeModel<ZQModelObjectFlag>(name);
    }

    float endWidth() const;

    std::shared_ptr<ZQModelPolygon> collisionShape() const override { return m_polygon; }
    cocos2d::Size contentSize(float time) const override;
    std::shared_ptr<ZQModelSound> idleSound() const override { return nullptr; }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_endWidth = nullptr;
    std::shared_ptr<ZQModelPolygon> m_polygon;
};
