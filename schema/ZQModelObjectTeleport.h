#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectAsset.h"

class ZQAttributeBool;
class ZQAttributeFloat;
class ZQModelPolygon;

// A portal of a 2D world that sends the objects entering it to another portal of its
// group (the same "Group ID") within "Search Radius". Its physics outline is a 60 by 60
// box, which its copies share.
class ZQModelObjectTeleport : public ZQModelObjectAsset {
    ZQ_MODEL_IDENTITY(ZQModelObjectTeleport, ZQModelObjectAsset)

public:
    explicit ZQModelObjectTeleport(const std::string& name);
    ZQModelObjectTeleport(const ZQModelObjectTeleport& source);
    static std::shared_ptr<ZQModelObjectTeleport> create(const std::string& name = "Portal") {
        return zqMakeModel<ZQModelObjectTeleport>(name);
    }

    float groupId() const;
    bool deleteInputObject() const;
    bool singleUse() const;
    bool exitOnly() const;
    float searchRadius() const;

    std::shared_ptr<ZQModelPolygon> collisionShape() const override { return m_polygon; }
    cocos2d::Size contentSize(float time) const override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeFloat* m_groupId = nullptr;
    ZQAttributeBool* m_deleteInputObject = nullptr;
    ZQAttributeBool* m_singleUse = nullptr;
    ZQAttributeBool* m_exitOnly = nullptr;
    ZQAttributeFloat* m_searchRadius = nullptr;
    std::shared_ptr<ZQModelPolygon> m_polygon;
};
