#pragma once

#include <memory>
#include <string>

#include "model/ZQAttributeDecl.h"
#include "schema/ZQModelObjectAsset.h"

class ZQAttributeBool;
class ZQAttributeStringList;
class ZQModelPolygon;

// An object of a 2D world that, once the game activates it, opens the screen named like
// the object itself, pausing the world behind it when "Pause Current World" is set;
// "Function" "kStartCheckpointJump" starts the jump from the checkpoint. Its physics
// outline is a 60 by 60 box it keeps for itself.
class ZQModelObjectScreenJump : public ZQModelObjectAsset {
    ZQ_MODEL_IDENTITY(ZQModelObjectScreenJump, ZQModelObjectAsset)

public:
    explicit ZQModelObjectScreenJump(const std::string& name);
    // The copy gets a box of its own.
    ZQModelObjectScreenJump(const ZQModelObjectScreenJump& source);
    static std::shared_ptr<ZQModelObjectScreenJump> create(const std::string& name = "Menu Jump") {
        return zqMakeModel<ZQModelObjectScreenJump>(name);
    }

    const std::string& function() const;
    bool pauseCurrentWorld() const;

    std::shared_ptr<ZQModelPolygon> collisionShape() const override { return m_polygon; }
    cocos2d::Size contentSize(float time) const override;

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeStringList* m_function = nullptr;
    ZQAttributeBool* m_pauseCurrentWorld = nullptr;
    std::shared_ptr<ZQModelPolygon> m_polygon;
};
