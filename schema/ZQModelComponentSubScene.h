#pragma once

#include "model/ZQAttributeBool.h"
#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributeVector3D.h"
#include "schema/ZQAttributeSubScene.h"
#include "schema/ZQModelComponent.h"

// Places an instance of a sub-scene model on its entity ("Position" times 50, "Rotation"
// in Euler degrees, "Scale") and shows and runs it, or hides and pauses it, by "Enabled".
class ZQModelComponentSubScene : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentSubScene, ZQModelComponent)

public:
    explicit ZQModelComponentSubScene(const std::string& name);
    ZQModelComponentSubScene(const ZQModelComponentSubScene& source);
    static std::shared_ptr<ZQModelComponentSubScene> create(const std::string& name = "Sub Scene") {
        return zqMakeModel<ZQModelComponentSubScene>(name);
    }

    std::shared_ptr<ZQModelSubScene> scene() const { return m_scene->value(); }
    cocos2d::Vec3 position() const { return m_position->value(); }
    cocos2d::Vec3 rotation() const { return m_rotation->value(); }
    cocos2d::Vec3 scale() const { return m_scale->value(); }
    // A stored true counts only while nothing drives the port.
    bool startsEnabled() const { return m_enabled->value() && m_enabled->links().empty(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributeSubScene* m_scene = nullptr;
    ZQAttributeBool* m_enabled = nullptr;
    ZQAttributeVector3D* m_position = nullptr;
    ZQAttributeVector3D* m_rotation = nullptr;
    ZQAttributeVector3D* m_scale = nullptr;
};
