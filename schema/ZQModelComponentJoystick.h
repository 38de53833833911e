#pragma once

#include "model/ZQAttributeDecl.h"
#include "model/ZQAttributePoint.h"
#include "schema/ZQModelComponent.h"

// An on-screen joystick: touches become "X" and "Y" values, (("Offest" + v) times "Scale")
// per axis, where v follows the touch position ("kControlStyleAbsolute") or the drag since
// the touch began. "Offest" is the data's spelling.
class ZQModelComponentJoystick : public ZQModelComponent {
    ZQ_MODEL_IDENTITY(ZQModelComponentJoystick, ZQModelComponent)

public:
    explicit ZQModelComponentJoystick(const std::string& name);
    ZQModelComponentJoystick(const ZQModelComponentJoystick& source);
    static std::shared_ptr<ZQModelComponentJoystick> create(const std::string& name = "Touch Move") {
        return zqMakeModel<ZQModelComponentJoystick>(name);
    }

    cocos2d::Vec2 offset() const { return m_offset->value(); }
    cocos2d::Vec2 scale() const { return m_scale->value(); }

private:
    static const ZQAttributeTable& attributeTable();

    ZQAttributePoint* m_scale = nullptr;
    ZQAttributePoint* m_offset = nullptr;
};
