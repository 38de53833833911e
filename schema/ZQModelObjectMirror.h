#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectAsset.h"

class ZQAttributeColor;
class ZQModelPolygon;

// A mirror of a 2D world, tinted with "Color" (0-255 per component). Its physics outline is
// a 10 by 10 box it keeps for itself, and its scale stays within 0 to 40.96 on each axis.
class ZQModelObjectMirror : public ZQModelObjectAsset {
    ZQ_MODEL_IDENTITY(ZQModelObjectMirror, ZQModelObjectAsset)

public:
    static constexpr float kMaxScale = 40.96f;

    explicit ZQModelObjectMirror(const std::string& name);
    // The copy gets a box of its own, whatever the source's box holds.
    ZQModelObjectMirror(const ZQModelObjectMirror& source);
    static std::shared_ptr<ZQModelObjectMirror> create(const std::string& name = "Mirror") {
        return zqMakeModel<ZQModelObjectMirror>(name);
    }

    const cocos2d::Color4F& color() const;

    std::shared_ptr<ZQModelPolygon> collisionShape() const override { return m_polygon; }
    cocos2d::Size contentSize(float time) const override;
    // A change of "Scale" is brought back within the limits (a second, reported change)
    // before the notice goes on.
    void notifyAttributeChanged(ZQBaseAttribute* attribute, int kind) override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeColor* m_color = nullptr;
    std::shared_ptr<ZQModelPolygon> m_polygon;
};
